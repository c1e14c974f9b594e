# The game's images are drawn as SVG under Holbrax/Art/ and rendered to PNG at build time into
# Holbrax/Resources/Textures/, mirroring the folders. The PNGs are build outputs, not kept in git.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(QUORVANE_ART_DIR ${PROJECT_SOURCE_DIR}/Holbrax/Art)
set(QUORVANE_TEXTURE_DIR ${PROJECT_SOURCE_DIR}/Holbrax/Resources/Textures)
file(GLOB_RECURSE QUORVANE_ART_SOURCES CONFIGURE_DEPENDS ${QUORVANE_ART_DIR}/*.svg)

set(QUORVANE_TEXTURES "")
foreach(svg IN LISTS QUORVANE_ART_SOURCES)
  file(RELATIVE_PATH relative ${QUORVANE_ART_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" relative ${relative})
  set(png ${QUORVANE_TEXTURE_DIR}/${relative})
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} -o ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Drawing ${relative}"
    VERBATIM)
  list(APPEND QUORVANE_TEXTURES ${png})
endforeach()

# The packed atlases are made from the textures at the game's first start; when a texture or the
# page files' form changes they are stale, so the folder is emptied and packed again at the next
# start.
set(QUORVANE_ATLAS_STAMP ${CMAKE_BINARY_DIR}/textures.stamp)
add_custom_command(
  OUTPUT ${QUORVANE_ATLAS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_SOURCE_DIR}/Holbrax/Resources/Atlases
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVANE_ATLAS_STAMP}
  DEPENDS ${QUORVANE_TEXTURES} ${PROJECT_SOURCE_DIR}/render/atlas_builder.cpp
          ${PROJECT_SOURCE_DIR}/render/atlas_page.cpp
  COMMENT "Textures changed: the atlases will be packed again"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${QUORVANE_TEXTURES} ${QUORVANE_ATLAS_STAMP})
include(${CMAKE_CURRENT_LIST_DIR}/Sound.cmake)
