# The Linux desktop build: Debian's GLFW, OpenAL, OpenGL, stb and zlib, and
# the Linux platform library (platforms/linux) beside the GLFW one.
set(ZT_PLATFORM linux)
set(ZT_SYSTEM posix)
set(ZT_DESKTOP ON)

find_package(PkgConfig REQUIRED)
pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
find_package(ZLIB REQUIRED)

set(ZT_STB_LIBS ${STB_LIBRARY})
set(ZT_ZLIB_LIBS ZLIB::ZLIB)
set(ZT_GL_LIBS OpenGL::GL)
set(ZT_AL_LIBS PkgConfig::OPENAL)
set(ZT_GLFW_LIBS PkgConfig::GLFW3)
set(ZT_PLATFORM_LIBS PkgConfig::GLFW3)
