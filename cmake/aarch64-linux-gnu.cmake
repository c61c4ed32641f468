# Cross-building for 64-bit ARM Linux with Debian's cross compilers, against
# Debian's arm64 libraries (multiarch: dpkg --add-architecture arm64; the
# packages scripts/install-deps lists). The program runs here under qemu:
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DZT_TESTS=OFF -DZT_BENCH=OFF
#   cmake --build build-arm64 --target zentrove
#   qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/zentrove --replay FILE --headless
#
# (scripts/build-cross does this.)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers from the arm64 side only; programs (pkg-config) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
