# Makes a delay-load import library for one DLL out of its ordinary import library: every
# function the ordinary one names, the DLL loaded at the first call of any of them.
#   cmake -DNM=... -DDLLTOOL=... -DDLL=user32.dll -DIMPORT_LIB=.../libuser32.a -DOUTPUT=... -P
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} --defined-only ${IMPORT_LIB} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " I __imp_[^\r\n]+" imports "${symbols}")
list(TRANSFORM imports REPLACE "^ I __imp_" "")
list(REMOVE_DUPLICATES imports)
list(LENGTH imports count)
if(count EQUAL 0)
  message(FATAL_ERROR "${IMPORT_LIB} names no function of ${DLL}")
endif()
list(JOIN imports "\n" exports)
set(definitions ${OUTPUT}.def)
file(WRITE ${definitions} "LIBRARY \"${DLL}\"\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${definitions} --dllname ${DLL}
                        --output-delaylib ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
