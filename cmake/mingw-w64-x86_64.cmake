# Cross-building the Windows programs on Debian with MinGW-w64 (g++-mingw-w64-x86-64-posix:
# the posix thread model, which std::thread needs). make windows uses it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRO_MINGW_PREFIX})
# enca and Hunspell as scripts/build-windows-deps builds them, found through pkg-config.
if(KESTRO_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KESTRO_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${KESTRO_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static through and through, so that the programs run on a bare Windows 10 or later
# without the MinGW runtime's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The build's own tools (the ё table) and the tests run under Wine on this machine, in a
# Wine prefix of the build folder's own (as scripts/run-windows-tests uses), quietly.
find_program(KESTRO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KESTRO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEARCH=win64
      WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${KESTRO_WINE})
endif()
