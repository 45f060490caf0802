# The game's font: IPA Gothic (Debian fonts-ipafont-gothic) copied into the resource tree as
# Fonts/ipag.ttf. Without it the program still runs and says at start that texts cannot be drawn.
set(ZOMBIE_FONT_SOURCE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
set(ZOMBIE_FONT_OUT ${ZOMBIE_RESOURCES_OUT}/Fonts/ipag.ttf)
if(EXISTS ${ZOMBIE_FONT_SOURCE})
  add_custom_command(
    OUTPUT ${ZOMBIE_FONT_OUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOMBIE_RESOURCES_OUT}/Fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZOMBIE_FONT_SOURCE} ${ZOMBIE_FONT_OUT}
    DEPENDS ${ZOMBIE_FONT_SOURCE}
    COMMENT "Copying the IPA Gothic font")
  add_custom_target(fonts ALL DEPENDS ${ZOMBIE_FONT_OUT})
  set_property(GLOBAL APPEND PROPERTY ZOMBIE_ASSET_TARGETS fonts)
else()
  message(WARNING "IPA Gothic is missing (${ZOMBIE_FONT_SOURCE}): install fonts-ipafont-gothic, "
                  "or texts will not be drawn")
endif()
