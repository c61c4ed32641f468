# The Windows desktop build: the same layers cross-compiled by MinGW-w64
# (cmake/mingw-w64.cmake), the Windows platform library (platforms/windows)
# beside the GLFW one, and the third-party libraries scripts/build-windows-deps
# built from Debian's sources into ZT_WINDOWS_ROOT: GLFW and zlib static,
# OpenAL Soft as OpenAL32.dll beside the program; stb_image and stb_vorbis
# compiled from Debian's headers (cmake/stb_impl.cpp), reached
# through a folder that holds only them. The program is linked statically
# (no MinGW runtime DLLs to ship) as a GUI program with a wide-character
# entry (platforms/windows/windows_entry.cpp) and its icon.
#
#   scripts/build-windows        # or: make windows
set(ZT_PLATFORM windows)
set(ZT_APP_ID org.zentrove.Zentrove)
set(ZT_SYSTEM windows)
set(ZT_DESKTOP ON)

foreach(library lib/libglfw3.a lib/libz.a lib/libOpenAL32.dll.a bin/OpenAL32.dll)
  if(NOT EXISTS ${ZT_WINDOWS_ROOT}/${library})
    message(FATAL_ERROR "No ${library} in ${ZT_WINDOWS_ROOT}: run scripts/build-windows-deps")
  endif()
endforeach()

# localtime_r, as POSIX names it, from MinGW's time.h.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
add_link_options(-static)
find_package(Threads REQUIRED)

set(ZT_WINDOWS_STB_DIR ${CMAKE_CURRENT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${ZT_WINDOWS_STB_DIR})
file(CREATE_LINK /usr/include/stb ${ZT_WINDOWS_STB_DIR}/stb SYMBOLIC)
# An object library: its objects join zentrove_formats, whichever order the linker reads the libraries in.
add_library(zt_windows_stb OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/stb_impl.cpp)
target_include_directories(zt_windows_stb SYSTEM PUBLIC ${ZT_WINDOWS_STB_DIR})
target_compile_options(zt_windows_stb PRIVATE -w)  # not our code

add_library(zt_windows_zlib STATIC IMPORTED)
set_target_properties(zt_windows_zlib PROPERTIES IMPORTED_LOCATION ${ZT_WINDOWS_ROOT}/lib/libz.a)
target_include_directories(zt_windows_zlib SYSTEM INTERFACE ${ZT_WINDOWS_ROOT}/include)
add_library(zt_windows_openal STATIC IMPORTED)  # the import library of OpenAL32.dll
set_target_properties(zt_windows_openal PROPERTIES IMPORTED_LOCATION ${ZT_WINDOWS_ROOT}/lib/libOpenAL32.dll.a)
target_include_directories(zt_windows_openal SYSTEM INTERFACE ${ZT_WINDOWS_ROOT}/include)
add_library(zt_windows_glfw STATIC IMPORTED)
set_target_properties(zt_windows_glfw PROPERTIES IMPORTED_LOCATION ${ZT_WINDOWS_ROOT}/lib/libglfw3.a)
target_include_directories(zt_windows_glfw SYSTEM INTERFACE ${ZT_WINDOWS_ROOT}/include)
target_link_libraries(zt_windows_glfw INTERFACE gdi32)

set(ZT_STB_LIBS zt_windows_stb)
set(ZT_ZLIB_LIBS zt_windows_zlib)
set(ZT_GL_LIBS opengl32)
set(ZT_AL_LIBS zt_windows_openal)
set(ZT_GLFW_LIBS zt_windows_glfw)
set(ZT_PLATFORM_LIBS zt_windows_glfw shell32 ole32)

# After the layers: the program's entry, icon and subsystem; OpenAL32.dll
# and data/ beside it.
function(zt_windows_program)
  enable_language(RC)
  set(icon ${PROJECT_BINARY_DIR}/zentrove.ico)
  file(GLOB icon_sizes ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/*/apps/${ZT_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/make-ico ${icon} ${icon_sizes}
    DEPENDS ${icon_sizes} ${PROJECT_SOURCE_DIR}/scripts/make-ico
    COMMENT "Packing the icons into zentrove.ico")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/platforms/windows/zentrove.rc PROPERTIES
    OBJECT_DEPENDS ${icon} INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR})
  # wmain (platforms/windows/windows_entry.cpp) comes from the platform's
  # library, which the C runtime's start asks for.
  target_sources(zentrove PRIVATE ${PROJECT_SOURCE_DIR}/platforms/windows/zentrove.rc)
  target_link_options(zentrove PRIVATE -municode -mwindows)
  add_custom_command(TARGET zentrove POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZT_WINDOWS_ROOT}/bin/OpenAL32.dll ${PROJECT_BINARY_DIR}/
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data)
  zt_windows_tests()
endfunction()

# The unit tests of the Windows platform's own parts (tests/windows/), run
# under Wine by tests/windows/check-windows: GoogleTest from Debian's source
# (/usr/src/googletest, the googletest package) built with the same compilers.
function(zt_windows_tests)
  if(NOT EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
    message(STATUS "No /usr/src/googletest: the Windows unit tests are not built")
    add_custom_target(zentrove_windows_tests)
    return()
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/test_*.cpp)
  add_executable(zentrove_windows_tests EXCLUDE_FROM_ALL ${sources})
  zt_warnings(zentrove_windows_tests)
  target_link_libraries(zentrove_windows_tests PRIVATE zentrove_platform_windows zentrove_formats gtest_main)
  target_include_directories(zentrove_windows_tests PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
