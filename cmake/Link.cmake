# The subsystem libraries, in link order: each links the one before it, so the last one brings
# all of them.
set(QUORVANE_SUBSYSTEMS platform core components render engine game)

# Static self-registration (enum types, component types, members) lives in objects that nothing
# else references, so every subsystem archive is linked whole into programs. Linking only the top
# library keeps each archive once on the link line.
function(quorvane_link_subsystems target)
  list(GET QUORVANE_SUBSYSTEMS -1 top)
  target_link_libraries(${target} PRIVATE ${top} project_warnings)
  foreach(lib IN LISTS QUORVANE_SUBSYSTEMS)
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()
