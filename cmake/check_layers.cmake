# The layering check, run by ctest: every module's include root is src/, so the compiler finds any
# module's header from anywhere, and only this check refuses an include across the layers. A
# file may include from its own folder, from the folders of the modules its module depends on
# (LAYERS, written by src/CMakeLists.txt from the modules' declarations) and from the shared
# folders; a private header (the platform's backend_*.h, any *_internal.h) only from its own
# folder. A call into another module needs that module's header for its declaration, so this
# also refuses a call across the layers.
#   cmake -DSRC=<the src folder> -DLAYERS=<build>/src/layers.cmake -P check_layers.cmake
# Fails naming each offending file and line.
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})
if(NOT HUEBOX_FOLDERS)
  message(FATAL_ERROR "${LAYERS} names no module")
endif()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.hpp ${SRC}/*.c ${SRC}/*.cc ${SRC}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "no sources under ${SRC}")
endif()
list(SORT files)
set(refusals 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+/" own "${file}")
  string(REPLACE "/" "" own "${own}")
  set(reach ${own} ${HUEBOX_REACH_${own}} ${HUEBOX_SHARED_FOLDERS})
  file(READ ${SRC}/${file} text)
  # One list item a line: first out go the characters that would split or join CMake list items
  # (none belongs in an include's name).
  string(REGEX REPLACE "[][;\\\r]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
      continue()
    endif()
    set(path ${CMAKE_MATCH_1})
    string(REGEX MATCH "^[^/]+" dir "${path}")
    string(REGEX MATCH "[^/]+$" name "${path}")
    set(why "")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      set(why "a path out of its folder")
    elseif(NOT dir IN_LIST HUEBOX_FOLDERS AND NOT dir IN_LIST HUEBOX_SHARED_FOLDERS)
      continue()  # a system or library header
    elseif(NOT dir IN_LIST reach)
      set(why "a module that ${own}/ does not depend on")
    elseif(NOT dir STREQUAL own AND name MATCHES "^backend_.*\\.h$|_internal\\.h$")
      set(why "a header private to ${dir}/")
    endif()
    if(why)
      message(NOTICE "${file}:${number}: includes ${path}, ${why}")
      math(EXPR refusals "${refusals} + 1")
    endif()
  endforeach()
endforeach()
if(refusals)
  message(FATAL_ERROR "${refusals} includes cross the layers")
endif()
