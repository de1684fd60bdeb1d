# One library per folder, each with its own include root.
#
# Include lines are root-relative ("platform/core/Scene.h", "race/LevelController.h"), but the
# repository root is no library's include path. Each library made here gets its own root,
# ${CMAKE_BINARY_DIR}/include/<name>, holding one symbolic link: <folder> (the folder's path in
# the repository) pointing at the source folder. The root is a PUBLIC (or INTERFACE) include
# directory, so a library sees the headers of its own folder and of the libraries it links,
# and nothing else: a header reached across an edge the build does not declare fails to
# compile with "No such file or directory". docs/ARCHITECTURE.md lists the allowed edges;
# tools/check-includes.py checks the include lines against that list.
#
#   swell_library(<name> [INTERFACE] [FILES <file>...])
#
# The folder is the current source folder. INTERFACE makes a header-only library; sources are
# added with target_sources(<name> PRIVATE ...) by the folder's CMakeLists.txt. FILES links
# only those files of the folder instead of the whole folder (for a folder whose subfolders
# are libraries of their own).
function(swell_library name)
  cmake_parse_arguments(L "INTERFACE" "" "FILES" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  if(L_INTERFACE)
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${name} STATIC)
    set(scope PUBLIC)
  endif()
  if(L_FILES)
    foreach(f ${L_FILES})
      swell_include_link(${CMAKE_CURRENT_SOURCE_DIR}/${f} ${root}/${folder}/${f})
    endforeach()
  else()
    swell_include_link(${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder})
  endif()
  target_include_directories(${name} ${scope} ${root})
endfunction()

function(swell_include_link original link)
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${original} ${link} RESULT rc SYMBOLIC)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot link ${link} to ${original}: ${rc}")
  endif()
endfunction()
