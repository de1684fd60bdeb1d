# Compiles every engine source that the web build shares with em++ (syntax and library
# subset check; no link). Fails on the first source that does not compile.
file(MAKE_DIRECTORY ${OUT})
file(GLOB_RECURSE sources ${SRC}/platform/core/*.cpp ${SRC}/platform/math/*.cpp ${SRC}/platform/physics/*.cpp
     ${SRC}/platform/ui/*.cpp ${SRC}/platform/render/*.cpp ${SRC}/platform/store/*.cpp ${SRC}/platform/device/*.cpp)
set(ENV{NODE_PATH} /usr/share/nodejs)
# The JSON field reader needs nlohmann-json: through a folder that holds only it, as the web
# build does (app/web/cmake), so the host's C headers stay out of em++'s way.
if(NOT EXISTS ${OUT}/include/nlohmann)
  file(MAKE_DIRECTORY ${OUT}/include)
  file(CREATE_LINK /usr/include/nlohmann ${OUT}/include/nlohmann SYMBOLIC)
endif()
foreach(src ${sources})
  get_filename_component(name ${src} NAME_WE)
  execute_process(COMMAND ${EMXX} -std=c++20 -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine
                          -I${SRC} -I${OUT}/include -c ${src} -o ${OUT}/${name}.o
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "em++ failed on ${src}:\n${out}${err}")
  endif()
endforeach()
message(STATUS "em++ compiled ${CMAKE_ARGC} engine sources")
