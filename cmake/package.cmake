# `uninstall` removes what `cmake --install` put down, and `cpack -G DEB`
# makes a Debian package of the same files (headers, both libraries, the
# CMake and pkg-config files, the reference, the manual pages and the
# examples), as a distribution takes it: copyright and changelog in
# /usr/share/doc/libquorvex-dev, manual pages and changelog compressed, the
# static libraries without debug information, a maintainer (the project's
# own unless one is given).

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake
  COMMENT "Removing the files listed in install_manifest.txt"
  VERBATIM)

# The package's maintainer, "Name <address>": from the variables the
# Debian tools read (DEBFULLNAME and DEBEMAIL, or NAME and EMAIL) where they
# are set, otherwise the project's own maintainers; cpack refuses to make a
# package whose maintainer was set to nothing.
set(maintainer "QUORVEX Maintainers <maintainers@quorvex.example.org>")
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
elseif(DEFINED ENV{EMAIL} AND NOT "$ENV{EMAIL}" STREQUAL "")
  set(maintainer "$ENV{NAME} <$ENV{EMAIL}>")
endif()
string(STRIP "${maintainer}" maintainer)
set(QUORVEX_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\" (default: DEBFULLNAME <DEBEMAIL>, else the project's maintainers)")

set(QUORVEX_PACKAGE_NAME libquorvex-dev)
set(QUORVEX_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QUORVEX_PACKAGE_NAME})

# Copyright: the project's own notice, then the font's licence (its glyphs
# are compiled into the libraries).
file(READ ${PROJECT_SOURCE_DIR}/docs/copyright quorvex_copyright)
file(READ ${PROJECT_SOURCE_DIR}/platform/host/cp437_font_8x16.LICENSE font_licence)
file(WRITE ${PROJECT_BINARY_DIR}/package-docs/copyright "${quorvex_copyright}\n${font_licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/docs/copyright ${PROJECT_SOURCE_DIR}/platform/host/cp437_font_8x16.LICENSE)
# The changelog, in Debian's form; its entries are signed by the maintainer.
set(QUORVEX_CHANGELOG_SIGNATURE "${QUORVEX_PACKAGE_MAINTAINER}")
if(QUORVEX_CHANGELOG_SIGNATURE STREQUAL "")
  set(QUORVEX_CHANGELOG_SIGNATURE "QUORVEX developers <(maintainer not set)>")
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/changelog.in ${PROJECT_BINARY_DIR}/package-docs/changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package-docs/copyright ${PROJECT_BINARY_DIR}/package-docs/changelog
  DESTINATION ${QUORVEX_PACKAGE_DOCDIR})

# The examples, with a Makefile that builds them against the installed
# library (pkg-config).
install(FILES ${PROJECT_SOURCE_DIR}/examples/installed.mk DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples RENAME Makefile)
install(FILES ${PROJECT_SOURCE_DIR}/examples/forms/forms.cpp DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/forms)
install(FILES ${PROJECT_SOURCE_DIR}/examples/menus/menus.cpp DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/menus)
file(GLOB dos_examples ${PROJECT_SOURCE_DIR}/examples/dos/*.c)
install(FILES ${dos_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/dos)

set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VENDOR "QUORVEX")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode user interface library for DOS programs on Linux")
set(CPACK_PACKAGE_DESCRIPTION "QUORVEX gives programs written for DOS PCs framed, shadowed windows
drawn straight into text video memory, keyboard input with a field
editor, menu bars with pull-downs and selection lists driven by keys and
mouse, line printing with printer dialogs, date, time and tones. The
library runs on its own small emulated PC (memory, BIOS, DOS and mouse
driver services) and shows it in a terminal, or runs it headless for
tests.
.
This package holds the static libraries of releases 2.10 and 1.00, their
C and C++ headers, the DOS porting kit (dos.h, conio.h, bios.h, mem.h,
alloc.h), CMake and pkg-config files, manual pages, the API reference and
example programs.")
set(CPACK_PACKAGE_CONTACT "${QUORVEX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME ${QUORVEX_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE_DEFAULT amd64)
# Static libraries: what they link against has to be there to build with
# them; the driver runs the C and C++ compilers. The driver's own shared
# libraries come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gcc, g++")
if(QUORVEX_SCREEN_PNG)
  # Programs load libpng when they write a picture.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpng16-16")
endif()
if(QUORVEX_WINDOW)
  # Programs load SDL2 when they open a window or the sound card.
  if(CPACK_DEBIAN_PACKAGE_RECOMMENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libsdl2-2.0-0")
  else()
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
  endif()
endif()
# The i386 libraries (quorvex-cc -m32) are a package of their own beside
# it, as Debian's biarch packages (lib32z1-dev) are: lib32quorvex-dev,
# with its copyright and changelog, needing the compilers' multilib.
if(QUORVEX_I386_KIT)
  set(QUORVEX_I386_PACKAGE_NAME lib32quorvex-dev)
  install(FILES ${PROJECT_BINARY_DIR}/package-docs/copyright ${PROJECT_BINARY_DIR}/package-docs/changelog
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QUORVEX_I386_PACKAGE_NAME} COMPONENT i386)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL dev i386)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${QUORVEX_PACKAGE_NAME})
  set(CPACK_DEBIAN_DEV_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS ${QUORVEX_I386_PACKAGE_NAME})
  # (The synopsis is the summary; these are the long descriptions.)
  set(CPACK_DEBIAN_DEV_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
  set(CPACK_DEBIAN_I386_PACKAGE_NAME ${QUORVEX_I386_PACKAGE_NAME})
  set(CPACK_DEBIAN_I386_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_I386_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_I386_PACKAGE_DEPENDS
    "${QUORVEX_PACKAGE_NAME} (= ${PROJECT_VERSION}), gcc-multilib, g++-multilib")
  set(CPACK_DEBIAN_I386_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_I386_DESCRIPTION "The i386 static libraries of QUORVEX's releases 2.10 and 1.00 and of its
DOS porting kit, with which quorvex-cc -m32 builds a program of the time
for i386: int, long and pointers of 32 bits, as K&R code assumed.")
endif()
# Before the files are packed: the maintainer checked, debug information
# stripped from the libraries, manual pages and changelog compressed.
set(QUORVEX_STRIP "${CMAKE_STRIP}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_prepare.cmake.in ${PROJECT_BINARY_DIR}/package_prepare.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/package_prepare.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
