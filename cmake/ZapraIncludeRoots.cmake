# Include roots by layer.
#
# Headers are included by their folder under src/ ("data/store/KFields.h").
# Instead of putting all of src/ on every library's include path, which lets
# any library include any other's headers, each library publishes a root of
# its own, build/include-roots/<target>/, holding links to its own folder's
# entries only (sub-folders that are libraries of their own left out). So a
# library sees the headers of the libraries it links and nothing else, and
# an include that the layer table forbids does not compile (the `layers`
# test says which includes the table allows). The few headers a library may
# include without linking the library behind them, the contracts of the
# shared libraries, are published one by one by interface targets.

set(ZAPRA_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")

function(_zapra_include_root_scope target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(${out} INTERFACE PARENT_SCOPE)
  else()
    set(${out} PUBLIC PARENT_SCOPE)
  endif()
endfunction()

# zapra_publish_folder(<target> <folder under src> [EXCEPT <entry>...])
# Publishes the entries of src/<folder> (files and sub-folders, except those
# named) as <folder>/... on the include path of <target> and its users. A new
# file in the folder re-runs the configuration by itself.
function(zapra_publish_folder target folder)
  cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
  set(root "${ZAPRA_INCLUDE_ROOTS}/${target}")
  set(source "${CMAKE_SOURCE_DIR}/src/${folder}")
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/${folder}")
  foreach(entry IN LISTS entries)
    if(entry IN_LIST arg_EXCEPT OR entry STREQUAL "CMakeLists.txt")
      continue()
    endif()
    file(CREATE_LINK "${source}/${entry}" "${root}/${folder}/${entry}" SYMBOLIC)
  endforeach()
  _zapra_include_root_scope(${target} scope)
  target_include_directories(${target} ${scope} "${root}")
  _zapra_remember_headers(${target} ${folder} EXCEPT ${arg_EXCEPT})
endfunction()

# zapra_publish_headers(<target> <header under src>...)
# Publishes single headers (an interface library's contract).
function(zapra_publish_headers target)
  set(root "${ZAPRA_INCLUDE_ROOTS}/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(header IN LISTS ARGN)
    get_filename_component(folder "${header}" DIRECTORY)
    file(MAKE_DIRECTORY "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${header}" "${root}/${header}" SYMBOLIC)
    get_property(known GLOBAL PROPERTY ZAPRA_HEADERS_ALONE)
    if(NOT header IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY ZAPRA_HEADERS_ALONE "${header}")
      set_property(GLOBAL PROPERTY ZAPRA_HEADER_OWNER_${header} ${target})
    endif()
  endforeach()
  _zapra_include_root_scope(${target} scope)
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# --- headers that compile alone ------------------------------------------
#
# A unity batch compiles several sources as one, so a header that forgets an
# include it needs still compiles when an earlier file of its batch brought
# it. `zapra_verify_headers_alone()` (called once, after all targets) makes
# one small source per header of every published folder, which includes that
# header and nothing else, and compiles them (no unity build) with what a
# user of the header's library gets: its public include path, definitions
# and Qt modules. A header that does not stand alone breaks the build.

# Remembers the headers of a published folder for the pass below.
function(_zapra_remember_headers target folder)
  cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
  set(source "${CMAKE_SOURCE_DIR}/src/${folder}")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src" "${source}/*.h")
  foreach(except IN LISTS arg_EXCEPT)
    list(FILTER headers EXCLUDE REGEX "^${folder}/${except}/")
  endforeach()
  get_property(known GLOBAL PROPERTY ZAPRA_HEADERS_ALONE)
  foreach(header IN LISTS headers)
    if(NOT header IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY ZAPRA_HEADERS_ALONE "${header}")
      set_property(GLOBAL PROPERTY ZAPRA_HEADER_OWNER_${header} ${target})
    endif()
  endforeach()
endfunction()

function(zapra_verify_headers_alone)
  get_property(headers GLOBAL PROPERTY ZAPRA_HEADERS_ALONE)
  # A header listed among a target's sources is compiled with that target's
  # usage (the Qt backend of platform/gdi is a library apart from its folder).
  _zapra_targets_below("${CMAKE_SOURCE_DIR}/src" targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    if(NOT sources)
      continue()
    endif()
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.h$" AND NOT IS_ABSOLUTE "${source}")
        file(RELATIVE_PATH header "${CMAKE_SOURCE_DIR}/src" "${dir}/${source}")
        if(header IN_LIST headers)
          set_property(GLOBAL PROPERTY ZAPRA_HEADER_OWNER_${header} ${target})
        endif()
      endif()
    endforeach()
  endforeach()

  set(users "")
  foreach(header IN LISTS headers)
    get_property(owner GLOBAL PROPERTY ZAPRA_HEADER_OWNER_${header})
    string(REGEX REPLACE "\\.h$" ".cpp" name "${header}")
    set(file "${CMAKE_BINARY_DIR}/headers-alone/${owner}/${name}")
    set(content "// Generated: the header compiled alone.\n#include \"${header}\"\n")
    if(EXISTS "${file}")
      file(READ "${file}" old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL content)
      file(WRITE "${file}" "${content}")
    endif()
    list(APPEND users ${owner})
    list(APPEND sources_of_${owner} "${file}")
  endforeach()
  list(REMOVE_DUPLICATES users)
  foreach(owner IN LISTS users)
    set(check "${owner}_headers_alone")
    add_library(${check} OBJECT ${sources_of_${owner}})
    target_link_libraries(${check} PRIVATE ${owner} zapra_warnings)
    get_target_property(visibility ${owner} CXX_VISIBILITY_PRESET)
    set_target_properties(${check} PROPERTIES AUTOMOC OFF ZAPRA_NO_UNITY ON)
    if(visibility)
      set_target_properties(${check} PROPERTIES CXX_VISIBILITY_PRESET ${visibility} VISIBILITY_INLINES_HIDDEN ON)
    endif()
  endforeach()
endfunction()
