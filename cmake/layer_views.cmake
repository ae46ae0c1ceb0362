# How the build holds each library to its layer. Every library and program of a layer is compiled
# with one include folder, its layer's view (build/layer_views/LAYER): links to the folders of the
# layer itself and to the headers that the layers it reaches expose, and nothing else. An include
# the table does not allow then names a file the compiler cannot find, and the build fails there.
#
# The view is made anew at each configure; its headers are found again whenever a header is added
# or removed, as the globs below are CONFIGURE_DEPENDS.

function(lavra_link_into_view view relative)
  get_filename_component(parent "${view}/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${relative}" "${view}/${relative}" SYMBOLIC)
endfunction()

# The headers that `layer` shows to the layers above it.
function(lavra_exposed_headers layer result)
  set(headers ${LAVRA_LAYER_${layer}_EXPOSES})
  if(NOT headers)
    foreach(path IN LISTS LAVRA_LAYER_${layer}_PATHS)
      if(path MATCHES "/$")
        file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
             "${PROJECT_SOURCE_DIR}/${path}*.h")
      else()
        file(GLOB found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
             "${PROJECT_SOURCE_DIR}/${path}.h")
      endif()
      list(APPEND headers ${found})
    endforeach()
  endif()
  # A folder's glob also finds the files that a longer path gives to another layer.
  set(own)
  foreach(header IN LISTS headers)
    lavra_layer_of("${header}" holder)
    if(holder STREQUAL layer)
      list(APPEND own "${header}")
    endif()
  endforeach()
  # What those headers include from their own layer must be there for them to compile, named or
  # not by the files that include them.
  set(pending ${own})
  while(pending)
    list(POP_FRONT pending header)
    lavra_includes_of("${PROJECT_SOURCE_DIR}" "${header}" includes)
    foreach(included IN LISTS includes)
      lavra_layer_of("${included}" holder)
      if(holder STREQUAL layer AND NOT included IN_LIST own)
        list(APPEND own "${included}")
        list(APPEND pending "${included}")
      endif()
    endforeach()
  endwhile()
  set(${result} ${own} PARENT_SCOPE)
endfunction()

function(lavra_make_layer_view layer)
  set(view "${PROJECT_BINARY_DIR}/layer_views/${layer}")
  file(REMOVE_RECURSE "${view}")
  file(MAKE_DIRECTORY "${view}")
  set(own_folders)
  foreach(path IN LISTS LAVRA_LAYER_${layer}_PATHS)
    if(path MATCHES "/$")
      string(REGEX REPLACE "/$" "" folder "${path}")
      lavra_link_into_view("${view}" "${folder}")
      list(APPEND own_folders "${path}")
    else()
      file(GLOB files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
           "${PROJECT_SOURCE_DIR}/${path}.*")
      foreach(file IN LISTS files)
        lavra_link_into_view("${view}" "${file}")
      endforeach()
    endif()
  endforeach()
  # The layers reached through the ones this layer uses: their headers may include their own
  # layers' exposed headers in turn. Which of them a file may name itself is the check's to say.
  lavra_layer_reach(${layer} reached)
  foreach(other IN LISTS reached)
    lavra_exposed_headers(${other} headers)
    foreach(header IN LISTS headers)
      set(covered FALSE)
      foreach(folder IN LISTS own_folders)
        lavra_path_holds("${folder}" "${header}" holds)
        if(holds)
          set(covered TRUE)
        endif()
      endforeach()
      if(NOT covered)
        lavra_link_into_view("${view}" "${header}")
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY LAVRA_LAYER_VIEW_${layer} "${view}")
endfunction()

# Compiles `target` as a part of `layer`, seeing the tree through that layer's view alone.
function(lavra_in_layer target layer)
  if(NOT layer IN_LIST LAVRA_LAYERS)
    message(FATAL_ERROR "${target}: no layer ${layer} in cmake/layers.cmake")
  endif()
  get_property(view GLOBAL PROPERTY LAVRA_LAYER_VIEW_${layer})
  if(NOT view)
    lavra_make_layer_view(${layer})
    get_property(view GLOBAL PROPERTY LAVRA_LAYER_VIEW_${layer})
  endif()
  target_include_directories(${target} PRIVATE "${view}")
endfunction()
