# Art: tools/artgen rasterises every SVG source under assets/art/ (the sprites it lists, see
# assets/art/README.md) into the resource tree beside the program, and draws the remaining
# placeholder shapes of assets/art.manifest. The repository holds no binary art.
# Every SVG sprite is made twice, <key>.png and <key>@2x.png at twice the density (for a large window and
# the zooms). Time: the SVG rules take about 37 s of CPU together (10 s before the 2x sheets; the
# characters' sheets the most, 7 s each), so about 15 s at -j 3; keep them under a minute of CPU
# (time `build/artgen` over assets/art/**/*.svg after adding a large sheet).
pkg_check_modules(ARTGEN_SVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
target_link_libraries(artgen PRIVATE PkgConfig::SDL2 PkgConfig::ARTGEN_SVG tinyxml2::tinyxml2)

# Placeholder shapes: every manifest entry names one PNG output.
set(ART_MANIFEST ${CMAKE_SOURCE_DIR}/assets/art.manifest)
set(ART_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_MANIFEST})

set(art_outputs)
file(STRINGS ${ART_MANIFEST} art_lines ENCODING UTF-8)
foreach(line IN LISTS art_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX MATCH "^[^ \t]+" art_path "${line}")
  list(APPEND art_outputs ${ZOMBIE_RESOURCES_OUT}/${art_path}.png)
endforeach()

add_custom_command(
  OUTPUT ${art_outputs}
  COMMAND artgen ${ART_MANIFEST} ${ZOMBIE_RESOURCES_OUT} --font ${ART_FONT}
  DEPENDS artgen ${ART_MANIFEST}
  COMMENT "Drawing the placeholder sprites"
  VERBATIM)

# SVG sources: one rule per file, so a changed drawing remakes only its own sprites (the stamp
# records when they were last made; the sprites an SVG lists are known only to artgen).
file(GLOB_RECURSE ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(ART_STAMPS ${CMAKE_BINARY_DIR}/art-stamps)
foreach(svg IN LISTS ART_SOURCES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${svg})
  set(stamp ${ART_STAMPS}/${rel}.stamp)
  get_filename_component(stamp_dir ${stamp} DIRECTORY)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND artgen ${svg} ${ZOMBIE_RESOURCES_OUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stamp_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS artgen ${svg}
    COMMENT "Rasterising ${rel}"
    VERBATIM)
  list(APPEND art_outputs ${stamp})
endforeach()

add_custom_target(art ALL DEPENDS ${art_outputs})
set_property(GLOBAL APPEND PROPERTY ZOMBIE_ASSET_TARGETS art)
