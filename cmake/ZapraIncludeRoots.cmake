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
  set(published_headers "")
  foreach(entry IN LISTS entries)
    if(entry IN_LIST arg_EXCEPT OR entry STREQUAL "CMakeLists.txt")
      continue()
    endif()
    file(CREATE_LINK "${source}/${entry}" "${root}/${folder}/${entry}" SYMBOLIC)
    if(IS_DIRECTORY "${source}/${entry}")
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src" "${source}/${entry}/*.h")
      list(APPEND published_headers ${headers})
    elseif(entry MATCHES "\\.h$")
      list(APPEND published_headers "${folder}/${entry}")
    endif()
  endforeach()
  _zapra_include_root_scope(${target} scope)
  target_include_directories(${target} ${scope} "${root}")
  _zapra_check_headers_alone(${target} "${folder}" ${published_headers})
endfunction()

option(ZAPRA_HEADER_CHECK "Compile every published header alone" ON)

# Notes the headers of a published folder for zapra_check_headers_alone(); a
# folder published by two targets is noted once.
function(_zapra_check_headers_alone target folder)
  get_target_property(type ${target} TYPE)
  get_property(checked GLOBAL PROPERTY ZAPRA_HEADER_CHECKED_FOLDERS)
  if(NOT ZAPRA_HEADER_CHECK OR NOT ARGN OR type STREQUAL "INTERFACE_LIBRARY" OR folder IN_LIST checked)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ZAPRA_HEADER_CHECKED_FOLDERS "${folder}")
  foreach(header IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY ZAPRA_HEADERS_TO_CHECK "${target}|${header}")
  endforeach()
endfunction()

# zapra_check_headers_alone(): after every folder is read. Compiles each
# published header alone, in a source of its own that includes nothing else,
# without the precompiled header and outside unity batches: a header that
# forgets an include of its own fails here instead of compiling by luck
# wherever an earlier include brought it along. A header is compiled with the
# libraries of the target that lists it among its sources (the one whose
# users include it), else with those of the target that publishes it.
function(zapra_check_headers_alone)
  get_property(entries GLOBAL PROPERTY ZAPRA_HEADERS_TO_CHECK)
  if(NOT entries)
    return()
  endif()
  _zapra_targets_below("${CMAKE_SOURCE_DIR}/src" targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    if(NOT sources)
      continue()
    endif()
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.h$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
      string(MAKE_C_IDENTIFIER "${path}" id)
      if(NOT DEFINED owner_${id})
        set(owner_${id} ${target})
      endif()
    endforeach()
  endforeach()

  set(owners "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 publisher)
    list(GET parts 1 header)
    string(MAKE_C_IDENTIFIER "${CMAKE_SOURCE_DIR}/src/${header}" id)
    set(owner ${publisher})
    if(DEFINED owner_${id})
      set(owner ${owner_${id}})
    endif()
    string(MAKE_C_IDENTIFIER "${header}" file_id)
    set(source "${CMAKE_BINARY_DIR}/header-check/${owner}/${file_id}.cpp")
    set(content "#include \"${header}\"\n")
    set(old "")
    if(EXISTS "${source}")
      file(READ "${source}" old)
    endif()
    if(NOT old STREQUAL content)
      file(WRITE "${source}" "${content}")
    endif()
    if(NOT owner IN_LIST owners)
      list(APPEND owners ${owner})
      set(sources_of_${owner} "")
    endif()
    list(APPEND sources_of_${owner} "${source}")
  endforeach()

  foreach(owner IN LISTS owners)
    add_library(${owner}_headers_alone OBJECT ${sources_of_${owner}})
    target_link_libraries(${owner}_headers_alone PRIVATE ${owner} zapra_warnings)
    set_target_properties(${owner}_headers_alone PROPERTIES
      AUTOMOC OFF AUTOUIC OFF AUTORCC OFF ZAPRA_NO_UNITY ON ZAPRA_NO_PCH ON)
  endforeach()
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
