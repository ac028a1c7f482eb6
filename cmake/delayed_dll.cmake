# morvane_delayed_dll(name): the INTERFACE target morvane_delayed_<name>, which links the
# system DLL <name>.dll so that it is loaded on the first call of one of its routines, by
# ui/engine/delay_load.cpp, from the system (not imported at load time, where a DLL of that
# name in the program's folder would win). The import library is made from MinGW's own
# lib<name>.a when the build folder is configured.
function(morvane_delayed_dll name)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                  OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${import_library}" OR NOT EXISTS "${import_library}")
    message(FATAL_ERROR "MinGW's import library lib${name}.a was not found")
  endif()
  if(NOT CMAKE_DLLTOOL OR NOT CMAKE_NM OR NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "the tool chain's dlltool and nm are needed (CMAKE_DLLTOOL, CMAKE_NM, CMAKE_OBJCOPY)")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(decorated ON)
  else()
    set(decorated OFF)
  endif()
  set(folder ${CMAKE_BINARY_DIR}/delayed_dlls)
  set(output ${folder}/lib${name}_delayed.a)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DOBJCOPY=${CMAKE_OBJCOPY}
            -DIMPORT_LIBRARY=${import_library}
            -DDLL=${name}.dll -DSTDCALL_DECORATION=${decorated} -DDEF=${folder}/${name}.def -DOUTPUT=${output}
            -P ${CMAKE_SOURCE_DIR}/cmake/make_delay_import.cmake
    DEPENDS ${import_library} ${CMAKE_SOURCE_DIR}/cmake/make_delay_import.cmake
    COMMENT "Delay-import library for ${name}.dll"
    VERBATIM)
  file(MAKE_DIRECTORY ${folder})
  add_custom_target(morvane_delayed_${name}_library DEPENDS ${output})
  add_library(morvane_delayed_${name} INTERFACE)
  target_link_libraries(morvane_delayed_${name} INTERFACE ${output})
  add_dependencies(morvane_delayed_${name} morvane_delayed_${name}_library)
endfunction()
