# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread and std::mutex need). The runtime is linked
# statically so that every program runs without MinGW's DLLs beside it.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake
# QUAYSTONE_WINDOWS_PREFIX names the folder with the libraries built for
# Windows (GoogleTest, pugixml, nlohmann_json's headers); see scripts/windows-ci.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quaystone_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${quaystone_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quaystone_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${quaystone_mingw}-windres)
set(CMAKE_AR ${quaystone_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${quaystone_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(QUAYSTONE_WINDOWS_PREFIX "" CACHE PATH "Libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${quaystone_mingw} ${QUAYSTONE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and the helpers they start run under Wine.
find_program(QUAYSTONE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUAYSTONE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUAYSTONE_WINE})
endif()
