# Who made the release, read from LICENSE, so that the exe's version data and the package say
# what the licence says: HUEBOX_COPYRIGHT is its copyright line, HUEBOX_COPYRIGHT_HOLDER the
# holder named in it. The version is project()'s.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE HUEBOX_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [-0-9, ]+ " "" HUEBOX_COPYRIGHT_HOLDER
       "${HUEBOX_COPYRIGHT}")
if(HUEBOX_COPYRIGHT_HOLDER STREQUAL "" OR HUEBOX_COPYRIGHT_HOLDER STREQUAL HUEBOX_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
