# The game's sounds and music are synthesised at build time by the recipes in
# Holbrax/Audio/make-sound into Holbrax/Resources/Sounds/ and Music/; the outputs are build outputs,
# not kept in git. The recipes need sox (with its ogg support) and lame.
find_program(QUORVANE_SOX sox REQUIRED)
find_program(QUORVANE_LAME lame REQUIRED)

set(QUORVANE_SOUND_SCRIPT ${PROJECT_SOURCE_DIR}/Holbrax/Audio/make-sound)
set(QUORVANE_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/Holbrax/Resources)
# The script names its files; a new recipe shows up at the next configure.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVANE_SOUND_SCRIPT})
execute_process(COMMAND ${QUORVANE_SOUND_SCRIPT} --list
                OUTPUT_VARIABLE sound_list RESULT_VARIABLE sound_list_result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT sound_list_result EQUAL 0)
  message(FATAL_ERROR "${QUORVANE_SOUND_SCRIPT} --list failed")
endif()
string(REPLACE "\n" ";" sound_list "${sound_list}")

set(QUORVANE_SOUNDS "")
foreach(relative IN LISTS sound_list)
  set(output ${QUORVANE_RESOURCE_DIR}/${relative})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${QUORVANE_SOUND_SCRIPT} ${relative} ${output}
    DEPENDS ${QUORVANE_SOUND_SCRIPT}
    COMMENT "Synthesising ${relative}"
    VERBATIM)
  list(APPEND QUORVANE_SOUNDS ${output})
endforeach()
add_custom_target(sounds ALL DEPENDS ${QUORVANE_SOUNDS})
add_dependencies(content sounds)
