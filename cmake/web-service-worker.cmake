# Writes the site's service worker from web/service-worker.js: this build's
# files with their SHA-256 and the build's name made from them, so that any
# change to the page, the program or the data makes a new worker and a new
# cache. Run by cmake/web.cmake after the program and the data packs:
#
#   cmake -DSITE=<site> -DTEMPLATE=web/service-worker.js -P cmake/web-service-worker.cmake
file(GLOB packs RELATIVE ${SITE} ${SITE}/data-*.bin)
file(GLOB icons RELATIVE ${SITE} ${SITE}/icons/*.png)
set(names index.html zentrove.js zentrove.wasm data-packs.json manifest.webmanifest favicon.png ${icons} ${packs})
list(SORT names)
set(entries "")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} hash)
  list(APPEND entries "  \"${name}\": \"${hash}\"")
endforeach()
list(JOIN entries ",\n" files)
set(files "{\n${files}\n}")
string(SHA256 build "${files}")
string(SUBSTRING ${build} 0 16 ZT_BUILD)
set(ZT_FILES "${files}")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
