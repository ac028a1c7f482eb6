# The system and standard headers that nearly every source of ours reads, parsed once per
# build tree instead of once per file: <windows.h> alone is most of the time a file of ours
# takes to compile. The headers are precompiled by one small target per kind and every
# library and test program reuses its result; the sources still include what they use, so
# they build alike without it (MORVANE_PRECOMPILED_HEADERS=OFF, or a compiler without it).
option(MORVANE_PRECOMPILED_HEADERS "Precompile the system headers the sources share" ON)

set(MORVANE_SHARED_HEADERS
  <windows.h> <algorithm> <cstdint> <cstring> <functional> <memory> <optional> <string>
  <string_view> <utility> <vector>)

# The library sources' headers. The anchor compiles nothing of its own.
function(morvane_make_pch_for_libraries)
  if(NOT MORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  add_library(morvane_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(morvane_pch PRIVATE morvane_options)
  target_precompile_headers(morvane_pch PRIVATE ${MORVANE_SHARED_HEADERS})
endfunction()

# The test sources' headers: the same, with GoogleTest and the accessibility client's, built
# with the test code's options (the libraries given).
function(morvane_make_pch_for_tests)
  if(NOT MORVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  add_library(morvane_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(morvane_test_pch PRIVATE morvane_options ${ARGN})
  target_precompile_headers(morvane_test_pch PRIVATE ${MORVANE_SHARED_HEADERS} <oleacc.h>
                            <gtest/gtest.h>)
endfunction()

# morvane_use_pch(target pch): the target's C++ sources start from the precompiled headers.
function(morvane_use_pch target pch)
  if(MORVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${pch})
    # A precompiled header the compiler cannot take is said, not silently parsed again.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
  endif()
endfunction()
