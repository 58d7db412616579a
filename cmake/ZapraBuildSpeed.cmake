# Build cost that stays small as the code grows.
#
# `zapra_speed_up_targets()` runs once, at the end of the top-level
# CMakeLists.txt, over every target the project defines (also those added
# later): nobody has to remember it when adding a library, a test executable
# or a benchmark. For each target with sources of its own it
#   - picks a precompiled header by what the target links (plain C++, QtCore,
#     QtSql, QtGui, QtWidgets, GoogleTest/GMock, Google Benchmark) and
#     reuses one precompiled header per such kind and target type, built once
#     by a small owner target (zapra_pch_<kind>), so a new target of a known
#     kind costs no header compile at all; tests and benchmarks only: the
#     program's targets, in big unity batches, build faster without;
#   - turns on a unity build (a few sources compiled as one), so the headers
#     left outside the precompiled one and the inline code they bring are
#     compiled once per batch instead of once per file;
#   - turns AUTOMOC off where nothing of Qt is linked, and where none of the
#     target's sources and their headers holds anything for moc (no moc run
#     and no empty moc compilation unit, which costs a compile with the
#     precompiled header all the same).
# Per target opt-outs: set_target_properties(t PROPERTIES ZAPRA_NO_PCH ON) or
# ZAPRA_NO_UNITY ON. For a single file: SKIP_PRECOMPILE_HEADERS and
# SKIP_UNITY_BUILD_INCLUSION source properties.
#
# Besides, for the whole build: debug information in split DWARF files and
# mold (else lld) as linker when installed, each with an option to turn off.

option(ZAPRA_PCH "Precompiled headers for our targets" ON)
option(ZAPRA_UNITY_BUILD "Unity builds for our targets" ON)
set(ZAPRA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of test and benchmark targets")
set(ZAPRA_PROGRAM_UNITY_BATCH_SIZE 32 CACHE STRING
    "Sources per unity batch of the program's targets (all that link neither GoogleTest nor Google Benchmark)")
# Clang reads from a precompiled header only the declarations a compile
# uses, GCC maps all of it into every compile: with Clang the program's
# headers pay (its first build 12 % less CPU with them), with GCC they cost
# more than they save (12 % more).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_zapra_program_pch_default ON)
else()
  set(_zapra_program_pch_default OFF)
endif()
option(ZAPRA_PROGRAM_PCH
  "Precompiled headers also for the program's targets (all that link neither GoogleTest nor Google Benchmark)"
  ${_zapra_program_pch_default})
option(ZAPRA_MOC_WHERE_NEEDED "AUTOMOC only for targets whose sources hold something for moc" ON)
option(ZAPRA_LEAN_MOC
  "moc without the compiler's own include folders, and each target's moc run without waiting for the libraries it links" ON)
option(ZAPRA_SPLIT_DWARF "Debug information in .dwo files beside the objects" ON)
set(ZAPRA_LINKER "auto" CACHE STRING "Linker: auto (mold, lld, else the default), mold, lld or default")

# The standard library headers our code includes nearly everywhere.
set(ZAPRA_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <optional> <stdexcept> <string>
  <string_view> <utility> <vector>)
set(ZAPRA_PCH_QT_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QHash> <QList> <QLocale> <QObject> <QString> <QStringList> <QTemporaryDir>
  <QTextStream> <QVariant> <QVariantList>)
set(ZAPRA_PCH_QT_SQL <QSqlDatabase> <QSqlError> <QSqlField> <QSqlQuery> <QSqlRecord>)
set(ZAPRA_PCH_QT_GUI <QColor> <QFont> <QImage> <QKeyEvent> <QPainter> <QPixmap>)
set(ZAPRA_PCH_QT_WIDGETS
  <QApplication> <QComboBox> <QDialog> <QGroupBox> <QLabel> <QLineEdit>
  <QListWidget> <QPushButton> <QWidget>)
set(ZAPRA_PCH_GTEST <gtest/gtest.h>)
set(ZAPRA_PCH_GMOCK <gmock/gmock.h>)
set(ZAPRA_PCH_BENCHMARK <benchmark/benchmark.h>)

# The header sets in the order they are included, with the imported target
# whose presence in the link closure selects each.
# QtTest stays out: its headers test QT_TESTCASE_BUILDDIR, which differs from
# target to target and would make a shared header unusable.
set(ZAPRA_PCH_PARTS QT_CORE QT_SQL QT_GUI QT_WIDGETS GTEST GMOCK BENCHMARK)
set(ZAPRA_PCH_SELECT_QT_CORE Qt6::Core)
set(ZAPRA_PCH_SELECT_QT_SQL Qt6::Sql)
set(ZAPRA_PCH_SELECT_QT_GUI Qt6::Gui)
set(ZAPRA_PCH_SELECT_QT_WIDGETS Qt6::Widgets)
set(ZAPRA_PCH_SELECT_GTEST GTest::gtest)
set(ZAPRA_PCH_SELECT_GMOCK GTest::gmock)
set(ZAPRA_PCH_SELECT_BENCHMARK benchmark::benchmark)

# --- whole-build settings -------------------------------------------------

if(ZAPRA_SPLIT_DWARF AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
endif()

if(ZAPRA_LINKER STREQUAL "auto")
  find_program(ZAPRA_MOLD mold)
  find_program(ZAPRA_LLD ld.lld)
  if(ZAPRA_MOLD)
    set(ZAPRA_LINKER_USED mold)
  elseif(ZAPRA_LLD)
    set(ZAPRA_LINKER_USED lld)
  endif()
elseif(NOT ZAPRA_LINKER STREQUAL "default")
  set(ZAPRA_LINKER_USED "${ZAPRA_LINKER}")
endif()
if(ZAPRA_LINKER_USED)
  add_link_options(-fuse-ld=${ZAPRA_LINKER_USED})
  message(STATUS "Linking with ${ZAPRA_LINKER_USED}")
  # The compiler puts the static initializers in .text.startup (and cold code
  # in .text.unlikely); GNU ld's default script gathers each kind in one
  # place, mold and lld scatter them over the program's text unless asked.
  # Gathered, the initializers that run before main touch 24 KB of code
  # instead of some twenty pages spread over 4.6 MB, each a page fault at
  # every start.
  add_link_options(LINKER:-z,keep-text-section-prefix)
endif()

# --- the pass over all targets --------------------------------------------

# The moc AUTOMOC runs (cmake/ZapraMoc.sh.in): the real one, called without
# the compiler's implicit include folders. Empty when there is no such moc.
function(_zapra_lean_moc out)
  set(${out} "" PARENT_SCOPE)
  if(NOT ZAPRA_LEAN_MOC OR NOT TARGET Qt6::moc OR CMAKE_HOST_WIN32)
    return()
  endif()
  get_target_property(ZAPRA_MOC_REAL Qt6::moc LOCATION)
  if(NOT ZAPRA_MOC_REAL)
    return()
  endif()
  set(patterns "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND patterns "\"-I${dir}\"")
  endforeach()
  if(NOT patterns)
    return()
  endif()
  list(JOIN patterns " | " ZAPRA_MOC_DROPPED_PATTERNS)
  set(wrapper "${CMAKE_BINARY_DIR}/zapra_moc/moc")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/ZapraMoc.sh.in" "${wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${out} "${wrapper}" PARENT_SCOPE)
endfunction()

# Every target defined in `dir` and the folders below it.
function(_zapra_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zapra_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Names of all targets `target` links, directly or through others.
function(_zapra_link_closure target out)
  set(seen "")
  set(queue "${target}")
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      list(APPEND queue "${aliased}")
      continue()
    endif()
    set(links "")
    if(item STREQUAL target)
      get_target_property(direct "${item}" LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface "${item}" INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "\\$<")
        list(APPEND queue "${link}")
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The precompiled header every target of one kind shares, made by an owner
# target of its own that compiles a nearly empty source with the same flags
# as the users. `code` is pic (libraries, and every target on Qt, which asks
# for -fPIC) or pie (other executables): an object library owns the first,
# an executable the second.
function(_zapra_pch_owner kind code hidden parts out)
  set(owner "zapra_pch_${kind}_${code}")
  if(hidden)
    string(APPEND owner "_hidden")
  endif()
  if(NOT TARGET ${owner})
    set(source "${CMAKE_BINARY_DIR}/zapra_pch/owner.cpp")
    if(NOT EXISTS "${source}")
      file(WRITE "${source}" "// Owner of a shared precompiled header.\nint main() { return 0; }\n")
    endif()
    if(code STREQUAL "pie")
      add_executable(${owner} "${source}")
    else()
      add_library(${owner} OBJECT "${source}")
    endif()
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    if(hidden)
      set_target_properties(${owner} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
    set(headers ${ZAPRA_PCH_STD})
    foreach(part IN LISTS parts)
      target_link_libraries(${owner} PRIVATE ${ZAPRA_PCH_SELECT_${part}})
      list(APPEND headers ${ZAPRA_PCH_${part}})
    endforeach()
    target_link_libraries(${owner} PRIVATE zapra_warnings)
    list(TRANSFORM headers REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  set(${out} ${owner} PARENT_SCOPE)
endfunction()

# Whether moc has anything to do for `target`: one of its sources, or a
# header beside a source with the same name (what AUTOMOC scans), holds a
# macro moc reads or includes a moc output. Generated sources (in the build
# folder: resources) hold none; a source that cannot be read keeps AUTOMOC.
function(_zapra_needs_moc target sources out)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files "")
  foreach(src IN LISTS sources)
    if(src MATCHES "\\$<")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
    if(generated)
      continue()
    endif()
    list(APPEND files "${path}")
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      string(REGEX REPLACE "\\.[^.]+$" "" base "${path}")
      foreach(header "${base}.h" "${base}.hpp" "${base}.hh" "${base}.hxx" "${base}_p.h")
        if(EXISTS "${header}")
          list(APPEND files "${header}")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    if(NOT EXISTS "${file}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    file(STRINGS "${file}" hits LIMIT_COUNT 1
         REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|Q_INTERFACES|[.]moc\"|moc_[A-Za-z0-9_]+[.]cpp")
    if(hits)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(zapra_speed_up_targets)
  _zapra_targets_below("${CMAKE_SOURCE_DIR}" all_targets)
  _zapra_lean_moc(lean_moc)

  # First pass: unity builds, AUTOMOC, and the kind of precompiled header
  # each target would use, with the number of compile steps per kind.
  set(pch_targets "")
  set(kinds "")
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^zapra_pch_")
      continue()
    endif()
    # Only targets that compile C++ sources of their own, and no C.
    get_target_property(sources ${target} SOURCES)
    set(cxx_sources ${sources})
    list(FILTER cxx_sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(NOT cxx_sources OR c_sources)
      continue()
    endif()

    _zapra_link_closure(${target} closure)
    set(parts "")
    foreach(part IN LISTS ZAPRA_PCH_PARTS)
      if(ZAPRA_PCH_SELECT_${part} IN_LIST closure)
        list(APPEND parts ${part})
      endif()
    endforeach()

    if(NOT "QT_CORE" IN_LIST parts)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    else()
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc AND ZAPRA_MOC_WHERE_NEEDED)
        _zapra_needs_moc(${target} "${sources}" needs_moc)
        if(NOT needs_moc)
          set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        endif()
      endif()
    endif()

    # Generated sources (Qt resources) are left as they are.
    if(target MATCHES "_resources_[0-9]+$")
      continue()
    endif()

    list(LENGTH cxx_sources steps)
    get_target_property(no_unity ${target} ZAPRA_NO_UNITY)
    # The program's libraries are what a first `make run` compiles: bigger
    # batches there. Each batch compiles the inline and template code its
    # files share once: two batches of 8 of zapra_data took 44 s of CPU, the
    # same files in one batch 37 s; four batches of 8, 64 s, as one batch of
    # 32, 37 s. Tests and benchmarks keep small batches: a test edited is
    # compiled again with its batch.
    if("GTEST" IN_LIST parts OR "BENCHMARK" IN_LIST parts)
      set(batch ${ZAPRA_UNITY_BATCH_SIZE})
    else()
      set(batch ${ZAPRA_PROGRAM_UNITY_BATCH_SIZE})
    endif()
    if(ZAPRA_UNITY_BUILD AND NOT no_unity AND steps GREATER 1)
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${batch})
      # A unity batch #includes its sources, and GCC warns about a class with
      # a base in an anonymous namespace (a test fixture's TEST_F) whenever the
      # class sits in an included file: true of every file of a batch, never
      # of the same file compiled alone. The warning says nothing there.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
      math(EXPR steps "(${steps} + ${batch} - 1) / ${batch}")
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      math(EXPR steps "${steps} + 1") # the moc compilation unit
      if(lean_moc)
        # moc reads the target's own headers and Qt's, which all exist at
        # configure time (no header of ours is generated by a build step):
        # its run need not wait until every library the target links is
        # built, as AUTOGEN_ORIGIN_DEPENDS would have it. With that wait,
        # each Qt library's moc run and then all its compiles queued behind
        # its whole link closure, and the first build ran on one core for
        # long stretches.
        set_target_properties(${target} PROPERTIES
          AUTOMOC_EXECUTABLE "${lean_moc}" AUTOGEN_ORIGIN_DEPENDS OFF)
      endif()
    endif()

    get_target_property(no_pch ${target} ZAPRA_NO_PCH)
    get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
    if(NOT ZAPRA_PCH OR no_pch OR own_pch)
      continue()
    endif()
    # With GCC: the program's targets are compiled in batches of up to 32
    # sources, so a batch parses its headers once anyway; making a header of
    # each kind (10-15 s of CPU, plus its owner) and loading its 170-220 MB
    # into every compile (page faults: system time) cost more than that
    # parse. Without them GCC's first build took 12 % less CPU (user +
    # system, 959 -> 842 s). Clang's default keeps them (above).
    if(NOT ZAPRA_PROGRAM_PCH AND NOT ("GTEST" IN_LIST parts OR "BENCHMARK" IN_LIST parts))
      continue()
    endif()
    if(parts)
      string(JOIN "_" kind ${parts})
      string(TOLOWER "${kind}" kind)
    else()
      set(kind "std")
    endif()
    if(type STREQUAL "EXECUTABLE" AND NOT "QT_CORE" IN_LIST parts)
      set(code pie)
    else()
      set(code pic)
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    set(hidden OFF)
    if(visibility STREQUAL "hidden")
      set(hidden ON)
    endif()
    set(key "${kind}|${code}|${hidden}")
    string(MAKE_C_IDENTIFIER "${key}" key_id)
    if(NOT key IN_LIST kinds)
      list(APPEND kinds "${key}")
      set(steps_${key_id} 0)
    endif()
    math(EXPR steps_${key_id} "${steps_${key_id}} + ${steps}")
    list(APPEND pch_targets ${target})
    set(key_of_${target} "${key}")
    set(parts_of_${target} "${parts}")
  endforeach()

  # Second pass: one shared precompiled header per kind that at least two
  # compile steps use (for one step it would cost more than it saves).
  foreach(target IN LISTS pch_targets)
    set(key "${key_of_${target}}")
    string(MAKE_C_IDENTIFIER "${key}" key_id)
    if(steps_${key_id} LESS 2)
      continue()
    endif()
    string(REPLACE "|" ";" key_parts "${key}")
    list(GET key_parts 0 kind)
    list(GET key_parts 1 code)
    list(GET key_parts 2 hidden)
    _zapra_pch_owner(${kind} ${code} ${hidden} "${parts_of_${target}}" owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    # The sources include their classes' moc outputs (tools/moc_includes.py),
    # so AUTOMOC's own unit is empty: loading the precompiled header would be
    # all its compile costs.
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(automoc)
      if(NOT autogen_dir)
        get_target_property(binary_dir ${target} BINARY_DIR)
        set(autogen_dir "${binary_dir}/${target}_autogen")
      endif()
      set_source_files_properties("${autogen_dir}/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
