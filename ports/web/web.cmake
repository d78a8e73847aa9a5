# The browser build (Emscripten): the same program, linked as tavrin.js + tavrin.wasm, with the
# textures and the font packed at the relative paths the game opens: what the title screen opens
# into tavrin.data, which the program starts with, the rest of a game's into tavrin-game.data,
# which the page downloads once the title screen is up.

# Emscripten puts SDL 1.2 headers on its own include path: the SDL2 we built must win.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LIBRARIES SDL2::SDL2-static)
check_cxx_source_compiles("#include <SDL.h>
static_assert(SDL_MAJOR_VERSION == 2, \"SDL 1.2 headers\");
int main() { return 0; }" TAVRIN_WEB_SDL2_HEADERS)
unset(CMAKE_REQUIRED_LIBRARIES)
if(NOT TAVRIN_WEB_SDL2_HEADERS)
  message(FATAL_ERROR "SDL.h is not SDL2's: check CMAKE_PREFIX_PATH")
endif()

set_target_properties(tavrin PROPERTIES SUFFIX .js)
# The game's loops never return to the browser: Asyncify lets them hand it the thread back
# (src/shell/web/giveWay.cpp), always by a direct call, with SDL's own hand-back at each present
# turned off. Asyncify then leaves every call through a pointer as it is: a download 50 KB
# smaller. The pacing benchmark's baseline hands the thread back in SDL's present, which SDL
# reaches through pointers, and needs them all rewritten.
option(TAVRIN_WEB_GIVE_WAY_IN_PRESENT "The browser's thread handed back in SDL's present" OFF)
if(NOT TAVRIN_WEB_GIVE_WAY_IN_PRESENT)
  target_link_options(tavrin PRIVATE -sASYNCIFY_IGNORE_INDIRECT=1)
endif()
target_link_options(tavrin PRIVATE
  -sASYNCIFY
  # FreeType and the PNG decoder never reach a yield: their code, left as it is, is a smaller
  # download.
  "-sASYNCIFY_REMOVE=[\"FT_*\",\"ft_*\",\"tt_*\",\"TT_*\",\"cff_*\",\"ps_*\",\"af_*\",\"pfr_*\",\"t1_*\",\"t42_*\",\"pcf_*\",\"bdf_*\",\"sfnt_*\",\"gray_*\",\"psh_*\",\"cid_*\",\"winfnt_*\",\"stbi_*\"]"
  -sALLOW_MEMORY_GROWTH=1
  # SDL's renderer needs no WebGL extension, and turning each one on at start is a round trip
  # to the GPU process that waits behind the page's own drawing, at every visit's start.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # So that the page learns the program has ended (Module.onExit) and reads the log (Module.FS).
  -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=FS
  -sENVIRONMENT=web
  )
# The game's data, file by file in a sorted order: the packager would take a folder in the order
# the file system lists it, which differs from machine to machine. Licences ship beside the
# page, not inside the game's data. The font is cut down to French characters
# (ports/web/make-font.sh): a much smaller download, and every text the game draws comes out the
# same.
# The title screen's pictures (src/menu/levelButtons.cpp) and the window's icon: a picture missing
# here is missing from the title screen while the game's package downloads, which the browser
# tests see.
set(tavrin_web_title_pictures btnEasy btnAverage btnHard 5 17 43 53 back ${TAVRIN_ICON_PICTURE})
list(TRANSFORM tavrin_web_title_pictures PREPEND ${PROJECT_SOURCE_DIR}/textures/)
list(TRANSFORM tavrin_web_title_pictures APPEND .png)
list(REMOVE_DUPLICATES tavrin_web_title_pictures)
file(GLOB tavrin_web_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/textures/*.png)
list(SORT tavrin_web_pictures)
list(SORT tavrin_web_title_pictures)
set(tavrin_web_game_pictures ${tavrin_web_pictures})
list(REMOVE_ITEM tavrin_web_game_pictures ${tavrin_web_title_pictures})
foreach(file ${tavrin_web_title_pictures})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
  target_link_options(tavrin PRIVATE "SHELL:--preload-file ${file}@${name}")
endforeach()
target_link_options(tavrin PRIVATE
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/ports/web/arial.ttf@fonts/arial.ttf")
# The game's package is Emscripten's file packager's too, its loader made part of tavrin.js
# (Module.loadGameFiles), so that the offsets into it always come with the program. Made from the
# build folder: the packager writes the package's name, as given, into the loader.
set(tavrin_web_game_files)
foreach(file ${tavrin_web_game_pictures})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
  list(APPEND tavrin_web_game_files ${file}@${name})
endforeach()
add_custom_command(OUTPUT tavrin-game.data game-files.js
  COMMAND bash ${PROJECT_SOURCE_DIR}/ports/web/pack-game.sh ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager
    tavrin-game.data game-files.js ${tavrin_web_game_files}
  DEPENDS ${tavrin_web_game_pictures} ${PROJECT_SOURCE_DIR}/ports/web/pack-game.sh
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(tavrin_web_game_package DEPENDS tavrin-game.data game-files.js)
add_dependencies(tavrin tavrin_web_game_package)
target_link_options(tavrin PRIVATE "SHELL:--pre-js ${CMAKE_BINARY_DIR}/game-files.js")
set(tavrin_web_data ${tavrin_web_title_pictures} ${PROJECT_SOURCE_DIR}/ports/web/arial.ttf
  ${CMAKE_BINARY_DIR}/game-files.js)
# A change of data alone must relink, since the data package is made at link time.
set_property(TARGET tavrin APPEND PROPERTY LINK_DEPENDS ${tavrin_web_data})
