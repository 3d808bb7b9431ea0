# Screen pictures (QUORVEX_SCREEN_PNG, the script step `png`): libpng writes
# them, and the glyphs come from the Linux console fonts of console-setup
# (Debian/Ubuntu package console-setup-linux), converted at build time into
# an 8 x 16 code page 437 font. No single console font holds all 256 PC
# glyphs; the Greek VGA font holds all but six, which the Unicode VGA font
# and the Cyrillic VGA font supply.
set(QUORVEX_CONSOLE_FONT_NAMES FullGreek-VGA16 Uni2-VGA16 CyrSlav-VGA16)
set(QUORVEX_CONSOLE_FONTS)
set(QUORVEX_SCREEN_PNG_MISSING)
foreach(font ${QUORVEX_CONSOLE_FONT_NAMES})
  find_file(QUORVEX_FONT_${font} NAMES ${font}.psf.gz ${font}.psf
    PATHS /usr/share/consolefonts /usr/share/kbd/consolefonts NO_DEFAULT_PATH)
  if(QUORVEX_FONT_${font})
    list(APPEND QUORVEX_CONSOLE_FONTS ${QUORVEX_FONT_${font}})
  else()
    list(APPEND QUORVEX_SCREEN_PNG_MISSING "console font ${font}.psf.gz (package console-setup-linux)")
  endif()
endforeach()
find_package(PNG QUIET)
find_package(ZLIB QUIET)
if(NOT PNG_FOUND)
  list(APPEND QUORVEX_SCREEN_PNG_MISSING "libpng (package libpng-dev)")
endif()
if(NOT ZLIB_FOUND)
  list(APPEND QUORVEX_SCREEN_PNG_MISSING "zlib (package zlib1g-dev)")
endif()

if(QUORVEX_I386)
  # Debian's multilib has no i386 libpng: the i386 build has no pictures.
  set(QUORVEX_SCREEN_PNG_MISSING "an i386 libpng (the i386 build leaves pictures out)")
endif()
if(QUORVEX_SCREEN_PNG_MISSING)
  set(QUORVEX_SCREEN_PNG OFF)
  list(JOIN QUORVEX_SCREEN_PNG_MISSING ", " missing)
  message(STATUS "Screen pictures: off, missing ${missing}")
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SCREEN_PNG=0)
else()
  set(QUORVEX_SCREEN_PNG ON)
  message(STATUS "Screen pictures: on, glyphs from ${QUORVEX_CONSOLE_FONTS}")
  add_executable(psf_cp437_font tools/psf_cp437_font.cpp platform/host/cp437.cpp)
  target_include_directories(psf_cp437_font PRIVATE platform/host)
  target_link_libraries(psf_cp437_font PRIVATE ZLIB::ZLIB)
  set(font_source ${CMAKE_CURRENT_BINARY_DIR}/generated/cp437_font_8x16.cpp)
  add_custom_command(OUTPUT ${font_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND psf_cp437_font ${font_source} ${QUORVEX_CONSOLE_FONTS}
    DEPENDS psf_cp437_font ${QUORVEX_CONSOLE_FONTS}
    COMMENT "Code page 437 font from the console fonts")
  target_sources(quorvex_pc PRIVATE ${font_source})
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SCREEN_PNG=1)
  target_link_libraries(quorvex_pc PUBLIC PNG::PNG)
endif()
