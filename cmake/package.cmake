# `uninstall` removes what `cmake --install` put down, and `cpack -G DEB`
# makes a Debian package of the same files (headers, both libraries, the
# CMake and pkg-config files, the reference and the manual page).

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake
  COMMENT "Removing the files listed in install_manifest.txt"
  VERBATIM)

set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VENDOR "QUORVEX")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION} (releases 2.10 and 1.00)")
set(CPACK_PACKAGE_CONTACT "QUORVEX developers <quorvex@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME libquorvex-dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE_DEFAULT amd64)
# Static libraries: what they link against has to be there to build with them.
set(depends)
if(QUORVEX_SCREEN_PNG)
  list(APPEND depends "libpng-dev")
endif()
if(QUORVEX_WINDOW)
  list(APPEND depends "libsdl2-dev")
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_GENERATOR DEB)
include(CPack)
