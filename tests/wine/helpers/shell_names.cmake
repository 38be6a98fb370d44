# Writes OUTPUT, the shell file that scripts/wine-session.sh sources: the names and numbers the
# scripts find windows and controls by, taken from their one definition in the C++ sources, so
# the scripts never restate them. A definition that is not found in its usual form stops the
# build rather than leaving the scripts to look for the wrong window.
#   cmake -DSOURCE_DIR=<repo> -DOUTPUT=<file> -P shell_names.cmake

function(definition file pattern out)
  file(READ "${SOURCE_DIR}/${file}" text)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${file}: no definition matching ${pattern}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

definition(src/platform/window_win32.cpp "window_class\\[\\] = \"([^\"]+)\"" main_class)
definition(src/platform/window_win32.cpp "first_control_id = ([0-9]+);" first_id)
definition(tests/wine/helpers/protocol.h "kStandInWindowClass\\[\\] = \"([^\"]+)\"" ide_class)
definition(tests/wine/helpers/protocol.h "kStandInLogName\\[\\] = \"([^\"]+)\"" ide_log)
definition(src/ui/ui.h "enum Control : int {([^}]*)}" controls)

set(lines
  "# Made by the build from the C++ definitions (tests/wine/helpers/shell_names.cmake)."
  "hb_ide_class=${ide_class}"
  "hb_ide_log_name=${ide_log}"
  "hb_main=${main_class}"
  "# The theme manager's controls' ids: the logic's control number + ${first_id}.")
string(REGEX MATCHALL "[a-z_]+ = [0-9]+" entries "${controls}")
if(NOT entries)
  message(FATAL_ERROR "src/ui/ui.h: the Control enum holds no numbered controls")
endif()
foreach(entry IN LISTS entries)
  string(REGEX MATCH "([a-z_]+) = ([0-9]+)" _ "${entry}")
  math(EXPR id "${CMAKE_MATCH_2} + ${first_id}")
  list(APPEND lines "hb_${CMAKE_MATCH_1}=${id}")
endforeach()
list(JOIN lines "\n" content)
file(WRITE "${OUTPUT}" "${content}\n")
