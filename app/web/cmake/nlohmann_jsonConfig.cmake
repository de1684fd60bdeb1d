# The web build's view of Debian's nlohmann-json: the header-only library through a folder
# that holds nothing but it. Debian's own config points at /usr/include, which would put the
# host's C headers in front of emscripten's.
set(_swell_json_include ${CMAKE_BINARY_DIR}/web-include)
if(NOT EXISTS ${_swell_json_include}/nlohmann)
  file(MAKE_DIRECTORY ${_swell_json_include})
  file(CREATE_LINK /usr/include/nlohmann ${_swell_json_include}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_swell_json_include})
endif()
set(nlohmann_json_FOUND TRUE)
