# Shared compile settings and the one-library-per-folder rule.

add_library(tesk_options INTERFACE)
target_compile_options(tesk_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports std::string concatenation inlined at -O2 as overlapping
# memcpy (a known false positive of that compiler and library pair).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tesk_options INTERFACE -Wno-restrict)
endif()
target_include_directories(tesk_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tesk_options INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_RADIANS)
if(TESK_SANITIZE)
  target_compile_options(tesk_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tesk_options INTERFACE -fsanitize=address,undefined)
endif()

# tesk_add_layer(<target> DEPS <libs...> [EXCLUDE <subfolders...>]): one library
# from every .cpp below the current folder, less the excluded subfolders (which
# are targets of their own); a folder without sources yet becomes an interface library.
function(tesk_add_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC tesk_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE tesk_options ${ARG_DEPS})
  endif()
endfunction()
