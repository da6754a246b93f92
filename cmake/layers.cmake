# The layer rule, enforced by the compiler. Each layer library gets a folder of guard headers
# searched before src/: one file for every header that layer must not include, with the same
# path, holding only an #error that names the rule. A quoted or angle-bracket include of such
# a header then stops the build with that message; every other include resolves as before.

# Sets VAR to the source-relative paths (platform/...) of the headers the game's face reaches:
# platform/*.h except the host's face, and every header they include, transitively.
function(tarvex_face_headers VAR)
  file(GLOB roots RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.h)
  list(REMOVE_ITEM roots platform/engine_host.h)
  set(seen "")
  set(todo ${roots})
  while(todo)
    list(POP_FRONT todo header)
    if(header IN_LIST seen OR NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${header})
      continue()
    endif()
    list(APPEND seen ${header})
    file(STRINGS ${CMAKE_SOURCE_DIR}/src/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      list(APPEND todo ${included})
    endforeach()
  endwhile()
  set(${VAR} ${seen} PARENT_SCOPE)
endfunction()

# Sets VAR to the headers (paths relative to src/) under each of the given src/ folders.
function(tarvex_headers_under VAR)
  set(found "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND found ${headers})
  endforeach()
  set(${VAR} ${found} PARENT_SCOPE)
endfunction()

# Sets VAR to the include names (SDL2/SDL.h, GL/gl.h ...) of the libraries whose headers lie
# under the given folders of the system include directory, as `prefix:folder` pairs: the
# headers of folder, named prefix/<file> (empty prefix: the bare file name).
function(tarvex_system_headers VAR)
  set(found "")
  foreach(pair IN LISTS ARGN)
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 prefix)
    list(GET parts 1 dir)
    file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h ${dir}/*.hpp)
    foreach(h IN LISTS headers)
      if(prefix)
        list(APPEND found ${prefix}/${h})
      else()
        list(APPEND found ${h})
      endif()
    endforeach()
  endforeach()
  set(${VAR} ${found} PARENT_SCOPE)
endfunction()

# Guards TARGET (the layer LAYER, as the messages name it) against including HEADERS: each
# gets a guard file whose #error says what to include instead (ADVICE).
function(tarvex_layer_guard TARGET LAYER ADVICE)
  set(dir ${CMAKE_BINARY_DIR}/layer_guard/${TARGET})
  file(REMOVE_RECURSE ${dir})
  foreach(header IN LISTS ARGN)
    file(WRITE ${dir}/${header}
         "#error \"layer rule: ${LAYER} (${TARGET}) cannot include ${header}; ${ADVICE}\"\n")
  endforeach()
  target_include_directories(${TARGET} BEFORE PRIVATE ${dir})
endfunction()
