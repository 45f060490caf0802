# Placeholder sounds: tools/soundgen turns assets/sounds.manifest into WAV files in the resource
# tree beside the program. Every line of the manifest names one output.
set(SOUND_MANIFEST ${CMAKE_SOURCE_DIR}/assets/sounds.manifest)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SOUND_MANIFEST})

set(sound_outputs)
file(STRINGS ${SOUND_MANIFEST} sound_lines)
foreach(line IN LISTS sound_lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "^[^ \t]+" sound_path "${line}")
  list(APPEND sound_outputs ${ZOMBIE_RESOURCES_OUT}/${sound_path}.wav)
endforeach()

add_custom_command(
  OUTPUT ${sound_outputs}
  COMMAND soundgen ${SOUND_MANIFEST} ${ZOMBIE_RESOURCES_OUT}
  DEPENDS soundgen ${SOUND_MANIFEST}
  COMMENT "Synthesising the placeholder sounds"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${sound_outputs})
set_property(GLOBAL APPEND PROPERTY ZOMBIE_ASSET_TARGETS sounds)
