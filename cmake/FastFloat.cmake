# fast_float (Debian's libfast-float-dev, header-only) as the target kivora_fast_float.
#
# The headers are copied into the build tree and the target points there, never at /usr/include:
# on an emscripten compile that folder would put glibc's headers before the toolchain's own.
if(TARGET kivora_fast_float)
  return()
endif()
find_path(KIVORA_FAST_FLOAT_DIR fast_float/fast_float.h
  PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT KIVORA_FAST_FLOAT_DIR)
  message(FATAL_ERROR "fast_float/fast_float.h not found: install libfast-float-dev")
endif()
set(_kivora_fast_float_copy ${CMAKE_BINARY_DIR}/fast_float-include)
file(COPY ${KIVORA_FAST_FLOAT_DIR}/fast_float DESTINATION ${_kivora_fast_float_copy})
add_library(kivora_fast_float INTERFACE)
target_include_directories(kivora_fast_float SYSTEM INTERFACE ${_kivora_fast_float_copy})
