# The browser build: the same game compiled by emscripten into a static site.
#
#   make web                         # or: scripts/build-web
#   python3 -m http.server -d build-web
#
# build-web/ then holds the site: index.html (ours, from web/), zentrove.js
# and zentrove.wasm, and the data as four packs that the page downloads
# (sounds and one pack per picture resolution; see tools/pack_web_data.py);
# the web app manifest with its icons and the service worker that keeps the
# build for offline play (web/, cmake/web-service-worker.cmake).
# The layers are the desktop's (CMakeLists.txt); here are the third-party
# libraries they link and the platform library beside the GLFW one
# (platforms/web). GLFW 3 on a canvas, OpenGL 1.1 emulated on WebGL and OpenAL
# on Web Audio come with emscripten; stb_image and stb_vorbis are compiled from
# Debian's headers (cmake/stb_impl.cpp), reached through a folder that
# holds only them, so the rest of /usr/include (the desktop's headers) never
# reaches emcc; zlib is built by scripts/build-zlib-web from Debian's source
# package into ZT_WEB_ZLIB (a prefix with include/ and lib/).

set(ZT_APP_ID org.zentrove.Zentrove)

set(ZT_PLATFORM web)
set(ZT_SYSTEM posix)
# Not a desktop (platforms/desktop): emscripten's GLFW has no gamepad API, so
# the page reads the Gamepad API, and the page records and watches runs its own
# way (platforms/web/web_replay.cpp), for the desktop's watching blocks.
set(ZT_DESKTOP OFF)
set(THREADS_PREFER_PTHREAD_FLAG OFF)
add_library(Threads::Threads INTERFACE IMPORTED)  # the page has no threads

set(ZT_WEB_STB_DIR ${CMAKE_CURRENT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${ZT_WEB_STB_DIR})
file(CREATE_LINK /usr/include/stb ${ZT_WEB_STB_DIR}/stb SYMBOLIC)
# An object library: its objects join zentrove_formats, whichever order the
# linker reads the libraries in.
add_library(zt_web_stb OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/stb_impl.cpp)
target_include_directories(zt_web_stb SYSTEM PUBLIC ${ZT_WEB_STB_DIR})
target_compile_options(zt_web_stb PRIVATE -w)  # not our code

if(NOT ZT_WEB_ZLIB)
  set(ZT_WEB_ZLIB $ENV{HOME}/.cache/zentrove/zlib-web)
endif()
if(NOT EXISTS ${ZT_WEB_ZLIB}/lib/libz.a)
  message(FATAL_ERROR "No zlib for the browser in ${ZT_WEB_ZLIB}: run scripts/build-zlib-web")
endif()
add_library(zt_web_zlib STATIC IMPORTED)
set_target_properties(zt_web_zlib PROPERTIES IMPORTED_LOCATION ${ZT_WEB_ZLIB}/lib/libz.a)
target_include_directories(zt_web_zlib SYSTEM INTERFACE ${ZT_WEB_ZLIB}/include)

# Exceptions as WebAssembly's own, in every object; the browser's libraries
# as link options on the layers that use them.
set(ZT_WEB_FLAGS -fwasm-exceptions)
add_compile_options(${ZT_WEB_FLAGS})
add_link_options(${ZT_WEB_FLAGS})
add_library(zt_web_gl INTERFACE)
target_link_options(zt_web_gl INTERFACE -sLEGACY_GL_EMULATION=1)
add_library(zt_web_al INTERFACE)
target_link_options(zt_web_al INTERFACE -lopenal)
add_library(zt_web_glfw INTERFACE)
target_link_options(zt_web_glfw INTERFACE -sUSE_GLFW=3)
add_library(zt_web_page INTERFACE)
target_link_options(zt_web_page INTERFACE -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]")

set(ZT_STB_LIBS zt_web_stb)
set(ZT_ZLIB_LIBS zt_web_zlib)
set(ZT_GL_LIBS zt_web_gl)
set(ZT_AL_LIBS zt_web_al)
set(ZT_GLFW_LIBS zt_web_glfw)
set(ZT_PLATFORM_LIBS zt_web_glfw zt_web_page)

# After the layers: the program as a page, the benchmark's program, the
# verifier for Node, the page itself and the data packs.
function(zt_web_site)
  set_target_properties(zentrove PROPERTIES SUFFIX .js)

  # zentrove-verify.js: the verifier of recorded runs (CMakeLists.txt) as a
  # Node program on the real file system, passing its exit status on; stb
  # comes with zentrove_formats as on the page; data/ beside it
  # (platforms/web/verify_node.js).
  set_target_properties(zentrove-verify PROPERTIES SUFFIX .js)
  target_link_options(zentrove-verify PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 --pre-js ${PROJECT_SOURCE_DIR}/platforms/web/verify_node.js)
  set_property(TARGET zentrove-verify APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platforms/web/verify_node.js)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)

  # The frame-rate benchmark's program (bench/run-web-frame-rate builds and runs it).
  add_executable(zentrove_bench EXCLUDE_FROM_ALL bench/web_frame_rate.cpp)
  zt_warnings(zentrove_bench)
  target_include_directories(zentrove_bench PRIVATE ${PROJECT_SOURCE_DIR})  # benchmarks see the whole tree
  target_link_libraries(zentrove_bench PRIVATE zentrove_game zentrove_platform_web)
  set_target_properties(zentrove_bench PROPERTIES SUFFIX .js)

  # The game with a few fields the browser tests read (tests/web/run-browser-tests builds it).
  add_executable(zentrove_web_probe EXCLUDE_FROM_ALL tests/web/web_probe.cpp)
  zt_warnings(zentrove_web_probe)
  target_include_directories(zentrove_web_probe PRIVATE ${PROJECT_SOURCE_DIR})  # tests see the whole tree
  target_link_libraries(zentrove_web_probe PRIVATE zentrove_game zentrove_platform_web)
  set_target_properties(zentrove_web_probe PROPERTIES SUFFIX .js)

  # The page and the data packs beside the program; bench.html and probe.html
  # are the same page running the benchmark's and the tests' program.
  configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)
  file(READ ${PROJECT_SOURCE_DIR}/web/index.html zt_page)
  foreach(page bench:zentrove_bench probe:zentrove_web_probe)
    string(REPLACE ":" ";" page ${page})
    list(GET page 0 name)
    list(GET page 1 program)
    string(REPLACE "src=\"zentrove.js\"" "src=\"${program}.js\"" other_page "${zt_page}")
    file(WRITE ${PROJECT_BINARY_DIR}/${name}.html "${other_page}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/32x32/apps/${ZT_APP_ID}.png ${PROJECT_BINARY_DIR}/favicon.png COPYONLY)
  # Installable: the web app manifest and its icons.
  configure_file(${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_BINARY_DIR}/manifest.webmanifest COPYONLY)
  foreach(size 128 256 512)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/${size}x${size}/apps/${ZT_APP_ID}.png
      ${PROJECT_BINARY_DIR}/icons/icon-${size}.png COPYONLY)
  endforeach()
  file(GLOB_RECURSE ZT_WEB_DATA CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.png ${PROJECT_SOURCE_DIR}/data/*.wav ${PROJECT_SOURCE_DIR}/data/*.ogg)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/data-packs.json
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/pack_web_data.py ${PROJECT_SOURCE_DIR}/data
      ${PROJECT_BINARY_DIR}
    DEPENDS ${ZT_WEB_DATA} ${PROJECT_SOURCE_DIR}/tools/pack_web_data.py
    COMMENT "Packing data/ for the page")
  add_custom_target(zentrove_web_data ALL DEPENDS ${PROJECT_BINARY_DIR}/data-packs.json)

  # Offline: the service worker names this build's files (web/service-worker.js).
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${PROJECT_BINARY_DIR} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service-worker.js
      -P ${PROJECT_SOURCE_DIR}/cmake/web-service-worker.cmake
    DEPENDS zentrove ${PROJECT_BINARY_DIR}/data-packs.json ${PROJECT_SOURCE_DIR}/web/service-worker.js
      ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
      ${PROJECT_SOURCE_DIR}/cmake/web-service-worker.cmake
    COMMENT "Naming the build's files for the service worker")
  add_custom_target(zentrove_web_offline ALL DEPENDS ${PROJECT_BINARY_DIR}/service-worker.js)
endfunction()
