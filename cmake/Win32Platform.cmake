# The Windows build of the platform layer: the system libraries that
# src/platform/win32 calls, and the resources (profile, change log, version,
# manifest) as real resources of every program that links the platform layer.

enable_language(RC)

target_link_libraries(quaystone_platform PUBLIC advapi32 shell32 ole32 uuid user32 version uxtheme gdi32)

# On Windows the resources are found with FindResourceW in the executable,
# not in the embedded table that src/platform/resources.cpp searches.
get_target_property(quaystone_platform_sources quaystone_platform SOURCES)
list(FILTER quaystone_platform_sources EXCLUDE REGEX "/src/platform/resources\\.cpp$")
set_property(TARGET quaystone_platform PROPERTY SOURCES ${quaystone_platform_sources})

set(quaystone_rc_version ${quaystone_file_version})
string(REPLACE "." "," QUAYSTONE_RC_VERSION_COMMAS "${quaystone_rc_version}")
set(QUAYSTONE_RC_VERSION_DOTS "${quaystone_rc_version}")
set(QUAYSTONE_RC_PROFILE "${QUAYSTONE_PROFILE_FILE}")
set(QUAYSTONE_RC_README "${QUAYSTONE_README_FILE}")
set(QUAYSTONE_RC_MANIFEST "${CMAKE_BINARY_DIR}/generated/quaystone.manifest")
configure_file(${CMAKE_SOURCE_DIR}/resources/win32/quaystone.manifest ${QUAYSTONE_RC_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/win32/quaystone.rc.in
  ${CMAKE_BINARY_DIR}/generated/quaystone.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/quaystone.rc PROPERTIES
  OBJECT_DEPENDS "${QUAYSTONE_PROFILE_FILE};${QUAYSTONE_README_FILE};${QUAYSTONE_RC_MANIFEST}")
# An interface source: compiled into each executable that links the layer, as
# a resource object in a static library would never be pulled into a program.
target_sources(quaystone_platform INTERFACE ${CMAKE_BINARY_DIR}/generated/quaystone.rc)

# Tests and the benchmark set variables with setenv, which the Windows C
# run-time lacks; their targets are made later (tests/, bench/), so this is
# settled once the whole project is read.
function(quaystone_windows_posix_environment)
  foreach(target IN ITEMS quaystone_test_support quaystone-bench)
    if(TARGET ${target})
      target_compile_options(${target} PUBLIC
        -include ${CMAKE_SOURCE_DIR}/tests/support/win32/posix_environment.h)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quaystone_windows_posix_environment)

# Tests of the Windows services against the system itself.
function(quaystone_windows_platform_tests)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/win32/*_test.cpp)
  if(NOT test_sources OR NOT TARGET quaystone_test_support)
    return()
  endif()
  find_package(GTest REQUIRED)
  add_executable(win32_platform_tests ${test_sources})
  target_link_libraries(win32_platform_tests PRIVATE quaystone_platform quaystone_test_support
    quaystone_warnings GTest::gtest_main)
  target_compile_definitions(win32_platform_tests PRIVATE
    QUAYSTONE_TEST_HELPERS_DIR="${CMAKE_BINARY_DIR}/tests/helpers"
    QUAYSTONE_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}/tests"
    QUAYSTONE_PROJECT_VERSION="${PROJECT_VERSION}")
  set_target_properties(win32_platform_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(TARGET child_echo)
    add_dependencies(win32_platform_tests child_echo)
  endif()
  include(GoogleTest)
  gtest_discover_tests(win32_platform_tests DISCOVERY_TIMEOUT 120)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quaystone_windows_platform_tests)
