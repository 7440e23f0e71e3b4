# The Debian package tavo_<version>_amd64.deb (./package.sh): the program, its backup tool and
# the shop copy tool in /usr/bin, a desktop entry with the program's logo as icon, and an
# autostart entry a shop can switch on for the till user. The data stays in each user's own
# folder (~/.local/share/tavo): an installed program never writes beside itself.
add_executable(tavo_icon tools/icon.cpp)
target_compile_options(tavo_icon PRIVATE ${TAVO_WARNINGS})
target_link_libraries(tavo_icon PRIVATE tavo_core)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tavo.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:tavo_icon>
          ${CMAKE_BINARY_DIR}/tavo.png 256
  DEPENDS tavo_icon)
add_custom_target(tavo_icon_png DEPENDS ${CMAKE_BINARY_DIR}/tavo.png)

install(TARGETS tavo tavo_yedek tavo_tasi RUNTIME DESTINATION bin)
install(FILES packaging/tavo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/tavo.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES packaging/tavo-kiosk.desktop DESTINATION share/tavo)

# The package is made from the programs above alone; ./package.sh builds them first.
set(CMAKE_SKIP_PACKAGE_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VENDOR "Tavo Vuzod")
set(CPACK_PACKAGE_CONTACT "Tavo Vuzod <destek@tavovuzod.com.tr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Touch-screen point of sale for Turkish shops and markets")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link, found by dpkg-shlibdeps with their versions; then what they
# load at run time: the SQL drivers, the screen's platform plugins, Qt's Turkish texts and the
# fonts the receipts and screens are laid out in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, fonts-liberation2")
include(CPack)
