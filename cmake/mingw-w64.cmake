# Cross-build for 64-bit Windows with Debian's mingw-w64 tools.
# The exe is linked fully static so that it runs without any mingw DLL beside it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HUEBOX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HUEBOX_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HUEBOX_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${HUEBOX_MINGW_TRIPLET}-windres)

set(HUEBOX_MINGW_DEPS "" CACHE PATH
    "Folder that scripts/build-libpng-mingw.sh and build-libyaml-mingw.sh installed into")

set(CMAKE_FIND_ROOT_PATH /usr/${HUEBOX_MINGW_TRIPLET} ${HUEBOX_MINGW_DEPS})
# Build tools come from the host; headers, libraries and packages only from the target roots,
# so the host's own zlib and libpng can never be picked up.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian ships both libz.a and the import library libz.dll.a; the latter would need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
