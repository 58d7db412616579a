# Language modules ship beside the program, stamped with the version of the
# build: the program lists only modules made for its own version.
file(GLOB ZAPRA_LANGUAGE_MODULE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/lang/*.in")
set(ZAPRA_MODULE_FILE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${ZAPRA_BUILD_NUMBER}")
set(ZAPRA_MODULE_PRODUCT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
foreach(source ${ZAPRA_LANGUAGE_MODULE_SOURCES})
  get_filename_component(module "${source}" NAME_WLE)
  configure_file("${source}" "${ZAPRA_BIN_DIR}/${module}" @ONLY)
endforeach()
