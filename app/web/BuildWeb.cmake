# Configures and builds the web page with Debian's emscripten:
#   cmake -DSRC=<repo> -DOUT=<build dir> -P app/web/BuildWeb.cmake
# Then lays the served files out (StampWeb.cmake). Used by `make web` (OUT build/web) and by the CTest test that keeps the web build compiling.
# Exceptions are on: the game catches what the JSON reader and the device bridge throw. They
# are WebAssembly's own (-fwasm-exceptions): emscripten's JavaScript-based ones route every call
# that may unwind through a JavaScript trampoline, which made the code a sixth larger and cost
# the page a good part of its start-up on a slow phone.
if(NOT SRC OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DSRC=<repo> -DOUT=<build dir> -P BuildWeb.cmake")
endif()
find_program(EMCMAKE emcmake REQUIRED)
# emcc fails at -O1 and above without Debian's node modules (acorn) on the path.
set(ENV{NODE_PATH} /usr/share/nodejs)
execute_process(
  COMMAND ${EMCMAKE} cmake -S ${SRC} -B ${OUT} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions
          -Dnlohmann_json_DIR=${SRC}/app/web/cmake
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the web build failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT} --target swell_web RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the web page failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SRC} -DDIR=${OUT} -P ${SRC}/app/web/StampWeb.cmake RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "laying out the web page failed (${rc})")
endif()
