# The layer check: every file of a layer includes only what cmake/layers.cmake lets its layer
# include. Run as
#   cmake -DSOURCE_DIR=<top of the tree> -P tests/layers/check_layers.cmake
# and, to see it refuse, with -DPLANT_FILE=data/table_reader.cpp -DPLANT_INCLUDE=search/anneal.h,
# which checks that file as if it held that include too. Fails with one line per refused include.

cmake_minimum_required(VERSION 3.25)
include("${SOURCE_DIR}/cmake/layer_rules.cmake")
include("${SOURCE_DIR}/cmake/layers.cmake")

set(files)
foreach(layer IN LISTS LAVRA_LAYERS)
  foreach(path IN LISTS LAVRA_LAYER_${layer}_PATHS)
    if(path MATCHES "/$")
      file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${path}*.h"
           "${SOURCE_DIR}/${path}*.cpp")
    else()
      file(GLOB found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${path}.h" "${SOURCE_DIR}/${path}.cpp")
    endif()
    list(APPEND files ${found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

set(refusals 0)
set(checked 0)
foreach(file IN LISTS files)
  lavra_layer_of("${file}" layer)
  lavra_includes_of("${SOURCE_DIR}" "${file}" headers)
  if(DEFINED PLANT_FILE AND file STREQUAL PLANT_FILE)
    list(APPEND headers "${PLANT_INCLUDE}")
  endif()
  foreach(header IN LISTS headers)
    math(EXPR checked "${checked} + 1")
    if(NOT EXISTS "${SOURCE_DIR}/${header}")
      message("${file} includes ${header}: there is no such file (includes name a path from the "
              "top of the tree)")
      math(EXPR refusals "${refusals} + 1")
      continue()
    endif()
    lavra_include_refusal(${layer} "${header}" refusal)
    if(refusal)
      message("${file} includes ${header}: ${refusal}")
      math(EXPR refusals "${refusals} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files file_count)
if(file_count EQUAL 0)
  message(FATAL_ERROR "no file of any layer under ${SOURCE_DIR}")
endif()
if(refusals GREATER 0)
  message(FATAL_ERROR "${refusals} includes break the layers of cmake/layers.cmake")
endif()
message("${file_count} files, ${checked} includes, each allowed by cmake/layers.cmake")
