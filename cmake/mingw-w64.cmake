# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the
# -posix ones: the win32 thread model has no std::thread or std::mutex),
# against the third-party libraries scripts/build-windows-deps builds into
# ZT_WINDOWS_ROOT (default ~/.cache/zentrove/windows-x64). scripts/build-windows
# configures with it; the programs run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ZT_WINDOWS_ROOT)
  if(DEFINED ENV{ZT_WINDOWS_ROOT})
    set(ZT_WINDOWS_ROOT $ENV{ZT_WINDOWS_ROOT})
  else()
    set(ZT_WINDOWS_ROOT $ENV{HOME}/.cache/zentrove/windows-x64)
  endif()
endif()
# Libraries and headers from the MinGW root and our own prefix only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZT_WINDOWS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
