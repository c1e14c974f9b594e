# The subsystem folders, lowest first. Each library links the one below it that exists, so the
# top one, engine, brings all of them.
set(QUORVANE_LAYERS platform core components render world presentation actors behavior game engine)
set(QUORVANE_SUBSYSTEMS "")
foreach(dir IN LISTS QUORVANE_LAYERS)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    list(APPEND QUORVANE_SUBSYSTEMS ${dir})
  endif()
endforeach()

# Makes the static library of a subsystem folder from its sources, linked to the subsystem below.
function(quorvane_subsystem name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE project_warnings)
  list(FIND QUORVANE_SUBSYSTEMS ${name} index)
  if(index GREATER 0)
    math(EXPR below "${index} - 1")
    list(GET QUORVANE_SUBSYSTEMS ${below} lower)
    target_link_libraries(${name} PUBLIC ${lower})
  endif()
endfunction()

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
