# Compiles two one-line sources with a library's include directories: one including a header
# the library may reach (must compile), one including a header across an edge the folder graph
# forbids (must fail, the compiler not finding it).
#   cmake -DCXX=<compiler> -DDIRS=<dir|dir|...> -DREACHABLE=<header> -DUNREACHABLE=<header>
#         -DOUT=<scratch dir> -P UnreachableHeader.cmake
string(REPLACE "|" ";" dirs "${DIRS}")
set(flags -std=c++20 -fsyntax-only)
foreach(d ${dirs})
  list(APPEND flags -I${d})
endforeach()
file(MAKE_DIRECTORY ${OUT})
string(MAKE_C_IDENTIFIER "${UNREACHABLE}" name)

file(WRITE ${OUT}/${name}_reachable.cpp "#include \"${REACHABLE}\"\n")
execute_process(COMMAND ${CXX} ${flags} ${OUT}/${name}_reachable.cpp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "\"${REACHABLE}\" should compile with these include roots:\n${err}")
endif()

file(WRITE ${OUT}/${name}.cpp "#include \"${UNREACHABLE}\"\n")
execute_process(COMMAND ${CXX} ${flags} ${OUT}/${name}.cpp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "\"${UNREACHABLE}\" compiled, but the folder graph forbids the edge to it")
endif()
if(NOT err MATCHES "No such file|file not found")
  message(FATAL_ERROR "\"${UNREACHABLE}\" failed for another reason than being out of reach:\n${err}")
endif()
message(STATUS "\"${UNREACHABLE}\" is out of reach, as it should be")
