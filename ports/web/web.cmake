# The browser build (Emscripten): the same program, linked as tavrin.js + tavrin.wasm, with the
# textures and the font packed into tavrin.data at the relative paths the game opens.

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
file(GLOB tavrin_web_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/textures/*.png)
list(SORT tavrin_web_pictures)
foreach(file ${tavrin_web_pictures})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
  target_link_options(tavrin PRIVATE "SHELL:--preload-file ${file}@${name}")
endforeach()
target_link_options(tavrin PRIVATE
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/ports/web/arial.ttf@fonts/arial.ttf")
set(tavrin_web_data ${tavrin_web_pictures} ${PROJECT_SOURCE_DIR}/ports/web/arial.ttf)
# A change of data alone must relink, since the data package is made at link time.
set_property(TARGET tavrin APPEND PROPERTY LINK_DEPENDS ${tavrin_web_data})
