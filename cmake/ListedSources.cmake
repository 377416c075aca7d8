# kb_check_listed_sources(FOLDER...): stops the configure step, naming the files, when a .cpp or .h
# under one of the FOLDERs (relative to the project) belongs to no target of those folders. The glob
# is looked at again on every build, so a file added later fails the next build the same way.
function(kb_check_listed_sources)
  set(present)
  set(targets)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
      ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND present ${found})
  endforeach()
  kb_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(listed)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
      list(APPEND listed ${source})
    endforeach()
  endforeach()
  set(unlisted ${present})
  if(listed)
    list(REMOVE_ITEM unlisted ${listed})
  endif()
  if(unlisted)
    list(SORT unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "These files are listed in no CMakeLists.txt, so they would not be built:\n"
      "  ${names}\n"
      "Add each to the source list in its area's CMakeLists.txt. A folder that starts a new area gets a "
      "CMakeLists.txt of its own, added in the top-level CMakeLists.txt in layer order "
      "(docs/ARCHITECTURE.md).")
  endif()
endfunction()

# Every target defined in FOLDER and the folders added below it.
function(kb_targets_below folder out)
  get_property(here DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subfolders)
    kb_targets_below(${sub} below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()
