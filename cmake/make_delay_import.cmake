# Makes a delay-import library for one system DLL from MinGW's own import library: every
# routine that library names, imported only when first called (see ui/engine/delay_load.cpp).
# Run as a script: cmake -DNM=... -DDLLTOOL=... -DOBJCOPY=... -DIMPORT_LIBRARY=... -DDLL=name.dll
#   -DSTDCALL_DECORATION=ON|OFF -DDEF=out.def -DOUTPUT=out.a -P make_delay_import.cmake
foreach(variable NM DLLTOOL OBJCOPY IMPORT_LIBRARY DLL DEF OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_delay_import.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND "${NM}" "${IMPORT_LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${IMPORT_LIBRARY}")
endif()
# The import slots: "__imp_Name" (x86-64), "__imp__Name@N" (i686, with its C prefix).
if(STDCALL_DECORATION)
  set(slot "__imp__")
else()
  set(slot "__imp_")
endif()
string(REGEX MATCHALL "[0-9a-fA-F]+ I ${slot}[A-Za-z0-9_@?$]+" slots "${symbols}")
set(names "")
foreach(line IN LISTS slots)
  string(REGEX REPLACE "^[0-9a-fA-F]+ I ${slot}" "" name "${line}")
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "${IMPORT_LIBRARY} names no routine of ${DLL}")
endif()
list(JOIN names "\n" exports)
file(WRITE "${DEF}" "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")

# -k: the i686 routines are imported by their plain names, called by their decorated ones.
set(kill_at "")
if(STDCALL_DECORATION)
  set(kill_at -k)
endif()
# Run in the output's folder with bare file names: dlltool names its labels and members after
# the output's path, and no folder of this machine is to reach the program.
file(REMOVE "${OUTPUT}")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
get_filename_component(output_name "${OUTPUT}" NAME)
file(RELATIVE_PATH def_name "${folder}" "${DEF}")
execute_process(COMMAND "${DLLTOOL}" ${kill_at} -d "${def_name}" -D "${DLL}" -y "${output_name}"
                WORKING_DIRECTORY "${folder}" RESULT_VARIABLE failed)
if(failed OR NOT EXISTS "${OUTPUT}")
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()

# Each routine's thunk is the first value of its import slot. The 32-bit linker drops the
# code of an import library's member when no call names its thunk (calls through the slot
# do not), which would leave the slot pointing nowhere: the thunks' section is marked as
# data, which the linker keeps, and placed in the program's code all the same (.text$...).
execute_process(COMMAND "${OBJCOPY}" "--rename-section" ".text=.text$delayed,alloc,load,readonly,data,contents" "${output_name}"
                WORKING_DIRECTORY "${folder}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJCOPY} could not mark the thunks of ${OUTPUT}")
endif()
