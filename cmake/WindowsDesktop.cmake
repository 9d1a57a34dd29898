# The Windows download of the desktop program: quaystone.exe and
# quaystone-cli.exe with the Qt DLLs beside them (LGPL: the user can replace
# them), the plugins they load (platforms, styles), the read-me and the licence
# texts, packed by CPack as quaystone-<version>-win64.zip:
#   cmake --build <build> --target package
# QUAYSTONE_QT_LICENSES names the folder of Qt's licence texts (scripts/windows-qt
# puts them in the Qt prefix's licenses folder).

set(QUAYSTONE_QT_LICENSES "" CACHE PATH "Licence texts of the Qt build that the download ships")

# The program's icon, drawn by the program's own logo code at the sizes the
# shell asks for, written at build time by quaystone-icon.exe under the
# cross-compiling emulator.
if(TARGET quaystone-icon)
  set(quaystone_icon ${CMAKE_BINARY_DIR}/generated/quaystone.ico)
  add_custom_command(OUTPUT ${quaystone_icon}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:quaystone-icon> ${quaystone_icon}
    DEPENDS quaystone-icon
    COMMENT "Drawing the program's icon"
    VERBATIM)
  file(WRITE ${CMAKE_BINARY_DIR}/generated/quaystone_icon.rc "1 ICON \"quaystone.ico\"\n")
  set_source_files_properties(${CMAKE_BINARY_DIR}/generated/quaystone_icon.rc PROPERTIES
    OBJECT_DEPENDS ${quaystone_icon})
  target_sources(quaystone PRIVATE ${CMAKE_BINARY_DIR}/generated/quaystone_icon.rc)
endif()

install(TARGETS quaystone quaystone-cli RUNTIME DESTINATION .)
foreach(qt_module IN ITEMS Core Gui Widgets)
  install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${qt_module} RUNTIME DESTINATION .)
endforeach()
# Qt looks for plugins in the program's folder too.
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin LIBRARY DESTINATION styles)
install(FILES ${QUAYSTONE_README_FILE} DESTINATION .)
if(QUAYSTONE_QT_LICENSES)
  install(DIRECTORY ${QUAYSTONE_QT_LICENSES}/ DESTINATION licenses/Qt)
else()
  message(WARNING "QUAYSTONE_QT_LICENSES is not set: the download leaves out Qt's licence texts")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME quaystone)
set(CPACK_PACKAGE_FILE_NAME
  quaystone-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-win64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
