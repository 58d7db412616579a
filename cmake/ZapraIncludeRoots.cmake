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
  endforeach()
  _zapra_include_root_scope(${target} scope)
  target_include_directories(${target} ${scope} "${root}")
endfunction()
