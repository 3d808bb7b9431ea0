# quorvex-cc, the compiler driver of the DOS porting kit (tools/quorvex_cc/),
# in two builds from the same source: the installed one finds the kit from
# its own place (bin/../include, bin/../lib), and quorvex-cc-build, for the
# tests, uses this build tree's headers and libraries.
# The kit's link options (QUORVEX_KIT_LINK_OPTIONS, CMakeLists.txt) come first.
set(QUORVEX_DRIVER_LIBS "${QUORVEX_KIT_LINK_LINE} -lquorvex_dos -lquorvex")
if(QUORVEX_SCREEN_PNG)
  string(APPEND QUORVEX_DRIVER_LIBS " -ldl")  # libpng is loaded for the first picture
endif()
if(QUORVEX_WINDOW)
  string(APPEND QUORVEX_DRIVER_LIBS " -ldl")  # SDL2 is loaded when a window opens
endif()
string(APPEND QUORVEX_DRIVER_LIBS " ${QUORVEX_CXX_RUNTIME_LINE} -lm -pthread")
# The i386 libraries never have pictures (Debian's multilib has no libpng).
set(QUORVEX_DRIVER_I386_LIBS "${QUORVEX_KIT_LINK_LINE} -lquorvex_dos -lquorvex ${QUORVEX_CXX_RUNTIME_LINE} -lm -pthread")
set(QUORVEX_I386_BUILD_DIR "" CACHE PATH
  "An i386 build tree (-DQUORVEX_I386=ON) whose libraries quorvex-cc-build -m32 links")
# lib32, as Debian's biarch packages have it on amd64.
set(QUORVEX_I386_LIBDIR lib32 CACHE STRING "Where the i386 libraries are installed, beside the x86-64 ones")

# The sanitizer builds' libraries need the sanitizer runtimes to link.
set(QUORVEX_DRIVER_LINK_FLAGS "")
if(QUORVEX_SANITIZE)
  set(QUORVEX_DRIVER_LINK_FLAGS "-fsanitize=address,undefined")
elseif(QUORVEX_TSAN)
  set(QUORVEX_DRIVER_LINK_FLAGS "-fsanitize=thread")
endif()

set(build_includes ${PROJECT_SOURCE_DIR}/kit/include ${PROJECT_BINARY_DIR}/include ${PROJECT_SOURCE_DIR}/lib
  ${QUORVEX_PC_INCLUDE_DIRS})
foreach(dir ${QUORVEX_LIB_DIRS})
  list(APPEND build_includes ${PROJECT_SOURCE_DIR}/lib/${dir})
endforeach()
list(JOIN build_includes ":" build_includes)

# The driver's stages in a library of their own (the tests and the fuzz
# target take them too); main.cpp holds what the build configures.
add_library(quorvex_cc_stages STATIC
  tools/quorvex_cc/options.cpp
  tools/quorvex_cc/personalities.cpp
  tools/quorvex_cc/prj_file.cpp
  tools/quorvex_cc/dos_text.cpp
  tools/quorvex_cc/tokens.cpp
  tools/quorvex_cc/structure.cpp
  tools/quorvex_cc/edits.cpp
  tools/quorvex_cc/includes.cpp
  tools/quorvex_cc/source_copy.cpp
  tools/quorvex_cc/dialect.cpp
  tools/quorvex_cc/output_guard.cpp
  tools/quorvex_cc/temp_dir.cpp
  tools/quorvex_cc/gcc_run.cpp
  tools/inline_asm.cpp
  tools/asm8086.cpp
  tools/interrupt_frames.cpp)
target_include_directories(quorvex_cc_stages PUBLIC ${PROJECT_SOURCE_DIR}/tools/quorvex_cc ${PROJECT_SOURCE_DIR}/tools)
set(QUORVEX_DRIVER_SOURCES ${PROJECT_SOURCE_DIR}/tools/quorvex_cc/main.cpp)
add_executable(quorvex-cc-build ${QUORVEX_DRIVER_SOURCES})
target_link_libraries(quorvex-cc-build PRIVATE quorvex_cc_stages)
target_compile_definitions(quorvex-cc-build PRIVATE
  QCC_INCLUDE_DIRS="${build_includes}"
  QCC_LINK_FLAGS="${QUORVEX_DRIVER_LINK_FLAGS}")
if(QUORVEX_I386)
  # This tree's kit is the i386 one: the driver builds for it alone.
  target_compile_definitions(quorvex-cc-build PRIVATE QCC_ALWAYS_M32
    QCC_I386_LIB_DIR="${PROJECT_BINARY_DIR}" QCC_I386_LIBS="${QUORVEX_DRIVER_I386_LIBS}")
else()
  target_compile_definitions(quorvex-cc-build PRIVATE
    QCC_LIB_DIR="${PROJECT_BINARY_DIR}" QCC_LIBS="${QUORVEX_DRIVER_LIBS}")
  set(i386_tree "${QUORVEX_I386_BUILD_DIR}")
  if(QUORVEX_I386_KIT)
    set(i386_tree "${i386_dir}")
  endif()
  if(i386_tree)
    target_compile_definitions(quorvex-cc-build PRIVATE
      QCC_I386_LIB_DIR="${i386_tree}" QCC_I386_LIBS="${QUORVEX_DRIVER_I386_LIBS}")
  endif()
endif()
add_dependencies(quorvex-cc-build quorvex_dos quorvex)
if(QUORVEX_I386_KIT)
  add_dependencies(quorvex-cc-build quorvex_i386)
  install(FILES ${i386_libs} DESTINATION ${QUORVEX_I386_LIBDIR} COMPONENT i386)
endif()

if(NOT QUORVEX_I386)
  add_executable(quorvex-cc ${QUORVEX_DRIVER_SOURCES})
  target_link_libraries(quorvex-cc PRIVATE quorvex_cc_stages)
  target_compile_definitions(quorvex-cc PRIVATE
    QCC_INCLUDE_DIRS="${CMAKE_INSTALL_INCLUDEDIR}/quorvex/dos:${CMAKE_INSTALL_INCLUDEDIR}/quorvex:${CMAKE_INSTALL_INCLUDEDIR}"
    QCC_LINK_FLAGS=""
    QCC_LIB_DIR="${CMAKE_INSTALL_LIBDIR}" QCC_LIBS="${QUORVEX_DRIVER_LIBS}"
    QCC_I386_LIB_DIR="${QUORVEX_I386_LIBDIR}" QCC_I386_LIBS="${QUORVEX_DRIVER_I386_LIBS}")
  install(TARGETS quorvex-cc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The driver as the DOS compilers (tcc, bcc, cl): links to it in a folder a
# project's makefile puts first on PATH, dos-bin/ in the build tree and
# <prefix>/libexec/quorvex/dos-bin/ installed. The driver finds the kit
# from its own file, so the links may stand anywhere.
set(QUORVEX_DOS_COMPILERS tcc bcc cl)
foreach(name ${QUORVEX_DOS_COMPILERS})
  add_custom_command(TARGET quorvex-cc-build POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dos-bin
    COMMAND ${CMAKE_COMMAND} -E create_symlink ../quorvex-cc-build ${PROJECT_BINARY_DIR}/dos-bin/${name}
    VERBATIM)
endforeach()
if(NOT QUORVEX_I386)
  install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/quorvex/dos-bin\")
    file(MAKE_DIRECTORY \"\${dir}\")
    foreach(name ${QUORVEX_DOS_COMPILERS})
      file(CREATE_LINK ../../../${CMAKE_INSTALL_BINDIR}/quorvex-cc \"\${dir}/\${name}\" SYMBOLIC)
    endforeach()")
endif()
