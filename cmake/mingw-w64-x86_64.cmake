# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model,
# packages g++-mingw-w64-x86-64-posix and wine64). Used by `./dev windows`:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Programs are linked statically, so a built .exe runs on its own, under Wine
# here or on a Windows PC, without the compiler's DLLs beside it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_zel7_triplet x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_zel7_triplet}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_zel7_triplet}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_zel7_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_zel7_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and build steps that run a built .exe (the bank scrambling)
# go through Wine. Its prefix and quiet settings come from the environment
# (./dev sets WINEPREFIX under the build folder and WINEDEBUG=-all).
find_program(ZEL7_WINE NAMES wine64 wine)
if(ZEL7_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEL7_WINE})
endif()
