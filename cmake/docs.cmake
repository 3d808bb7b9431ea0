# The API reference (Doxygen): `cmake --build build --target docs` writes it
# to build/docs/html; `docs_check` makes it with every warning an error (an
# undocumented public declaration is one), as CI runs it. `cmake --install`
# puts it under share/doc/quorvex when it has been built (or builds it there
# and then when Doxygen is found), and the manual pages under share/man.
find_package(Doxygen QUIET)
# The installed headers (lib/, platform/pc.h, the hosts ...) and the pages.
set(QUORVEX_DOCS_SOURCES)
foreach(header ${QUORVEX_PUBLIC_HEADERS})
  list(APPEND QUORVEX_DOCS_SOURCES ${PROJECT_SOURCE_DIR}/${header})
endforeach()
list(APPEND QUORVEX_DOCS_SOURCES
  ${PROJECT_SOURCE_DIR}/platform/README.md
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/docs/groups.dox)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/porting.md)
  list(APPEND QUORVEX_DOCS_SOURCES ${PROJECT_SOURCE_DIR}/docs/porting.md)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/kit/include)
  list(APPEND QUORVEX_DOCS_SOURCES ${PROJECT_SOURCE_DIR}/kit/include ${PROJECT_SOURCE_DIR}/docs/group_dos.dox)
endif()

if(DOXYGEN_FOUND)
  set(docs_dir ${PROJECT_BINARY_DIR}/docs)
  # The settings table of the README, also a page of its own.
  add_custom_command(OUTPUT ${docs_dir}/settings.md
    COMMAND ${CMAKE_COMMAND} -E make_directory ${docs_dir}
    COMMAND awk "/^## Settings/ { print \"# Settings of the PC {#settings}\"; on = 1; next } /^## / { on = 0 } on"
            ${PROJECT_SOURCE_DIR}/README.md > ${docs_dir}/settings.md
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md VERBATIM)
  foreach(kind docs docs_check)
    set(QUORVEX_DOCS_OUT ${docs_dir})
    if(kind STREQUAL "docs_check")
      set(QUORVEX_DOCS_OUT ${docs_dir}/check)
      set(QUORVEX_DOCS_WARN_AS_ERROR FAIL_ON_WARNINGS)
      set(QUORVEX_DOCS_WARN_LOGFILE "")  # on the console, where CI shows them
    else()
      set(QUORVEX_DOCS_WARN_AS_ERROR NO)
      set(QUORVEX_DOCS_WARN_LOGFILE ${docs_dir}/warnings.txt)
    endif()
    set(input ${QUORVEX_DOCS_SOURCES} ${docs_dir}/settings.md)
    list(JOIN input " " QUORVEX_DOCS_INPUT)
    configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${docs_dir}/Doxyfile.${kind} @ONLY)
    add_custom_target(${kind}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUORVEX_DOCS_OUT}/html
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEX_DOCS_OUT}
      COMMAND ${DOXYGEN_EXECUTABLE} ${docs_dir}/Doxyfile.${kind}
      DEPENDS ${docs_dir}/settings.md
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      COMMENT "API reference (${kind}) from the header contracts"
      VERBATIM)
  endforeach()
  # Installed when built; `cmake --install` builds it first if it is not there.
  install(CODE "
    if(NOT EXISTS \"${docs_dir}/html/index.html\")
      execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${PROJECT_BINARY_DIR}\" --target docs
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"building the API reference failed\")
      endif()
    endif()")
  install(DIRECTORY ${docs_dir}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/html)
else()
  message(STATUS "API reference: off, Doxygen is missing (package doxygen)")
  add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E echo "docs: Doxygen is missing (package doxygen)"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
# The manual pages (docs/man), laid out in build/man as installed, with a
# link for every other name a page's NAME line lists, so that `man
# win_open` finds quorvex-window(3).
file(GLOB QUORVEX_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.[0-9])
set(man_dir ${PROJECT_BINARY_DIR}/man)
file(REMOVE_RECURSE ${man_dir})
foreach(page ${QUORVEX_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  get_filename_component(base ${page} NAME_WE)
  string(REGEX MATCH "[0-9]$" section ${name})
  configure_file(${page} ${man_dir}/man${section}/${name} COPYONLY)
  file(READ ${page} text)
  string(REGEX MATCH "\\.SH NAME\n([^\n]*)" line "${text}")
  string(REGEX REPLACE " \\\\- .*" "" names "${CMAKE_MATCH_1}")
  string(REPLACE "\\-" "-" names "${names}")
  string(REPLACE ", " ";" names "${names}")
  foreach(other ${names})
    if(NOT other STREQUAL base)
      file(CREATE_LINK ${name} ${man_dir}/man${section}/${other}.${section} SYMBOLIC)
    endif()
  endforeach()
endforeach()
install(DIRECTORY ${man_dir}/ DESTINATION ${CMAKE_INSTALL_MANDIR})
