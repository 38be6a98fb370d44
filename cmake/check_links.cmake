# The layering check's second half, run by ctest on the built modules: a function declared by
# hand, without its module's header, passes the include check but still leaves an undefined
# symbol in the caller's library. Every symbol a module's library needs from another module's
# must come from a module that it depends on (LAYERS, as for the include check).
#   cmake -DNM=<nm> -DLAYERS=<build>/src/layers.cmake -DLIBS=<folder>=<library>;... -P check_links.cmake
# Fails naming each offending object file and symbol.
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

# nm -A on an archive: "archive:member:value type name", the value blank for an undefined one.
function(read_symbols library out_defined out_needed)
  execute_process(COMMAND ${NM} -A ${library} OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${NM} cannot read ${library}")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(defined "")
  set(needed "")
  foreach(line IN LISTS lines)
    # Weak symbols (inline functions, templates) are defined wherever they are used: only
    # strong definitions say where a function lives.
    if(line MATCHES "^.*:([^:]+):[0-9a-fA-F]+ [TDBR] ([^ ]+)$")
      list(APPEND defined ${CMAKE_MATCH_2})
    elseif(line MATCHES "^.*:([^:]+): +U ([^ ]+)$")
      list(APPEND needed "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out_defined} ${defined} PARENT_SCOPE)
  set(${out_needed} ${needed} PARENT_SCOPE)
endfunction()

set(folders "")
foreach(pair IN LISTS LIBS)
  string(REGEX MATCH "^[^=]+" folder "${pair}")
  string(REGEX REPLACE "^[^=]+=" "" library "${pair}")
  read_symbols(${library} defined needed_${folder})
  foreach(symbol IN LISTS defined)
    set("home_${symbol}" ${folder})
  endforeach()
  list(APPEND folders ${folder})
endforeach()

find_program(CXXFILT c++filt)
set(refusals 0)
foreach(folder IN LISTS folders)
  foreach(entry IN LISTS needed_${folder})
    string(REGEX MATCH "^[^|]+" object "${entry}")
    string(REGEX REPLACE "^[^|]+\\|" "" symbol "${entry}")
    set(home "${home_${symbol}}")
    if(home STREQUAL "" OR home STREQUAL folder OR home IN_LIST HUEBOX_REACH_${folder})
      continue()
    endif()
    set(name ${symbol})
    if(CXXFILT)
      execute_process(COMMAND ${CXXFILT} ${symbol} OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    message(NOTICE "${folder}/${object}: calls ${name}, defined in ${home}/, a module that ${folder}/ does not depend on")
    math(EXPR refusals "${refusals} + 1")
  endforeach()
endforeach()
if(refusals)
  message(FATAL_ERROR "${refusals} calls cross the layers")
endif()
