# The Windows release: `cmake --build --preset windows-package` (or the target `package` of any
# Windows build without the test helpers) makes Huebox-<version>-win64.zip: huebox.exe, the
# shipped themes with their previews, a README.txt for Windows users, the changelog and the
# licence, all at the top of the archive, so that it unzips straight into the folder the user
# picks; and SHA256SUMS beside the ZIP.

include(${PROJECT_SOURCE_DIR}/cmake/release_identity.cmake)

install(TARGETS huebox RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Themes/ DESTINATION Themes
  FILES_MATCHING PATTERN "*.prefs" PATTERN "*.png")

# Windows users read these in Notepad: CR LF line ends. No text holds an @ of its own.
configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/package/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_BINARY_DIR}/package/CHANGELOG.md
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/package/LICENSE
  @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/package/README.txt ${PROJECT_BINARY_DIR}/package/CHANGELOG.md
  ${PROJECT_BINARY_DIR}/package/LICENSE DESTINATION .)

set(CPACK_PACKAGE_NAME Huebox)
set(CPACK_PACKAGE_VENDOR ${HUEBOX_COPYRIGHT_HOLDER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Huebox-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_checksums.cmake)
include(CPack)
