# The POSIX thread model gives the standard library std::mutex and std::thread. Its thread
# library imports one routine Windows XP lacks; the shipped program supplies it itself
# (app/tick_count_import.cpp).
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under Wine (scripts/wine-env.sh): the 64-bit build under the host's Wine,
# the 32-bit one under the classic 32-bit-capable Wine of the project's userland, natively or
# emulated (scripts/wine32). A start that Wine failed and that was made again is recorded in
# the tree's wine-run-retries.log, which scripts/test.sh counts.
set(MORVANE_WINE_RETRIES --retries=${CMAKE_BINARY_DIR}/wine-run-retries.log)
if(MINGW_TRIPLET MATCHES "^i686")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run --wine=32 ${MORVANE_WINE_RETRIES})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ${MORVANE_WINE_RETRIES})
endif()
