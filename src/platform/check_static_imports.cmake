# Fails when an exe imports one of the delay-loaded DLLs at start after all, as it would if some
# object pulled a function of one from mingw's default libraries rather than from its
# delay-load import library.
#   cmake -DOBJDUMP=... -DEXE=... -DDELAYED="user32;gdi32;..." -P
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imported "${headers}")
string(TOLOWER "${imported}" imported)
foreach(dll IN LISTS DELAYED)
  if("dll name: ${dll}.dll" IN_LIST imported)
    message(FATAL_ERROR "${EXE} imports ${dll}.dll at start; it must be delay-loaded")
  endif()
endforeach()
