# Project include for FreeType's browser build: its CMake installs no licence, and the page must
# ship one.
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE.TXT" "${CMAKE_CURRENT_SOURCE_DIR}/docs/FTL.TXT"
  DESTINATION share/licenses/freetype)
