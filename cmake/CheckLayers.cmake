# Fails, naming each offending file and include, when a layer includes what it
# must not: the platform core SDL or its SDL backend, the engine SDL or the
# layers above it, the themed layer the shell or the app, the shell the app.
# Every source file below each layer's folder is read, so new files are
# checked as they come.
#
#   cmake -DROOT=<source folder> -P cmake/CheckLayers.cmake

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<the source folder>")
endif()

set(sdl "^SDL2?/|^SDL[A-Za-z0-9_]*\\.h$")

# check_layer(<folder> <forbidden include regex> <what the rule says> [EXCLUDE <subfolder>])
function(check_layer folder forbidden rule)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp
       ${ROOT}/${folder}/*.inl)
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${folder}/${ARG_EXCLUDE}/")
  endif()
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" included "${line}")
      if(included MATCHES "${forbidden}")
        set_property(GLOBAL APPEND PROPERTY layer_faults "${file}: includes ${included}, but ${rule}")
      endif()
    endforeach()
  endforeach()
endfunction()

check_layer(platform "${sdl}|^platform/sdl/|^(engine|themed|shell|app)/"
            "the platform core has no SDL and knows no layer above it" EXCLUDE sdl)
check_layer(engine "${sdl}|^platform/sdl/|^(themed|shell|app)/"
            "the engine talks to the platform core only and knows no layer above it")
check_layer(themed "${sdl}|^(shell|app)/" "the themed layer reaches SDL only through the platform and knows no shell or app")
check_layer(shell "${sdl}|^app/" "the shell reaches SDL only through the platform and knows no app")


get_property(faults GLOBAL PROPERTY layer_faults)
list(LENGTH faults count)
if(count GREATER 0)
  foreach(fault ${faults})
    message(NOTICE "${fault}")
  endforeach()
  message(FATAL_ERROR "CheckLayers: ${count} includes break the layering")
endif()
