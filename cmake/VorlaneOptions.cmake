# Compiler flags shared by every target of the project. is
# left out: with optimisation gcc 12 reports it inside inlined standard-library
# code where no null pointer exists.
add_library(vl_warnings INTERFACE)
target_compile_options(vl_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
  $<$<BOOL:${VL_WARNINGS_AS_ERRORS}>:-Werror>)

if(VL_SANITIZE)
  add_compile_options(-fsanitize=${VL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizers/ignorelist.txt)
  endif()
  add_link_options(-fsanitize=${VL_SANITIZE})
endif()

# Physics and animation timing must not depend on the build: no fast-math, no
# contraction of a*b+c into fused operations that differ between machines.
add_compile_options(-ffp-contract=off)

# Fuzzing builds instrument every library for coverage; the fuzz targets add
# the libFuzzer driver themselves.
if(VL_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
