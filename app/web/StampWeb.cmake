# Lays out the served web page in DIR/site from the link's output in DIR (game.html, game.js,
# game.wasm, game.data) and the page's own files in SRC/app/web; only DIR/site is served:
#   index.html                the page, naming its build and loading v/<build>/game.js
#   v/<build>/game.*          the game's files; <build> is a hash of everything the page
#                             loads, so a new build lives at new addresses
#   sw.js                     the service worker, knowing its build and the files to cache
#   manifest.webmanifest, icons/
# Older v/ folders are removed. Run again over the same output it changes nothing.
#   cmake -DSRC=<repo> -DDIR=<web build dir> -P app/web/StampWeb.cmake
if(NOT SRC OR NOT DIR)
  message(FATAL_ERROR "usage: cmake -DSRC=<repo> -DDIR=<web build dir> -P StampWeb.cmake")
endif()
# Writes `text` to `path` unless it holds that already (its time then stays as it was).
function(write_if_changed path text)
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

set(web ${SRC}/app/web)
set(site ${DIR}/site)
set(game_files game.js game.wasm game.data)
set(page_files manifest.webmanifest icons/icon-192.png icons/icon-512.png)
foreach(f IN LISTS game_files)
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "no ${DIR}/${f}: build the page first")
  endif()
endforeach()

# The build's name: the hash of the game's files, the page and the worker's template.
set(all "")
foreach(f IN LISTS game_files)
  file(SHA256 ${DIR}/${f} h)
  string(APPEND all "${f}:${h};")
endforeach()
foreach(f game.html)
  file(SHA256 ${DIR}/${f} h)
  string(APPEND all "${f}:${h};")
endforeach()
foreach(f sw.js ${page_files})
  file(SHA256 ${web}/${f} h)
  string(APPEND all "${f}:${h};")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 12 build)

file(GLOB old_builds LIST_DIRECTORIES true ${site}/v/*)
foreach(old IN LISTS old_builds)
  if(NOT old STREQUAL "${site}/v/${build}")
    file(REMOVE_RECURSE ${old})
  endif()
endforeach()
file(MAKE_DIRECTORY ${site}/v/${build} ${site}/icons)
foreach(f IN LISTS game_files)
  file(COPY_FILE ${DIR}/${f} ${site}/v/${build}/${f} ONLY_IF_DIFFERENT)
endforeach()
foreach(f IN LISTS page_files)
  file(COPY_FILE ${web}/${f} ${site}/${f} ONLY_IF_DIFFERENT)
endforeach()

file(READ ${DIR}/game.html page)
string(REPLACE "src=\"game.js\"" "src=\"v/${build}/game.js\"" page "${page}")
string(REPLACE "@SWELL_BUILD@" "${build}" page "${page}")
write_if_changed(${site}/index.html "${page}")

set(cached "'./', 'index.html'")
foreach(f IN LISTS page_files)
  string(APPEND cached ", '${f}'")
endforeach()
foreach(f IN LISTS game_files)
  string(APPEND cached ", 'v/${build}/${f}'")
endforeach()
file(READ ${web}/sw.js worker)
string(REPLACE "@SWELL_BUILD@" "${build}" worker "${worker}")
string(REPLACE "@SWELL_FILES@" "${cached}" worker "${worker}")
write_if_changed(${site}/sw.js "${worker}")
file(WRITE ${site}/build.txt "${build}\n")
message(STATUS "web build ${build}: ${site}/index.html")
