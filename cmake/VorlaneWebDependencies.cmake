# The browser build's libraries: static WebAssembly archives that web/deps.sh
# builds from Debian's source packages into VL_WEB_DEPS. They take the target
# names of the native build, so the engine links them the same way. Archives
# are named by path: -lSDL2_mixer and the like make emcc fetch its own ports.
set(VL_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly libraries (web/deps.sh)")
if(NOT EXISTS "${VL_WEB_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "No WebAssembly libraries in VL_WEB_DEPS='${VL_WEB_DEPS}': scripts/web.sh builds them")
endif()

find_package(Threads REQUIRED)

function(vl_web_library name)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM ARG_ARCHIVES PREPEND "${VL_WEB_DEPS}/lib/")
  list(TRANSFORM ARG_INCLUDES PREPEND "${VL_WEB_DEPS}/include")
  foreach(archive IN LISTS ARG_ARCHIVES)
    if(NOT EXISTS "${archive}")
      message(FATAL_ERROR "missing ${archive}: rebuild the WebAssembly libraries (scripts/web.sh)")
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_ARCHIVES};${ARG_LINK}")
endfunction()

vl_web_library(ZLIB::ZLIB ARCHIVES libz.a INCLUDES /)
vl_web_library(PNG::PNG ARCHIVES libpng16.a INCLUDES / LINK ZLIB::ZLIB)
vl_web_library(tinyxml2::tinyxml2 ARCHIVES libtinyxml2.a INCLUDES /)
set(CHIPMUNK_INCLUDE_DIR "${VL_WEB_DEPS}/include")
set(CHIPMUNK_LIBRARY "${VL_WEB_DEPS}/lib/libchipmunk.a")
# SDL2's own include folder first: emscripten's sysroot carries SDL 1 headers.
# Its audio needs two of emscripten's JS helpers that emcc adds only for its
# own SDL2 port (named in a file: the shell would expand their '$').
vl_web_library(PkgConfig::SDL2 ARCHIVES libSDL2.a INCLUDES /SDL2 /
  LINK "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/WebSdl2LibraryFuncs.json")
vl_web_library(vl_freetype ARCHIVES libfreetype.a INCLUDES /freetype2)
vl_web_library(PkgConfig::SDL2_MIXER ARCHIVES libSDL2_mixer.a INCLUDES /SDL2 LINK PkgConfig::SDL2)
vl_web_library(PkgConfig::SDL2_TTF ARCHIVES libSDL2_ttf.a INCLUDES /SDL2 LINK PkgConfig::SDL2 vl_freetype)
# MP3 lengths come from dr_mp3 (SDL2_mixer's decoder, installed as a header).
vl_web_library(PkgConfig::MPG123 INCLUDES /)
set(RAPIDJSON_INCLUDE_DIR "${VL_WEB_DEPS}/include")

# The native-only parts.
foreach(part JNI OSMESA TIFF)
  set(VL_HAVE_${part} OFF)
  message(STATUS "Vorlane with ${part}: OFF (browser build)")
endforeach()
