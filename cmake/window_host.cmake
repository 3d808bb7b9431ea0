# The window host (QUORVEX_HOST=window) and the speaker heard through the
# sound card: both through SDL2 (Debian/Ubuntu package libsdl2-dev). The
# window draws with the PC's code page 437 font, as the screen pictures do.
# Without SDL2 the build has neither, and says so here. The build needs
# only SDL's headers: programs load the library when they open a window or
# the sound card (platform/host/sdl_library.h), so they link nothing of it
# and run without it in the terminal and headless.
set(QUORVEX_WINDOW_MISSING)
if(QUORVEX_I386)
  list(APPEND QUORVEX_WINDOW_MISSING "an i386 SDL2 (the i386 build leaves them out)")
else()
  find_package(SDL2 QUIET CONFIG)
  if(NOT SDL2_FOUND OR NOT TARGET SDL2::SDL2)
    list(APPEND QUORVEX_WINDOW_MISSING "SDL2 (package libsdl2-dev)")
  endif()
endif()
if(QUORVEX_WINDOW_MISSING)
  set(QUORVEX_WINDOW OFF)
  list(JOIN QUORVEX_WINDOW_MISSING ", " missing)
  message(STATUS "Window host and speaker sound: off, missing ${missing}")
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SDL=0)
else()
  set(QUORVEX_WINDOW ON)
  message(STATUS "Window host and speaker sound: on, SDL2 ${SDL2_VERSION}")
  target_compile_definitions(quorvex_pc PRIVATE QUORVEX_HAVE_SDL=1)
  target_include_directories(quorvex_pc PRIVATE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(quorvex_pc PUBLIC ${CMAKE_DL_LIBS})
endif()
