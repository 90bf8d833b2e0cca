# Installing on a Linux desktop (cmake --install) and the Debian package (cpack -G DEB) of the
# same files.

install(TARGETS kivora kivora-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/Mus2018.dat DESTINATION ${KIVORA_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/kivora-calc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/assets/kivora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME kivora.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kivora-3 developers <kivora-3@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teaching program on the dosimetry of diagnostic X-rays")
set(CPACK_PACKAGE_DESCRIPTION
  "Walks the student, window by window and with worked numbers, from the spectrum of a\
 tungsten-target X-ray tube through energy fluence, air kerma, exposure and absorbed dose to water.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The shared libraries the binaries link (Qt Widgets and Svg among them) come from
# dpkg-shlibdeps. What it cannot see: the X11 platform plugin Qt loads at start, Qt's own
# translations that it loads for the user's language, and the fonts that stand in for the
# Japanese and Latin fonts the windows are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic,\
 fonts-ipafont-mincho, fonts-noto-cjk, fonts-motoya-l-maruberi, fonts-quicksand, fonts-liberation,\
 fonts-dejavu-core")

include(CPack)
