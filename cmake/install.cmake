# Where the game's files go. The executable finds its data relative to itself
# (src/platform/render/data_dir.hpp): in share/antmeadow/ beside its bin/
# folder once installed, in its own folder in a build tree. So the installed
# game can be moved anywhere, and the package is this same install under /usr.
include(GNUInstallDirs)

set(ANTMEADOW_DATA_DIR ${CMAKE_INSTALL_DATADIR}/antmeadow)
# The data folder as seen from the executable's folder ("../share/antmeadow").
file(RELATIVE_PATH data_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ANTMEADOW_DATA_DIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/render/data_dir.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ANTMEADOW_DATA_FROM_BIN="${data_from_bin}")

# The pictures beside the build's executable, copied (not linked) so that
# files made from them in the build stay out of the source tree.
file(GLOB ANTMEADOW_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.svg)
set(built_assets)
foreach(svg IN LISTS ANTMEADOW_SVGS)
  get_filename_component(name ${svg} NAME)
  set(out ${CMAKE_BINARY_DIR}/assets/${name})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${svg} ${out}
    DEPENDS ${svg} VERBATIM)
  list(APPEND built_assets ${out})
endforeach()

# The icon as a 256 px picture for menus that take no SVG, and the man page
# with the version it documents.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_png ${CMAKE_BINARY_DIR}/data/antmeadow.png)
add_custom_command(OUTPUT ${icon_png}
  COMMAND ${RSVG_CONVERT} --width 256 --height 256 --output ${icon_png}
    ${CMAKE_SOURCE_DIR}/data/antmeadow.svg
  DEPENDS ${CMAKE_SOURCE_DIR}/data/antmeadow.svg VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/data/antmeadow.6.in ${CMAKE_BINARY_DIR}/data/antmeadow.6 @ONLY)

add_custom_target(antmeadow_data ALL DEPENDS ${built_assets} ${icon_png})
add_dependencies(antmeadow antmeadow_data)

install(TARGETS antmeadow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ANTMEADOW_SVGS} DESTINATION ${ANTMEADOW_DATA_DIR}/assets)
install(FILES ${CMAKE_SOURCE_DIR}/data/antmeadow.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/antmeadow.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/antmeadow.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_BINARY_DIR}/data/antmeadow.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${CMAKE_SOURCE_DIR}/data/changelog
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (scripts/package.sh): the install above under /usr, its
# library dependencies read off the executable by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME antmeadow)
set(CPACK_PACKAGE_VENDOR "The antmeadow developers")
set(CPACK_PACKAGE_CONTACT "The antmeadow developers <developers@antmeadow.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ant colony strategy game in a meadow seen from above")
set(CPACK_PACKAGE_DESCRIPTION "\
Order scouts, workers, defenders and hunters for food: scouts lift the cover
off the unexplored meadow, workers carry food home, defenders meet the raids
of bees, bedbugs, spiders and hostile ants, and hunters march on the bee
hives. Made for touch screens, just as good with a mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://antmeadow.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)  # opened by file, not linked
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_docs.cmake)
include(CPack)
