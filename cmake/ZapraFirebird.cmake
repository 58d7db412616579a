# Firebird client library and the program's private Firebird root.
#
# Embedded Firebird reads its configuration from the folder named by the
# FIREBIRD environment variable. The build lays out such a folder beside the
# executables: our firebird.conf (SuperClassic, so that several processes can
# open one database file) plus links to the system's plugins, character sets
# and messages. Nothing under /etc is touched.

find_path(FIREBIRD_INCLUDE_DIR ibase.h PATH_SUFFIXES firebird REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
find_path(FIREBIRD_SYSTEM_ROOT plugins/libEngine12.so
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0
        /usr/lib/firebird/3.0 /usr/lib64/firebird /opt/firebird
  NO_DEFAULT_PATH REQUIRED)

add_library(Firebird::Client UNKNOWN IMPORTED)
set_target_properties(Firebird::Client PROPERTIES
  IMPORTED_LOCATION "${FIREBIRD_CLIENT_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${FIREBIRD_INCLUDE_DIR}")

set(ZAPRA_FIREBIRD_ROOT "${ZAPRA_BIN_DIR}/firebird")
file(MAKE_DIRECTORY "${ZAPRA_FIREBIRD_ROOT}")
configure_file("${CMAKE_SOURCE_DIR}/assets/firebird/firebird.conf"
               "${ZAPRA_FIREBIRD_ROOT}/firebird.conf" COPYONLY)
if(EXISTS "${FIREBIRD_SYSTEM_ROOT}/plugins.conf")
  configure_file("${FIREBIRD_SYSTEM_ROOT}/plugins.conf"
                 "${ZAPRA_FIREBIRD_ROOT}/plugins.conf" COPYONLY)
endif()
foreach(entry plugins intl lib UDF firebird.msg)
  if(EXISTS "${FIREBIRD_SYSTEM_ROOT}/${entry}" AND NOT EXISTS "${ZAPRA_FIREBIRD_ROOT}/${entry}")
    file(CREATE_LINK "${FIREBIRD_SYSTEM_ROOT}/${entry}" "${ZAPRA_FIREBIRD_ROOT}/${entry}" SYMBOLIC)
  endif()
endforeach()
