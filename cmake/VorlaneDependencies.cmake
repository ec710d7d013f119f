# Every dependency comes from Debian's packages (scripts/setup.sh installs them);
# the browser build's from their sources, built for WebAssembly.
if(EMSCRIPTEN)
  include(VorlaneWebDependencies)
  return()
endif()
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(RapidJSON QUIET)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_package(tinyxml2 QUIET)
if(NOT TARGET tinyxml2::tinyxml2)
  pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
  add_library(tinyxml2::tinyxml2 ALIAS PkgConfig::TINYXML2)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)

# Chipmunk2D ships neither a CMake nor a pkg-config file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY NAMES chipmunk REQUIRED)

# Optional parts (VL_WITH_<PART>): ON makes a missing part an error, AUTO goes
# on without it, OFF doesn't look. VL_HAVE_<PART> says what the build has.
foreach(part JNI OSMESA TIFF)
  set(VL_HAVE_${part} OFF)
  if(VL_WITH_${part} STREQUAL "ON")
    set(vl_need_${part} REQUIRED)
  else()
    set(vl_need_${part} QUIET)
  endif()
endforeach()

# Particle textures may be embedded as TIFF.
if(NOT VL_WITH_TIFF STREQUAL "OFF")
  find_package(TIFF ${vl_need_TIFF})
  set(VL_HAVE_TIFF ${TIFF_FOUND})
endif()

# Headless OpenGL (software rasterised); windowed GL comes through SDL.
if(NOT VL_WITH_OSMESA STREQUAL "OFF")
  pkg_check_modules(OSMESA ${vl_need_OSMESA} IMPORTED_TARGET osmesa)
  set(VL_HAVE_OSMESA ${OSMESA_FOUND})
endif()

# Debian's JDK: jni.h for the Java bridge, and libjvm plus javac so the tests
# can run the share calls against a real JVM. Debian's default JDK first, so
# another JDK lying around doesn't take its place.
if(NOT VL_WITH_JNI STREQUAL "OFF")
  if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/default-java)
    set(JAVA_HOME /usr/lib/jvm/default-java)
  endif()
  find_package(JNI ${vl_need_JNI} COMPONENTS JVM)
  set(VL_HAVE_JNI ${JNI_FOUND})
  if(VL_HAVE_JNI AND VL_BUILD_TESTS)
    find_package(Java ${vl_need_JNI} COMPONENTS Development)
  endif()
endif()
foreach(part JNI OSMESA TIFF)
  if(VL_HAVE_${part})
    set(VL_HAVE_${part} ON)
  else()
    set(VL_HAVE_${part} OFF)
  endif()
  message(STATUS "Vorlane with ${part}: ${VL_HAVE_${part}}")
endforeach()

if(VL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
