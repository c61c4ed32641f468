# The browser build: the same game compiled by emscripten into a static site.
#
#   make web                         # or: scripts/build-web
#   python3 -m http.server -d build-web
#
# build-web/ then holds the site: index.html (ours, from web/), zentrove.js
# and zentrove.wasm, and the data as four packs that the page downloads
# (sounds and one pack per picture resolution; see tools/pack_web_data.py).
# GLFW 3 on a canvas, OpenGL 1.1 emulated on WebGL and OpenAL on Web Audio
# come with emscripten; stb_image and stb_vorbis are compiled from Debian's
# headers, reached through a folder that holds only them, so the rest of
# /usr/include (the desktop's headers) never reaches emcc.

set(ZT_APP_ID org.zentrove.Zentrove)

file(GLOB_RECURSE ZT_WEB_SOURCES CONFIGURE_DEPENDS
  host/*.cpp graphics/*.cpp audio/*.cpp input/*.cpp shell/*.cpp game/*.cpp)
list(REMOVE_ITEM ZT_WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/host/glfw_joysticks.cpp
  # recording and playing back from the command line: the desktop program's
  ${CMAKE_CURRENT_SOURCE_DIR}/host/replay_main.cpp
  # emscripten has zlib only as a port it downloads: pictures are decoded
  # whole, as they always were here (ZT_NO_PNG_ROWS)
  ${CMAKE_CURRENT_SOURCE_DIR}/host/png_rows.cpp)

set(ZT_WEB_STB_DIR ${CMAKE_CURRENT_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${ZT_WEB_STB_DIR})
file(CREATE_LINK /usr/include/stb ${ZT_WEB_STB_DIR}/stb SYMBOLIC)

set(ZT_WEB_FLAGS -fwasm-exceptions)

# Everything but the program's entry, shared by the game and its benchmark.
list(REMOVE_ITEM ZT_WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/main.cpp)
add_library(zentrove_web_core STATIC ${ZT_WEB_SOURCES})
target_include_directories(zentrove_web_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(zentrove_web_core PRIVATE ZT_NO_PNG_ROWS)
target_include_directories(zentrove_web_core SYSTEM PRIVATE ${ZT_WEB_STB_DIR})
target_compile_options(zentrove_web_core PUBLIC ${ZT_WEB_FLAGS} PRIVATE -Wall -Wextra)
set_source_files_properties(host/web_stb.cpp PROPERTIES COMPILE_OPTIONS -w)  # not our code
target_link_options(zentrove_web_core INTERFACE ${ZT_WEB_FLAGS} -sUSE_GLFW=3
  -sLEGACY_GL_EMULATION=1 -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]")

add_executable(zentrove game/main.cpp)
target_compile_options(zentrove PRIVATE -Wall -Wextra)
target_link_libraries(zentrove PRIVATE zentrove_web_core)
set_target_properties(zentrove PROPERTIES SUFFIX .js)

# The frame-rate benchmark's program (bench/run-web-frame-rate builds and runs it).
add_executable(zentrove_bench EXCLUDE_FROM_ALL bench/web_frame_rate.cpp)
target_compile_options(zentrove_bench PRIVATE -Wall -Wextra)
target_link_libraries(zentrove_bench PRIVATE zentrove_web_core)
set_target_properties(zentrove_bench PROPERTIES SUFFIX .js)

# The page and the data packs beside the program.
configure_file(web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
file(READ web/index.html zt_page)  # the same page running the benchmark's program
string(REPLACE "src=\"zentrove.js\"" "src=\"zentrove_bench.js\"" zt_page "${zt_page}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bench.html "${zt_page}")
configure_file(packaging/icons/hicolor/32x32/apps/${ZT_APP_ID}.png ${CMAKE_CURRENT_BINARY_DIR}/favicon.png COPYONLY)
file(GLOB_RECURSE ZT_WEB_DATA CONFIGURE_DEPENDS data/*.png data/*.wav data/*.ogg)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/data-packs.json
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/pack_web_data.py ${CMAKE_CURRENT_SOURCE_DIR}/data
    ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS ${ZT_WEB_DATA} ${CMAKE_CURRENT_SOURCE_DIR}/tools/pack_web_data.py
  COMMENT "Packing data/ for the page")
add_custom_target(zentrove_web_data ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/data-packs.json)
