# The installable, offline web app around the site: its pages and scripts
# (app/page), the icons drawn from the content pack's application icon, and
# last the service worker stamped with the digest of every file of the site.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VL_WEB_APP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/app)

file(GLOB VL_WEB_APP_PAGE_FILES CONFIGURE_DEPENDS ${VL_WEB_APP_DIR}/page/*)
set(VL_WEB_APP_OUTPUTS)
foreach(file IN LISTS VL_WEB_APP_PAGE_FILES)
  get_filename_component(name "${file}" NAME)
  add_custom_command(OUTPUT "${VL_WEB_SITE_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${VL_WEB_SITE_DIR}/${name}"
    DEPENDS "${file}" VERBATIM)
  list(APPEND VL_WEB_APP_OUTPUTS "${VL_WEB_SITE_DIR}/${name}")
endforeach()

set(VL_WEB_ICONS icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM VL_WEB_ICONS PREPEND "${VL_WEB_SITE_DIR}/icons/" OUTPUT_VARIABLE VL_WEB_ICON_OUTPUTS)
add_custom_command(OUTPUT ${VL_WEB_ICON_OUTPUTS}
  COMMAND Python3::Interpreter ${VL_WEB_APP_DIR}/make_icons.py
          "${VL_WEB_CONTENT_DIR}/res/common/icon.png" "${VL_WEB_SITE_DIR}/icons"
  DEPENDS ${VL_WEB_APP_DIR}/make_icons.py "${VL_WEB_CONTENT_DIR}/res/common/icon.png"
  COMMENT "Drawing the web app's icons" VERBATIM)

add_custom_target(vorlane_web_app ALL
  COMMAND Python3::Interpreter ${VL_WEB_APP_DIR}/stamp_site.py "${VL_WEB_SITE_DIR}"
  DEPENDS ${VL_WEB_APP_OUTPUTS} ${VL_WEB_ICON_OUTPUTS} ${VL_WEB_APP_DIR}/stamp_site.py ${VL_WEB_APP_DIR}/sw.js.in
  COMMENT "Stamping the service worker with the build" VERBATIM)
add_dependencies(vorlane_web_app vorlane_web_site)
