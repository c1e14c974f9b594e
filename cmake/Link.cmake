# The subsystem libraries, in link order (a library may use only those before it).
set(QUORVANE_SUBSYSTEMS platform core components render)

# Static self-registration (enum types, component types, members) lives in objects that nothing
# else references, so every subsystem archive is linked whole into programs.
function(quorvane_link_subsystems target)
  foreach(lib IN LISTS QUORVANE_SUBSYSTEMS)
    target_link_libraries(${target} PRIVATE ${lib})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
  target_link_libraries(${target} PRIVATE project_warnings)
endfunction()
