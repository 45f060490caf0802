# Placeholder art: tools/artgen draws every sprite of assets/art.manifest into the resource tree
# beside the program (the repository holds no binary art). Every entry names one PNG output.
set(ART_MANIFEST ${CMAKE_SOURCE_DIR}/assets/art.manifest)
set(ART_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_MANIFEST})
target_link_libraries(artgen PRIVATE PkgConfig::SDL2)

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
add_custom_target(art ALL DEPENDS ${art_outputs})
set_property(GLOBAL APPEND PROPERTY ZOMBIE_ASSET_TARGETS art)
