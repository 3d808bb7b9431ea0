# The i386 kit beside the x86-64 one, so that `quorvex-cc -m32` works after
# the first build and after an install: where the compilers can build for
# i386 (gcc-multilib, g++-multilib), the same sources are built a second
# time with -DQUORVEX_I386=ON in build/i386 (libraries only), quorvex-cc-build
# links them and the install puts them in lib32 beside the others.
# QUORVEX_WITH_I386=OFF leaves them out; sanitizer and fuzz trees never
# build them (their libraries need their own runtimes).
option(QUORVEX_WITH_I386 "Build the i386 kit too where the compilers can (quorvex-cc -m32)" ON)
set(QUORVEX_I386_KIT OFF)
if(QUORVEX_WITH_I386 AND NOT QUORVEX_I386 AND NOT QUORVEX_SANITIZE AND NOT QUORVEX_TSAN AND NOT QUORVEX_FUZZ
   AND NOT QUORVEX_I386_BUILD_DIR)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -m32)
  set(CMAKE_REQUIRED_LINK_OPTIONS -m32)
  check_cxx_source_compiles("#include <string>\nint main() { return std::string(\"x\").size() != 1; }"
    QUORVEX_CAN_M32)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(QUORVEX_CAN_M32)
    set(QUORVEX_I386_KIT ON)
  else()
    message(STATUS "i386 kit (quorvex-cc -m32): off, the compilers cannot build for i386 "
      "(packages gcc-multilib and g++-multilib)")
  endif()
endif()

if(QUORVEX_I386_KIT)
  include(ExternalProject)
  set(i386_dir ${PROJECT_BINARY_DIR}/i386)
  set(i386_libs ${i386_dir}/libquorvex.a ${i386_dir}/libquorvex100.a ${i386_dir}/libquorvex_dos.a)
  ExternalProject_Add(quorvex_i386
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${i386_dir}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DQUORVEX_I386=ON -DQUORVEX_BUILD_TESTS=OFF -DQUORVEX_WITH_I386=OFF
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${i386_dir} --target quorvex quorvex100 quorvex_dos
    BUILD_BYPRODUCTS ${i386_libs}
    INSTALL_COMMAND ""
    # The sources are this tree's: the sub-build looks at them every time.
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  message(STATUS "i386 kit (quorvex-cc -m32): on, built in ${i386_dir}")
endif()
