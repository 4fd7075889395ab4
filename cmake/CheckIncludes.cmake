# Fails when an include breaks the layers (run by CTest as include_layers):
# cmake -DSOURCE_DIR=<repository> -P cmake/CheckIncludes.cmake
#
# - The game's folders form layers, each its own library: a file includes
#   from its own folder or a lower layer, never from a higher one nor from
#   its sibling (audio/ and gfx/ stand side by side).
# - Only platform/ includes SDL, OpenGL, X11, libpng, libjpeg, zlib or FreeType
#   headers among the game's folders and the fuzz targets; the benchmarks
#   (like the tests) may include SDL, to push events, and link it themselves.
# - Only platform/ and the tests include platform internals (*_internal.h and
#   platform/gpu/gl.h).
# - The game's folders include nothing from tests/, bench/, fuzz/ or tools/;
#   the benchmarks and fuzz targets take only the tests' shared helpers.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Give -DSOURCE_DIR=<repository>")
endif()

set(layer_platform 0)
set(layer_base 1)
set(layer_data 2)
set(layer_audio 3)
set(layer_gfx 3)
set(layer_ui 4)
set(layer_world 5)
set(layer_screens 6)
set(layer_app 7)
set(game_folders app platform base data audio gfx ui world screens)
set(system_libraries "^(SDL|GL/|X11/|png|pngconf|jpeglib|jerror|jconfig|zlib|zconf|ft2build|freetype)")

set(problems 0)
macro(report file text)
  message("${file}: ${text}")
  math(EXPR problems "${problems} + 1")
endmacro()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/base/*.cpp
     ${SOURCE_DIR}/base/*.h ${SOURCE_DIR}/platform/*.cpp
     ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/data/*.cpp ${SOURCE_DIR}/data/*.h
     ${SOURCE_DIR}/audio/*.cpp ${SOURCE_DIR}/audio/*.h ${SOURCE_DIR}/gfx/*.cpp
     ${SOURCE_DIR}/gfx/*.h ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h
     ${SOURCE_DIR}/world/*.cpp ${SOURCE_DIR}/world/*.h ${SOURCE_DIR}/screens/*.cpp
     ${SOURCE_DIR}/screens/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)

foreach(file ${sources})
  string(REGEX MATCH "^[a-z_]+" folder ${file})
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(text ${lines})
    if(text MATCHES "<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "${system_libraries}" AND NOT folder STREQUAL "platform"
         AND NOT (folder STREQUAL "bench" AND header MATCHES "^SDL"))
        report(${file} "<${header}> belongs to the platform layer")
      endif()
      continue()
    endif()
    if(NOT text MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    string(REGEX MATCH "^[a-z_]+" target ${header})
    if((header MATCHES "_internal\\.h$" OR header STREQUAL "platform/gpu/gl.h")
       AND NOT folder STREQUAL "platform")
      report(${file} "\"${header}\" is internal to the platform layer")
    endif()
    if(folder IN_LIST game_folders)
      if(target MATCHES "^(tests|bench|fuzz|tools)$")
        report(${file} "\"${header}\": game code includes no ${target}/ file")
      elseif(NOT DEFINED layer_${target} AND header MATCHES "/")
        report(${file} "\"${header}\": ${target}/ is no layer of the game")
      elseif(DEFINED layer_${target} AND layer_${target} GREATER layer_${folder})
        report(${file} "\"${header}\": ${folder}/ includes from the layer above it")
      elseif(DEFINED layer_${target} AND layer_${target} EQUAL layer_${folder}
             AND NOT target STREQUAL folder)
        report(${file} "\"${header}\": ${folder}/ includes from its sibling ${target}/")
      elseif(folder STREQUAL "platform" AND NOT target STREQUAL "platform"
             AND header MATCHES "/")
        report(${file} "\"${header}\": the platform layer includes only its own")
      endif()
    elseif(target STREQUAL "tests" AND NOT header MATCHES "^tests/support/")
      report(${file} "\"${header}\": ${folder}/ takes only the tests' shared helpers")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) break the layers")
endif()
