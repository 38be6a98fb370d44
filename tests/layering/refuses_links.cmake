# The link check run on a prefs library that calls up into the real themes library through a
# declaration of its own: it must fail, naming that call.
#   cmake -DCHECK=<check_links.cmake> -DNM=<nm> -DLAYERS=<layers.cmake> -DPREFS=<fixture library>
#         -DTHEMES=<themes library> -P refuses_links.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DLAYERS=${LAYERS} "-DLIBS=prefs=${PREFS};themes=${THEMES}"
          -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "prefs/[^ ]*prefs_calls_up[^ ]*: calls [^\n]*themes_dir[^\n]*defined in themes/")
  message(FATAL_ERROR "the check (exit ${result}) should refuse the call of themes_dir\nit said\n${output}")
endif()
