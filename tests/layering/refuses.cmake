# The layering check run on tree/, a small src/ folder with the real modules' folders, against
# the build's real layers: it must fail, naming exactly these lines and no allowed one.
#   cmake -DCHECK=<check_layers.cmake> -DLAYERS=<build>/src/layers.cmake -P refuses.cmake
cmake_minimum_required(VERSION 3.25)
set(expected
  "picture/fit.cpp:5: includes prefs/prefs.h"
  "platform/files_posix.cpp:2: includes base/base.h"
  "prefs/format_write.cpp:7: includes ui/ui.h"
  "text/ascii.h:3: includes platform/platform.h"
  "themes/themes.h:4: includes app/modes.h"
  "ui/preview.cpp:6: includes prefs/store_internal.h"
  "ui/preview.cpp:7: includes platform/backend_win32.h"
  "ui/preview.cpp:8: includes ../app/modes.h"
)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR}/tree -DLAYERS=${LAYERS} -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output)
string(REGEX MATCHALL "[^\n]+:[0-9]+: includes [^ ,]+" named "${output}")
if(result EQUAL 0 OR NOT named STREQUAL expected)
  list(JOIN expected "\n  " expected)
  message(FATAL_ERROR "the check (exit ${result}) should refuse\n  ${expected}\nit said\n${output}")
endif()
