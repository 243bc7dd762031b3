# Fails when a library file includes a header of a folder above its own.
#   cmake -DROOT=<tree> -P check_layering.cmake
# The folders of src/quorl in their layer order, bottom first. A folder
# includes only from itself and the folders before it; its subfolders
# (platform/raster, platform/ports/...) belong to it.
set(layer_order platform geometry sizing model surface fill module persist design gl pattern_export)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P check_layering.cmake")
endif()

file(GLOB_RECURSE sources RELATIVE ${ROOT}/src/quorl ${ROOT}/src/quorl/*.h ${ROOT}/src/quorl/*.cpp)
set(violations "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(folder STREQUAL source)
    continue()  # the umbrella and export headers at the top include everything
  endif()
  list(FIND layer_order ${folder} rank)
  if(rank LESS 0)
    string(APPEND violations "  ${source}: folder ${folder} has no place in the layer order\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/src/quorl/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"")
      string(APPEND violations "  ${source}: includes by a quoted path (${line}); use <quorl/...>\n")
    elseif(line MATCHES "#[ \t]*include[ \t]*<quorl/([^/>]+)/([^>]+)>")
      set(included ${CMAKE_MATCH_1})
      list(FIND layer_order ${included} included_rank)
      if(included_rank GREATER rank OR included_rank LESS 0)
        string(APPEND violations "  ${source} includes quorl/${included}/${CMAKE_MATCH_2}, a folder above ${folder}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that run upward:\n${violations}")
endif()
message(STATUS "No folder includes one above it (${layer_order})")
