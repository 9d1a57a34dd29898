# Embeds the program's resources into quaystone_platform: a generated source
# file in the build folder holds every resource's bytes and the version, and
# src/platform/resources.cpp looks them up. The file is written again whenever
# an input file, the version or the embedding script changes.

set(QUAYSTONE_PROFILE_FILE ${CMAKE_SOURCE_DIR}/resources/Profile.ini
  CACHE FILEPATH "The built-in profile that the program embeds")
set(QUAYSTONE_README_FILE ${CMAKE_SOURCE_DIR}/resources/Readme.txt
  CACHE FILEPATH "The change log that the program embeds")

# Each resource as NAME|TYPE|FILE.
set(quaystone_resources
  "Profile|ini|${QUAYSTONE_PROFILE_FILE}"
  "Readme|TXT|${QUAYSTONE_README_FILE}")

set(quaystone_resource_arguments "")
set(quaystone_resource_files "")
set(quaystone_resource_count 0)
foreach(quaystone_resource IN LISTS quaystone_resources)
  string(REPLACE "|" ";" quaystone_resource_parts "${quaystone_resource}")
  list(GET quaystone_resource_parts 2 quaystone_resource_file)
  if(NOT EXISTS "${quaystone_resource_file}")
    message(WARNING "The resource file ${quaystone_resource_file} does not exist: the build of "
      "quaystone_platform fails until it does.")
  endif()
  list(APPEND quaystone_resource_files "${quaystone_resource_file}")
  list(APPEND quaystone_resource_arguments
    "-DRESOURCE_${quaystone_resource_count}=${quaystone_resource}")
  math(EXPR quaystone_resource_count "${quaystone_resource_count} + 1")
endforeach()

set(quaystone_file_version ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(quaystone_version_part IN ITEMS PATCH TWEAK)
  if("${PROJECT_VERSION_${quaystone_version_part}}" STREQUAL "")
    list(APPEND quaystone_file_version 0)
  else()
    list(APPEND quaystone_file_version ${PROJECT_VERSION_${quaystone_version_part}})
  endif()
endforeach()
list(JOIN quaystone_file_version "." quaystone_file_version)

set(quaystone_embedded_source ${CMAKE_BINARY_DIR}/generated/embedded_resources.cpp)
add_custom_command(
  OUTPUT ${quaystone_embedded_source}
  COMMAND ${CMAKE_COMMAND}
          -DOUTPUT=${quaystone_embedded_source}
          -DRESOURCE_COUNT=${quaystone_resource_count}
          ${quaystone_resource_arguments}
          -DFILE_VERSION=${quaystone_file_version}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${quaystone_resource_files} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding the resources and version ${quaystone_file_version}"
  VERBATIM)
target_sources(quaystone_platform PRIVATE ${quaystone_embedded_source})
