# 32-bit MinGW-w64 build: the shipped executable.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(MINGW_TRIPLET i686-w64-mingw32)
# The shipped program starts on the Windows XP family: its C++ run time must not import
# what those systems lack, so it is built without the POSIX thread library.
set(MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
