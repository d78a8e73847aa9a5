# Installation rules: executable, data, launcher, desktop entry, icons, AppStream data, manual.
include(GNUInstallDirs)

set(TAVRIN_APP_ID io.github.brindlecot.Tavrin)
# Distributions move the game's own files (Debian: share/games/tavrin, lib/games/tavrin, with
# CMAKE_INSTALL_BINDIR=games); everything else follows GNUInstallDirs. STRING, not PATH, so
# that a relative value given with -D stays relative to the prefix.
set(TAVRIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tavrin CACHE STRING
  "Where textures/ and fonts/ go, relative to the prefix")
set(TAVRIN_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/tavrin CACHE STRING
  "Where the program itself goes (the command in bindir is a launcher), relative to the prefix")
# The screenshots that software centres show are docs/*.png, published from the repository.
set(TAVRIN_SCREENSHOT_URL_BASE https://brindlecot.github.io/tavrin/docs)

# The game finds textures/ and fonts/ in its working directory, so the real binary stays off
# PATH and bin/tavrin is a launcher that starts it from the data directory.
install(TARGETS tavrin RUNTIME DESTINATION ${TAVRIN_INSTALL_PROGRAMDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/textures ${PROJECT_SOURCE_DIR}/fonts
  DESTINATION ${TAVRIN_INSTALL_DATADIR})

# Relative paths from bindir, so that a prefix moved after installation keeps working.
foreach(dir DATADIR PROGRAMDIR)
  if(IS_ABSOLUTE "${TAVRIN_INSTALL_${dir}}")
    set(tavrin_full_${dir} ${TAVRIN_INSTALL_${dir}})
  else()
    set(tavrin_full_${dir} ${CMAKE_INSTALL_PREFIX}/${TAVRIN_INSTALL_${dir}})
  endif()
endforeach()
file(RELATIVE_PATH TAVRIN_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${tavrin_full_DATADIR})
file(RELATIVE_PATH TAVRIN_BIN_TO_LIBEXEC ${CMAKE_INSTALL_FULL_BINDIR} ${tavrin_full_PROGRAMDIR})
configure_file(${PROJECT_SOURCE_DIR}/ports/linux/tavrin.in ${PROJECT_BINARY_DIR}/tavrin-launcher.sh @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/tavrin-launcher.sh
  DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tavrin)

install(FILES ${PROJECT_SOURCE_DIR}/ports/linux/${TAVRIN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/ports/linux/${TAVRIN_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${TAVRIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TAVRIN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/ports/linux/man/tavrin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/ports/linux/man/fr/tavrin.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man6)

# 64x64 is picture 5 itself; the other sizes are made from it (see ports/linux/make-icons.sh).
install(FILES ${PROJECT_SOURCE_DIR}/textures/5.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME ${TAVRIN_APP_ID}.png)
foreach(size 32 48 128)
  install(FILES ${PROJECT_SOURCE_DIR}/ports/linux/icons/tavrin-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TAVRIN_APP_ID}.png)
endforeach()
