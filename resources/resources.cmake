# Windows-only parts of the huebox target: resources (icon, manifest, version data), the GUI
# subsystem and the exe's place at the top of the build folder.

# The version data and the manifest carry project()'s version and LICENSE's copyright line.
include(${PROJECT_SOURCE_DIR}/cmake/release_identity.cmake)
set(HUEBOX_RESOURCES_OUT ${CMAKE_CURRENT_BINARY_DIR}/resources)
configure_file(${CMAKE_CURRENT_LIST_DIR}/huebox_version.h.in
               ${HUEBOX_RESOURCES_OUT}/huebox_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/huebox.manifest.in
               ${HUEBOX_RESOURCES_OUT}/huebox.manifest @ONLY)

set(HUEBOX_RC ${CMAKE_CURRENT_LIST_DIR}/huebox.rc)
target_sources(huebox PRIVATE ${HUEBOX_RC})
# windres reports no dependencies, so list what the script pulls in; it looks for the icon and
# manifest files along the include path.
set_source_files_properties(${HUEBOX_RC} PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR};${HUEBOX_RESOURCES_OUT}"
  OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/huebox.ico;${HUEBOX_RESOURCES_OUT}/huebox.manifest;${HUEBOX_RESOURCES_OUT}/huebox_version.h")

# -mwindows: no console window; mingw-w64's start-up code still calls main().
set_target_properties(huebox PROPERTIES
  WIN32_EXECUTABLE ON
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The GUI libraries are delay-loaded (src/platform): none may be imported at start.
add_custom_command(TARGET huebox POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:huebox>
          "-DDELAYED=${HUEBOX_DELAYED_DLLS}" -P ${PROJECT_SOURCE_DIR}/src/platform/check_static_imports.cmake
  VERBATIM)
