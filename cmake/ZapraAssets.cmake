# Folders that ship beside the programs (the demo catalogue, the database
# update scripts): copied into the build's bin folder whenever a file of
# theirs changes, by a target that builds by default.
function(zapra_ship_folder target source name comment)
  file(GLOB files CONFIGURE_DEPENDS "${source}/*")
  set(stamp "${CMAKE_BINARY_DIR}/${target}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${ZAPRA_BIN_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ZAPRA_BIN_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${source}" "${ZAPRA_BIN_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${source}" ${files}
    COMMENT "${comment}")
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()
