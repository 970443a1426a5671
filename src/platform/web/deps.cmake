# The libraries of the web build, built for WebAssembly from Debian's source
# packages by scripts/web-deps.sh into one prefix (ANTMEADOW_WEB_DEPS).
set(ANTMEADOW_WEB_DEPS "" CACHE PATH "The prefix holding the libraries built for the web")
if(NOT ANTMEADOW_WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DANTMEADOW_WEB_DEPS=PREFIX (scripts/web.sh sets it)")
endif()
function(web_library target name)
  find_library(${target}_LIB NAMES ${name} PATHS "${ANTMEADOW_WEB_DEPS}/lib"
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${${target}_LIB}"
    INTERFACE_INCLUDE_DIRECTORIES "${ANTMEADOW_WEB_DEPS}/include;${ANTMEADOW_WEB_DEPS}/include/SDL2")
endfunction()
web_library(SQLite::SQLite3 sqlite3)
web_library(web_sdl2 SDL2)
web_library(web_sdl2_ttf SDL2_ttf)
web_library(web_freetype freetype)
web_library(web_sdl2_image SDL2_image)
web_library(web_sdl2_mixer SDL2_mixer)
