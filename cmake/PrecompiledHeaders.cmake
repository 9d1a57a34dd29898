# Precompiled headers: the standard library's, GoogleTest's and Qt's headers
# are parsed once per build instead of once per source file, which is most of
# a small file's compile time. Each set is compiled by one target and reused
# by the others whose flags match (REUSE_FROM). The sources still include what
# they use: a build with QUAYSTONE_PRECOMPILED_HEADERS=OFF (CI's Release build)
# shows a missing #include.
#
# Applied once the whole project is read, so that the folders' CMakeLists.txt
# need no line of their own: every library and program of the tree is sorted
# by what it links.

option(QUAYSTONE_PRECOMPILED_HEADERS "Precompile the standard, GoogleTest and Qt headers" ON)

# The header of each set, in cmake/precompiled.
set(quaystone_pch_dir ${CMAKE_CURRENT_LIST_DIR}/precompiled)
set(QUAYSTONE_PCH_STANDARD ${quaystone_pch_dir}/standard_headers.h)
set(QUAYSTONE_PCH_TEST ${quaystone_pch_dir}/test_headers.h)
set(QUAYSTONE_PCH_QT ${quaystone_pch_dir}/qt_headers.h)
set(QUAYSTONE_PCH_QT_TEST ${quaystone_pch_dir}/qt_test_headers.h)

# GCC before 13 loses the standard headers' own "#pragma GCC diagnostic" lines
# when it precompiles them, and then reports the false array-bounds and
# string-overflow warnings that those lines silence inside std::string. Such
# a target leaves them out; the builds without precompiled headers (the
# Windows build, and this one with QUAYSTONE_PRECOMPILED_HEADERS=OFF) still
# report them.
set(quaystone_pch_lost_pragmas "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(quaystone_pch_lost_pragmas -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

function(quaystone_collect_targets directory out_var)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    quaystone_collect_targets(${subdirectory} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# Sets out_var to standard, test, qt (the window library), qt_test, or ""
# (none: a Qt program of a file or two, which would spend more on its own
# precompiled header than it saves).
function(quaystone_pch_kind target out_var)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(type ${target} TYPE)
  if(NOT links)
    set(links "")
  endif()
  set(uses_gtest OFF)
  set(uses_qt OFF)
  set(uses_ui OFF)
  foreach(link IN LISTS links)
    if(link MATCHES "^GTest::")
      set(uses_gtest ON)
    elseif(link MATCHES "^Qt6::")
      set(uses_qt ON)
    elseif(link STREQUAL "quaystone_ui")
      set(uses_ui ON)
    endif()
  endforeach()
  if(uses_gtest AND (uses_qt OR uses_ui))
    set(kind qt_test)
  elseif(uses_qt AND type STREQUAL "STATIC_LIBRARY")
    set(kind qt)
  elseif(uses_qt OR uses_ui)
    set(kind "")
  elseif(uses_gtest)
    set(kind test)
  else()
    set(kind standard)
  endif()
  set(${out_var} "${kind}" PARENT_SCOPE)
endfunction()

# Not in the Windows build: there the test programs force-include a header
# of their own, and a precompiled header is used only when it comes first.
function(quaystone_precompile_headers)
  if(NOT QUAYSTONE_PRECOMPILED_HEADERS OR WIN32)
    return()
  endif()
  quaystone_collect_targets(${CMAKE_SOURCE_DIR} targets)
  # The first target of a kind compiles its headers; the others reuse them.
  set(owner_standard "")
  set(owner_test "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    quaystone_pch_kind(${target} kind)
    if(kind)
      target_compile_options(${target} PRIVATE ${quaystone_pch_lost_pragmas})
    endif()
    if(kind STREQUAL "standard" OR kind STREQUAL "test")
      if(owner_${kind})
        target_precompile_headers(${target} REUSE_FROM ${owner_${kind}})
      else()
        string(TOUPPER ${kind} upper_kind)
        target_precompile_headers(${target} PRIVATE ${QUAYSTONE_PCH_${upper_kind}})
        set(owner_${kind} ${target})
      endif()
    elseif(kind)
      string(TOUPPER ${kind} upper_kind)
      target_precompile_headers(${target} PRIVATE ${QUAYSTONE_PCH_${upper_kind}})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quaystone_precompile_headers)
