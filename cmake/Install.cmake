# `cmake --install` lays the game out as a Linux desktop game, and `cpack` makes a .deb of it:
#   bin/velmorin, share/velmorin/ (the data folder), share/applications/ (desktop entry),
#   share/icons/hicolor/scalable/apps/ (icon), share/metainfo/ (AppStream), share/doc/velmorin/.
set(VELMORIN_APP_ID org.velmorin.Velmorin)
set(velmorin_dist ${CMAKE_CURRENT_SOURCE_DIR}/dist)

install(TARGETS velmorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${velmorin_data_install_dir})
install(FILES ${velmorin_dist}/${VELMORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${velmorin_dist}/${VELMORIN_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${velmorin_dist}/${VELMORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmorin)
set(CPACK_PACKAGE_VENDOR "Velmorin developers")
set(CPACK_PACKAGE_CONTACT "Velmorin developers" CACHE STRING "Maintainer field of the .deb")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D vehicle-mission game: car transport, parking, taxi and offroad")
set(CPACK_PACKAGE_DESCRIPTION "Drive the police car through town, clear short scenes on foot and bring the car up the ramp of a car-carrier truck before the clock runs out.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmorin)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface text is set in Lato and League Spartan (DejaVu Sans where they are missing), read
# from the system's font folder. SDL2_mixer is loaded at run time (after the first frame), so the
# library scan does not see it: named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-lato, fonts-league-spartan, libsdl2-mixer-2.0-0")
include(CPack)
