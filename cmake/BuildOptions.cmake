# How the tree is compiled: warnings, the linker, and batched (unity) compilation. Included once by
# the top-level CMakeLists.txt; kb_batch_sources() runs after every target is defined.

# The tree builds without a warning under GCC. Our own scripts and CI turn warnings into errors, so
# a new one fails there; someone building the sources with a newer compiler still gets a program.
# Other compilers warn differently and only warn (the fuzz build uses clang).
option(KB_WERROR "Fail the build on a compiler warning (GCC)" OFF)
if(KB_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Werror)
endif()

# lld links a test program in about a second where the default linker takes five or more.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KB_HAVE_LLD)
if(KB_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
  # Static initialisers (.text.startup) and the compiler's cold paths (.text.unlikely) kept in
  # sections of their own, as the default linker does: otherwise every file's initialiser runs at
  # start-up from among that file's code, and the kernel maps the code around each (64 KB a
  # fault), so a desktop of one skin held nearly all thirty skins' code in memory.
  add_link_options(-Wl,-z,keep-text-section-prefix)
endif()

# Batched compilation: every target's sources are compiled KB_BATCH_SIZE at a time, each batch one
# translation unit that includes them, so the Qt and GoogleTest headers are parsed and their
# templates compiled once per batch instead of once per file. It makes a whole build several times
# cheaper (CI builds this way) and a rebuild after touching one file dearer (its whole batch), so
# it is off by default. Every source must therefore compile beside any other of its target: no two
# files of one target may define the same name at namespace scope, even in an anonymous namespace.
option(KB_BATCHED "Compile each target's sources in batches" OFF)
set(KB_BATCH_SIZE 8 CACHE STRING "Source files per batch in a batched build")

# The batch files include their sources relative to the project's root (which every target has on
# its include path), never by absolute path, so the compiler cache finds the same batches in any
# clone of the project.
function(kb_batch_target target)
  get_target_property(type ${target} TYPE)
  if(NOT (type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE"))
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(batchable)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    # A file with a class of its own for moc (it includes its .moc), or with flags of its own, is
    # compiled alone.
    file(STRINGS ${path} moc_include REGEX "^#include \".*\\.moc\"")
    get_source_file_property(own_definitions ${path} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(own_options ${path} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(moc_include OR own_definitions OR own_options)
      continue()
    endif()
    list(APPEND batchable ${path})
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  set(index 0)
  set(batch 0)
  set(content "")
  foreach(path IN LISTS batchable)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR remainder "${index} % ${KB_BATCH_SIZE}")
    if(remainder EQUAL 0 OR index EQUAL count)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}/batch_${batch}.cpp)
      file(GENERATE OUTPUT ${file} CONTENT "// Made by the build: one translation unit for these sources.\n${content}")
      target_sources(${target} PRIVATE ${file})
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
        GENERATED ON SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
      set(content "")
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  set_source_files_properties(${batchable} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  # GCC takes every included file for a header, where a type of an anonymous namespace would be
  # a fault; in a batch they are source files.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Applies kb_batch_target to every target defined under FOLDER, when KB_BATCHED is on.
function(kb_batch_sources folder)
  if(NOT KB_BATCHED)
    return()
  endif()
  kb_targets_below(${folder} targets)
  foreach(target IN LISTS targets)
    kb_batch_target(${target})
  endforeach()
endfunction()
