# Screen pictures (QUORVEX_SCREEN_PNG, the script step `png`): libpng writes
# them; the glyphs are the PC's own 8 x 16 code page 437 font, kept in the
# tree (platform/host/cp437_font_8x16.cpp), so pictures need only libpng.
if(QUORVEX_I386)
  # Debian's multilib has no i386 libpng: the i386 build has no pictures.
  set(QUORVEX_SCREEN_PNG OFF)
  message(STATUS "Screen pictures: off, there is no i386 libpng (the i386 build leaves pictures out)")
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SCREEN_PNG=0)
  return()
endif()
find_package(PNG QUIET)
if(PNG_FOUND)
  set(QUORVEX_SCREEN_PNG ON)
  message(STATUS "Screen pictures: on")
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SCREEN_PNG=1)
  # Only libpng's header: programs load the library when they write a
  # picture (platform/host/png_library.h), so they link nothing of it.
  target_include_directories(quorvex_pc PRIVATE $<TARGET_PROPERTY:PNG::PNG,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(quorvex_pc PUBLIC ${CMAKE_DL_LIBS})
else()
  set(QUORVEX_SCREEN_PNG OFF)
  message(STATUS "Screen pictures: off, libpng is missing (package libpng-dev)")
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SCREEN_PNG=0)
endif()

# The font source is written again from the console fonts of console-setup
# (Debian/Ubuntu package console-setup-linux) only on request:
# `cmake --build build --target cp437_font_source`. No single console font
# holds all 256 PC glyphs; the Greek VGA font holds all but six, which the
# Unicode VGA font and the Cyrillic VGA font supply.
set(QUORVEX_CONSOLE_FONTS)
foreach(font FullGreek-VGA16 Uni2-VGA16 CyrSlav-VGA16)
  find_file(QUORVEX_FONT_${font} NAMES ${font}.psf.gz ${font}.psf
    PATHS /usr/share/consolefonts /usr/share/kbd/consolefonts NO_DEFAULT_PATH)
  if(QUORVEX_FONT_${font})
    list(APPEND QUORVEX_CONSOLE_FONTS ${QUORVEX_FONT_${font}})
  endif()
endforeach()
find_package(ZLIB QUIET)
if(ZLIB_FOUND AND QUORVEX_CONSOLE_FONTS MATCHES "CyrSlav" AND QUORVEX_CONSOLE_FONTS MATCHES "Uni2"
   AND QUORVEX_CONSOLE_FONTS MATCHES "FullGreek")
  add_executable(psf_cp437_font EXCLUDE_FROM_ALL tools/psf_cp437_font.cpp platform/host/cp437.cpp
    platform/host/cp437_font_8x16.cpp)
  target_include_directories(psf_cp437_font PRIVATE platform/host)
  target_link_libraries(psf_cp437_font PRIVATE ZLIB::ZLIB)
  add_custom_target(cp437_font_source
    COMMAND psf_cp437_font ${PROJECT_SOURCE_DIR}/platform/host/cp437_font_8x16.cpp ${QUORVEX_CONSOLE_FONTS}
    COMMAND psf_cp437_font ${PROJECT_SOURCE_DIR}/platform/host/cp437_font_8x8.cpp
      /usr/share/consolefonts/FullGreek-VGA8.psf.gz /usr/share/consolefonts/Uni2-VGA8.psf.gz
      /usr/share/consolefonts/CyrSlav-VGA8.psf.gz
    COMMAND psf_cp437_font ${PROJECT_SOURCE_DIR}/platform/host/cp437_font_8x14.cpp
      /usr/share/consolefonts/FullGreek-VGA14.psf.gz /usr/share/consolefonts/Uni2-VGA14.psf.gz
      /usr/share/consolefonts/CyrSlav-VGA14.psf.gz
    DEPENDS psf_cp437_font
    COMMENT "Code page 437 font source from the console fonts"
    VERBATIM)
endif()
