# The layers as static libraries, and the checks that keep them layered.
#
#   zt_layer(<name> [FOLDER <folder>] [FILES <file>...] [EXCLUDE <file>...]
#            [USES <layer>...] [LIBS <library>...] [NO_PLATFORM_HEADERS])
#
# zt_layer builds a layer into the library zentrove_<name>, linked PUBLIC to
# the libraries of the layers it USES and PRIVATE to outside LIBS. Its files
# are the .cpp and .h files of <folder> (default: <name>) less EXCLUDE, or
# just FILES (paths from the source root).
#
# Includes: a layer's headers are reached through ${ZT_LAYER_ROOT}/<name>,
# which holds a link for each of them (<folder>/<header>.h). A library passes
# that folder on to whatever links it, so a layer compiles with its own
# headers and those of the layers it uses, and `#include "shell/myapp.h"` in
# graphics/ is "No such file or directory". Includes are written from the
# source root ("host/qv.h"), never relative to the including file.
#
# Calls: zentrove_<name>_link_check links the whole library (every object of
# it) with nothing but the layers it uses and its LIBS, so a call into a layer
# it may not use, even through a declaration written by hand, fails to link.
#
# NO_PLATFORM_HEADERS puts cmake/platform-headers first on the layer's include
# path: stand-ins for the OpenGL, OpenAL and GLFW headers that stop the
# compile, so the layer reaches them neither directly nor through a header of
# the framework.
set(ZT_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# Our code's warnings, on every target of ours.
function(zt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ZT_WERROR}>:-Werror>)
endfunction()

function(zt_layer name)
  cmake_parse_arguments(arg "NO_PLATFORM_HEADERS" "FOLDER" "FILES;EXCLUDE;USES;LIBS" ${ARGN})
  if(NOT arg_FOLDER)
    set(arg_FOLDER ${name})
  endif()
  if(arg_FILES)
    list(TRANSFORM arg_FILES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  else()
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${arg_FOLDER}/*.cpp ${PROJECT_SOURCE_DIR}/${arg_FOLDER}/*.h)
    foreach(excluded ${arg_EXCLUDE})
      list(REMOVE_ITEM files ${PROJECT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")

  set(view ${ZT_LAYER_ROOT}/${name})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view}/${arg_FOLDER})
  foreach(header ${headers})
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${header} ${view}/${arg_FOLDER}/${header_name} SYMBOLIC)
  endforeach()

  set(library zentrove_${name})
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${view})
  zt_warnings(${library})
  foreach(used ${arg_USES})
    target_link_libraries(${library} PUBLIC zentrove_${used})
  endforeach()
  target_link_libraries(${library} PRIVATE ${arg_LIBS})
  if(arg_NO_PLATFORM_HEADERS)
    target_include_directories(${library} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/platform-headers)
  endif()

  # Not under the sanitizers: UBSan's vptr checks make the shell's objects
  # name MyApp's type information, which is made with its vtable on the
  # game's side. The normal build links them. Only in the Linux build: the
  # browser's and Windows' layers are the same with the same arrows, and a
  # WebAssembly or Windows program cannot be linked from part of a platform
  # (its entry comes from the platform's library).
  if(NOT ZT_SANITIZE AND ZT_PLATFORM STREQUAL "linux")
    add_executable(${library}_link_check ${PROJECT_SOURCE_DIR}/cmake/layer_link_check.cpp)
    target_link_libraries(${library}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endif()
endfunction()
