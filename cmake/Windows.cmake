# Windows: a GUI program (no console window; SDL2main supplies WinMain) with its icon and version
# as resources, and the layout of the zip that players unzip: everything in one folder, the
# program started from there finds textures/ and fonts/ beside it.
enable_language(RC)

set_target_properties(tavrin PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME Tavrin)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/tavrin.rc.in ${PROJECT_BINARY_DIR}/tavrin.rc @ONLY)
target_sources(tavrin PRIVATE ${PROJECT_BINARY_DIR}/tavrin.rc)
# scripts/build-windows names the zip after it.
file(WRITE ${PROJECT_BINARY_DIR}/tavrin-version.txt "${PROJECT_VERSION}\n")

install(TARGETS tavrin RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE:SDL2_image::SDL2_image>
  $<TARGET_FILE:SDL2_ttf::SDL2_ttf> DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/textures ${PROJECT_SOURCE_DIR}/fonts DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/data/windows/LISEZMOI.txt ${PROJECT_SOURCE_DIR}/data/windows/README.txt
  DESTINATION .)
# The libraries' licences, as scripts/build-libs installs them beside the libraries.
get_filename_component(tavrin_libs_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
install(DIRECTORY ${tavrin_libs_prefix}/share/licenses/ DESTINATION licences)
