# Windows: a GUI program (no console window; SDL2main supplies WinMain) with its icon and version
# as resources, and the layout of the zip that players unzip: everything in one folder, the
# program started from there finds textures/ and fonts/ beside it.
enable_language(RC)

set_target_properties(tavrin PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME Tavrin)
configure_file(${PROJECT_SOURCE_DIR}/ports/windows/tavrin.rc.in ${PROJECT_BINARY_DIR}/tavrin.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/ports/windows/tavrin.manifest.in ${PROJECT_BINARY_DIR}/tavrin.manifest
  @ONLY)
target_sources(tavrin PRIVATE ${PROJECT_BINARY_DIR}/tavrin.rc)
# windres reads these itself: CMake would not rebuild the resources when they change.
set_source_files_properties(${PROJECT_BINARY_DIR}/tavrin.rc PROPERTIES OBJECT_DEPENDS
  "${PROJECT_BINARY_DIR}/tavrin.manifest;${PROJECT_SOURCE_DIR}/ports/windows/tavrin.ico")

install(TARGETS tavrin RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE:SDL2_image::SDL2_image>
  $<TARGET_FILE:SDL2_ttf::SDL2_ttf> DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/textures ${PROJECT_SOURCE_DIR}/fonts DESTINATION .)
# The text files players open: Notepad before Windows 10 1809 shows LF-only text as one line, and
# without a byte order mark it may read UTF-8 as the ANSI code page.
string(ASCII 239 187 191 tavrin_utf8_bom)
# LISEZMOI.txt is headed with the window's title, the version after the name.
string(REPLACE "${TAVRIN_NAME} " "${TAVRIN_NAME} ${PROJECT_VERSION} " TAVRIN_VERSIONED_TITLE
  "${TAVRIN_WINDOW_TITLE}")
foreach(text ports/windows/LISEZMOI.txt ports/windows/README.txt LICENSE)
  get_filename_component(name ${text} NAME_WE)
  file(READ ${PROJECT_SOURCE_DIR}/${text} body)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/windows/${name}.txt CONTENT "${tavrin_utf8_bom}${body}"
    @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
  install(FILES ${PROJECT_BINARY_DIR}/windows/${name}.txt DESTINATION .)
endforeach()
# The libraries' licences, as scripts/build-libs installs them beside the libraries.
get_filename_component(tavrin_libs_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
install(DIRECTORY ${tavrin_libs_prefix}/share/licenses/ DESTINATION licences)
# UI Automation's texts are BSTRs (src/shell/windows/speech.cpp).
target_link_libraries(tavrin_core PRIVATE oleaut32)
