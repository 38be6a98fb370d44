# Run by CPack once the ZIP is made (CPACK_POST_BUILD_SCRIPTS): writes SHA256SUMS into the
# folder the package goes to, one "HASH  NAME" line per package file, the form that
# `sha256sum -c SHA256SUMS` checks. CPack hands over the files while they are still in its
# working folder, from which it then copies them unchanged.
set(sums "")
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 ${file} hash)
  get_filename_component(name ${file} NAME)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
