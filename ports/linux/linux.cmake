# Installation rules: executable, data, launcher, desktop entry, icons, AppStream data, manual.
include(GNUInstallDirs)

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

# The menu entry, the AppStream file and the manual pages are templates filled from facts.env.
# Their French texts name the game by its kind: DESCRIPTION less "NAME, " (TAVRIN_KIND).
string(FIND "${TAVRIN_DESCRIPTION}" "${TAVRIN_NAME}, " tavrin_name_at)
if(NOT tavrin_name_at EQUAL 0)
  message(FATAL_ERROR "facts.env: DESCRIPTION does not start with \"${TAVRIN_NAME}, \"")
endif()
string(LENGTH "${TAVRIN_NAME}, " tavrin_name_length)
string(SUBSTRING "${TAVRIN_DESCRIPTION}" ${tavrin_name_length} -1 TAVRIN_KIND)
string(SUBSTRING "${TAVRIN_KIND}" 0 1 tavrin_first)
string(TOUPPER "${tavrin_first}" tavrin_first)
string(SUBSTRING "${TAVRIN_KIND}" 1 -1 tavrin_rest)
set(TAVRIN_KIND_CAPITALISED "${tavrin_first}${tavrin_rest}")

# Their date is that of debian/changelog's newest entry, not the build's: two builds of one
# commit give the same bytes.
set(tavrin_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavrin_changelog})
file(STRINGS ${tavrin_changelog} tavrin_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT tavrin_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in its newest entry's last line: '${tavrin_trailer}'")
endif()
string(FIND "JanFebMarAprMayJunJulAugSepOctNovDec" ${CMAKE_MATCH_2} tavrin_month)
if(tavrin_month LESS 0)
  message(FATAL_ERROR "debian/changelog: no month '${CMAKE_MATCH_2}' in English")
endif()
math(EXPR tavrin_month "${tavrin_month} / 3 + 1")
set(TAVRIN_RELEASE_DATE ${CMAKE_MATCH_3})
foreach(number ${tavrin_month} ${CMAKE_MATCH_1})
  string(REGEX MATCH "[0-9][0-9]$" number "0${number}")
  string(APPEND TAVRIN_RELEASE_DATE -${number})
endforeach()

set(tavrin_generated ${PROJECT_BINARY_DIR}/linux)
configure_file(${PROJECT_SOURCE_DIR}/ports/linux/tavrin.desktop.in
  ${tavrin_generated}/${TAVRIN_APP_ID}.desktop @ONLY)
install(FILES ${tavrin_generated}/${TAVRIN_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/ports/linux/tavrin.metainfo.xml.in
  ${tavrin_generated}/${TAVRIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${tavrin_generated}/${TAVRIN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(page man/tavrin.6 man/fr/tavrin.6)
  configure_file(${PROJECT_SOURCE_DIR}/ports/linux/${page}.in ${tavrin_generated}/${page} @ONLY)
endforeach()
install(FILES ${tavrin_generated}/man/tavrin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${tavrin_generated}/man/fr/tavrin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man6)

# 64x64 is the icon picture itself; the other sizes are made from it (see ports/linux/make-icons.sh).
install(FILES ${PROJECT_SOURCE_DIR}/textures/${TAVRIN_ICON_PICTURE}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME ${TAVRIN_APP_ID}.png)
foreach(size 32 48 128)
  install(FILES ${PROJECT_SOURCE_DIR}/ports/linux/icons/tavrin-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TAVRIN_APP_ID}.png)
endforeach()
