# What `cmake --install` puts in place for the desktop game (make install, make deb): the binary,
# its assets and fonts under share/murkhollow (found from the binary as ../share/murkhollow), the
# desktop entry, icons drawn from the game's own sprite, the AppStream metainfo, the man page and
# the licences.
include(GNUInstallDirs)

set(MURKHOLLOW_APP_ID "org.murkhollow.Murkhollow")
# A Debian package depends on fonts-dejavu-core instead of carrying a second copy of its fonts.
option(MURKHOLLOW_INSTALL_FONTS "Install the DejaVu Sans faces beside the assets" ON)
set(MURKHOLLOW_FONT_FOLDER "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where the DejaVu Sans faces to install are")
set(MURKHOLLOW_ICON_SIZES 16 24 32 48 64 128 256 512)

add_executable(murkhollow_icons tools/icons/MakeIcons.cpp)
target_link_libraries(murkhollow_icons PRIVATE client murkhollow_warnings)
set(ICON_SPRITE ${CMAKE_SOURCE_DIR}/assets/sprites/Cards/Slash.txt)
set(ICON_FOLDER ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ICON_FOLDER}/512x512/apps/${MURKHOLLOW_APP_ID}.png
  COMMAND murkhollow_icons ${ICON_SPRITE} ${ICON_FOLDER} ${MURKHOLLOW_APP_ID} ${MURKHOLLOW_ICON_SIZES}
  DEPENDS murkhollow_icons ${ICON_SPRITE}
  COMMENT "Drawing the desktop icons")
add_custom_target(icons ALL DEPENDS ${ICON_FOLDER}/512x512/apps/${MURKHOLLOW_APP_ID}.png)

set(MURKHOLLOW_DATA ${CMAKE_INSTALL_DATADIR}/murkhollow)
install(TARGETS murkhollow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${MURKHOLLOW_DATA}/assets)
if(MURKHOLLOW_INSTALL_FONTS)
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${MURKHOLLOW_FONT_FOLDER}/${face})
      message(FATAL_ERROR "${MURKHOLLOW_FONT_FOLDER}/${face} is missing (Debian: fonts-dejavu-core), or set MURKHOLLOW_INSTALL_FONTS=OFF")
    endif()
    install(FILES ${MURKHOLLOW_FONT_FOLDER}/${face} DESTINATION ${MURKHOLLOW_DATA}/fonts)
  endforeach()
  install(FILES packaging/DejaVu-LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/${MURKHOLLOW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${MURKHOLLOW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/murkhollow.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${MURKHOLLOW_ICON_SIZES})
  install(FILES ${ICON_FOLDER}/${size}x${size}/apps/${MURKHOLLOW_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
