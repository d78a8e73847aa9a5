# Installation rules: executable, data, launcher, desktop entry, icons, AppStream data.
include(GNUInstallDirs)

set(TAVRIN_APP_ID io.github.brindlecot.Tavrin)
set(tavrin_data_dir ${CMAKE_INSTALL_DATADIR}/tavrin)
set(tavrin_libexec_dir ${CMAKE_INSTALL_LIBEXECDIR}/tavrin)

# The game finds textures/ and fonts/ in its working directory, so the real binary stays off
# PATH and bin/tavrin is a launcher that starts it from the data directory.
install(TARGETS tavrin RUNTIME DESTINATION ${tavrin_libexec_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/textures ${PROJECT_SOURCE_DIR}/fonts
  DESTINATION ${tavrin_data_dir})

# Relative paths from bindir, so that a prefix moved after installation keeps working.
file(RELATIVE_PATH TAVRIN_BIN_TO_DATA
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tavrin)
file(RELATIVE_PATH TAVRIN_BIN_TO_LIBEXEC
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tavrin)
configure_file(${PROJECT_SOURCE_DIR}/data/tavrin.in ${PROJECT_BINARY_DIR}/tavrin-launcher.sh @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/tavrin-launcher.sh
  DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tavrin)

install(FILES ${PROJECT_SOURCE_DIR}/data/${TAVRIN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${TAVRIN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# 64x64 is picture 5 itself; the other sizes are made from it (see data/README-install.md).
install(FILES ${PROJECT_SOURCE_DIR}/textures/5.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME ${TAVRIN_APP_ID}.png)
foreach(size 32 48 128)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tavrin-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TAVRIN_APP_ID}.png)
endforeach()
