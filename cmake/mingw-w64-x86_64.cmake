# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model,
# packages g++-mingw-w64-x86-64-posix and wine64). Used by `./dev windows`:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Without Qt, programs are linked statically, so a built .exe runs on its
# own, under Wine here or on a Windows PC, without the compiler's DLLs beside
# it. The desktop build (ZEL7_RUNTIME_CONDIVISO=ON, `./dev windows-setup`)
# shares the compiler's runtime DLLs with Qt's instead: one C++ runtime in
# the process, shipped beside the programs.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_zel7_triplet x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_zel7_triplet}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_zel7_triplet}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_zel7_triplet}-windres)

# Libraries cross-built into a cache (Qt, libzip, zlib) are further roots.
set(CMAKE_FIND_ROOT_PATH /usr/${_zel7_triplet} ${ZEL7_RADICI_WINDOWS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT ZEL7_RUNTIME_CONDIVISO)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()

# Test programs and build steps that run a built .exe (the bank scrambling)
# go through Wine. Its prefix and quiet settings come from the environment
# (./dev sets WINEPREFIX under the build folder and WINEDEBUG=-all).
find_program(ZEL7_WINE NAMES wine64 wine)
if(ZEL7_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEL7_WINE})
endif()

# What a Qt test program needs under Wine, appended to its test's
# ENVIRONMENT. Wine hands a Windows program no QT_ variable of the Linux side
# (those are meant for a Linux Qt); the WINE-prefixed copies reach it without
# the prefix:
#  - QT_QPA_PLATFORM=offscreen, as on Linux;
#  - QT_FORCE_STDERR_LOGGING: without a console QtTest on Windows writes its
#    report to the debugger only, and ctest would see nothing;
#  - QT_QPA_FONTDIR: the offscreen platform on Windows takes its fonts from
#    one folder (Linux has fontconfig): Arial's look-alikes, which the
#    programs put in the place of Tahoma, Arial and MS Sans Serif, so that
#    text measures as on Linux.
set(ZEL7_AMBIENTE_PROVE_QT
    WINEQT_QPA_PLATFORM=offscreen
    WINEQT_FORCE_STDERR_LOGGING=1
    WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/liberation2)
