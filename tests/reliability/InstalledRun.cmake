# The installed game runs on its own: `cmake --install` into a fresh prefix, then
# <prefix>/bin/swell --headless --levels 3 from another folder plays the same levels as the
# build tree's swell, with the installed assets. Where a private mount namespace can be made
# (unshare), the source tree is hidden under an empty folder for the run, as if moved away.
# A missing --assets folder is a clear error.
# -DBUILD=<build dir> -DSRC=<source dir> -DSWELL=<built swell>
# The prefix lies outside the source tree (which the run hides): a fresh folder in the temp folder.
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(OUT "${tmp}/swell-installed-run-${tag}")
set(prefix "${OUT}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS "${prefix}/bin/swell" OR NOT EXISTS "${prefix}/share/swell/assets/level_scene.json")
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "cmake --install did not put bin/swell and share/swell/assets under ${prefix} (${rc})")
endif()

set(args --headless --levels 3 --seed 4 --log-level debug)
execute_process(COMMAND "${SWELL}" ${args} OUTPUT_VARIABLE expected RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "the build tree's swell failed (${rc})")
endif()

set(hide "")
execute_process(COMMAND unshare -m -r true RESULT_VARIABLE canHide OUTPUT_QUIET ERROR_QUIET)
if(canHide EQUAL 0)
  file(MAKE_DIRECTORY "${OUT}/empty")
  # An empty tmpfs over the source tree (the build tree inside it goes with it).
  set(hide unshare -m -r sh -c "mount -t tmpfs swell-hidden \"$0\" && exec \"$@\"" "${SRC}")
else()
  message(STATUS "no private mount namespace here: the source tree stays visible; the run must still name the installed assets")
endif()
execute_process(COMMAND ${hide} "${prefix}/bin/swell" ${args} WORKING_DIRECTORY "${OUT}"
                OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "the installed swell failed (${rc}):\n${err}")
endif()
string(FIND "${err}" "assets: ${prefix}/share/swell/assets" at)
if(at EQUAL -1)
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "the installed swell did not use its installed assets:\n${err}")
endif()
if(NOT got STREQUAL expected)
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "the installed swell played differently:\n${got}\nexpected:\n${expected}")
endif()

execute_process(COMMAND "${prefix}/bin/swell" --headless --levels 1 --assets "${OUT}/no-such-folder"
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
string(FIND "${err}" "--assets: '${OUT}/no-such-folder' is not a folder" at)
if(rc EQUAL 0 OR at EQUAL -1)
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "a missing --assets folder was not a clear error (${rc}):\n${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
