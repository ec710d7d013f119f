# What `cmake --install` puts where, in two components:
#   dev   the two static libraries, their public headers, the CMake package
#         (find_package(Vorlane CONFIG)) and a pkg-config file per library;
#   game  the desktop game: bin/vorlane, the content pack it finds beside it
#         (share/vorlane/res), a desktop entry, icon, AppStream data and a man page.
# `cpack -G DEB` in the build folder makes one Debian package of each.
include(CMakePackageConfigHelpers)

set(VL_INSTALL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vorlane)
set(VL_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/vorlane)

# --- dev ---------------------------------------------------------------------
install(TARGETS vorlane_engine vorlane_game EXPORT VorlaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(DIRECTORY engine/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlane COMPONENT dev)
install(DIRECTORY game/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorlane/game COMPONENT dev
  FILES_MATCHING PATTERN "*.h")
install(EXPORT VorlaneTargets NAMESPACE vorlane:: DESTINATION ${VL_INSTALL_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/VorlaneConfig.cmake.in ${PROJECT_BINARY_DIR}/VorlaneConfig.cmake
  INSTALL_DESTINATION ${VL_INSTALL_CMAKE_DIR} PATH_VARS VL_INSTALL_CONTENT_DIR)
# Before 1.0 a new minor version may change the API.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VorlaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VorlaneConfig.cmake ${PROJECT_BINARY_DIR}/VorlaneConfigVersion.cmake
  DESTINATION ${VL_INSTALL_CMAKE_DIR} COMPONENT dev)

# pkg-config: the libraries are static, so their dependencies are listed as
# Requires and Libs (not .private), and a plain `pkg-config --libs` links.
set(VL_PC_ENGINE_REQUIRES "sdl2 SDL2_mixer SDL2_ttf libmpg123 libpng zlib tinyxml2")
if(VL_HAVE_OSMESA)
  string(APPEND VL_PC_ENGINE_REQUIRES " osmesa")
endif()
if(VL_HAVE_TIFF)
  string(APPEND VL_PC_ENGINE_REQUIRES " libtiff-4")
endif()
get_filename_component(VL_CHIPMUNK_LIBDIR ${CHIPMUNK_LIBRARY} DIRECTORY)
set(VL_PC_ENGINE_LIBS "-L${VL_CHIPMUNK_LIBDIR} -lchipmunk -lm -pthread")
# The files find their prefix from where they lie, so a copy of the tree works.
file(RELATIVE_PATH VL_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" VL_PC_TO_PREFIX "${VL_PC_TO_PREFIX}")
foreach(pc vorlane-engine vorlane-game)
  configure_file(cmake/pkg-config/${pc}.pc.in ${PROJECT_BINARY_DIR}/pkg-config/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkg-config/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()

# --- game --------------------------------------------------------------------
if(TARGET vorlane AND TARGET vl_content)
  install(TARGETS vorlane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${VL_CONTENT_DIR}/res DESTINATION ${VL_INSTALL_CONTENT_DIR} COMPONENT game)
  add_subdirectory(packaging)
endif()

# --- Debian packages ---------------------------------------------------------
set(CPACK_PACKAGE_NAME vorlane)
set(CPACK_PACKAGE_VENDOR "Vorlane")
set(CPACK_PACKAGE_CONTACT "Vorlane developers <vorlane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game for young children: spot the difference, connect the dots, sort shapes")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vorlane)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The labels' fonts are opened by path (engine/CMakeLists.txt), and SDL loads
# the window's OpenGL library at run time: neither shows in the binary's links.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback, libgl1")
set(CPACK_COMPONENT_GAME_DESCRIPTION "Vorlane is a puzzle game for children of three to six: spot the figure that differs, connect the dots that are alike with one line, and sort falling shapes into bottles by colour or shape. Played stage by stage, with animated characters, stars and a result screen.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME vorlane-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# What a program linking the static libraries needs to build.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "libsdl2-dev, libsdl2-mixer-dev, libsdl2-ttf-dev, libmpg123-dev, libpng-dev, zlib1g-dev, libtinyxml2-dev, libchipmunk-dev, rapidjson-dev")
if(VL_HAVE_OSMESA)
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", libosmesa6-dev")
endif()
if(VL_HAVE_TIFF)
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", libtiff-dev")
endif()
set(CPACK_COMPONENT_DEV_DESCRIPTION "The engine layer and the game of Vorlane as static C++20 libraries, with headers, a CMake package (find_package(Vorlane CONFIG)) and pkg-config files (vorlane-engine, vorlane-game).")
include(CPack)
