# Makes a delay-import library for one system DLL from MinGW's own import library: every
# routine that library names, imported only when first called (see ui/engine/delay_load.cpp).
# Run as a script: cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIBRARY=... -DDLL=name.dll
#   -DSTDCALL_DECORATION=ON|OFF -DDEF=out.def -DOUTPUT=out.a -P make_delay_import.cmake
foreach(variable NM DLLTOOL IMPORT_LIBRARY DLL DEF OUTPUT)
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
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${DLLTOOL}" ${kill_at} -d "${DEF}" -D "${DLL}" -y "${OUTPUT}" RESULT_VARIABLE failed)
if(failed OR NOT EXISTS "${OUTPUT}")
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
