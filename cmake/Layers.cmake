# One static library per folder of the layers in src/layers.txt. A library links the libraries
# of the layers below it, and it is compiled against one include folder of its own that holds
# only its own folders and those of the layers below, so that an include of a header from a
# layer above fails to compile:
#
#   fatal error: mainwindow/passwords_window.h: No such file or directory
#
# The include folder (build/layers/<library>/) is made at configure time out of symbolic links to
# the folders under src/, each linked whole; no layer's folder lies inside another's. Sources come
# in by glob, folder by folder.
#
# Each compile searches that one folder only: a library's include folder is its own and is not
# handed on to the libraries above it, which have their own. A target outside the layers (a test,
# a benchmark) takes the include folder of the one layer it is compiled in
# (ostrelle_sees_layer).

set(OSTRELLE_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# Empties an include folder of an earlier configure. It removes the links themselves and never
# goes through one, so nothing under src/ is touched.
function(ostrelle_remove_links folder)
  file(GLOB _entries LIST_DIRECTORIES true ${folder}/*)
  foreach(entry IN LISTS _entries)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    elseif(IS_DIRECTORY ${entry})
      ostrelle_remove_links(${entry})
      file(REMOVE_RECURSE ${entry}) # holds no link any more

    endif()
  endforeach()
endfunction()

# ostrelle_layer_includes(<library> <folders the library may see...>): makes the include folder.
function(ostrelle_layer_includes library)
  set(_root ${OSTRELLE_LAYER_ROOT}/${library})
  ostrelle_remove_links(${_root})
  file(MAKE_DIRECTORY ${_root})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${_root}/${folder}) # a subfolder comes with its folder
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${_root}/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# ostrelle_add_layer(<library> FOLDERS <folders under src/...> [BELOW <libraries...>]
#                    [PCH CORE|GUI] [PCH_FROM <library>])
# The library of one folder with its subfolders that have no layer of their own (src/mainwindow
# with src/mainwindow/form). It sees the folders of the libraries in BELOW and their own lower
# folders.
function(ostrelle_add_layer library)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "PCH;PCH_FROM" "FOLDERS;BELOW")
  set(_sources "")
  foreach(folder IN LISTS _arg_FOLDERS)
    file(GLOB _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND _sources ${_found})
  endforeach()
  set(_visible ${_arg_FOLDERS})
  foreach(lower IN LISTS _arg_BELOW)
    get_property(_lower_folders GLOBAL PROPERTY OSTRELLE_VISIBLE_${lower})
    list(APPEND _visible ${_lower_folders})
  endforeach()
  list(REMOVE_DUPLICATES _visible)
  list(SORT _visible) # a folder before its subfolders
  set_property(GLOBAL PROPERTY OSTRELLE_VISIBLE_${library} ${_visible})
  ostrelle_layer_includes(${library} ${_visible})

  add_library(${library} STATIC ${_sources})
  ostrelle_automoc_follows_sources(${library} ${_sources})
  target_include_directories(${library} PRIVATE ${OSTRELLE_LAYER_ROOT}/${library})
  target_link_libraries(${library} PUBLIC ${_arg_BELOW} PRIVATE ostrelle_warnings)
  if(_arg_PCH)
    ostrelle_precompile_headers(${library} ${_arg_PCH})
  elseif(_arg_PCH_FROM AND OSTRELLE_PRECOMPILE_HEADERS)
    target_precompile_headers(${library} REUSE_FROM ${_arg_PCH_FROM})
  endif()
endfunction()

# The folders under src/ that make up the layer of `folder`: the folder and each subfolder that
# the layer list does not place itself.
function(ostrelle_layer_folders out folder)
  set(_folders ${folder})
  file(GLOB _subfolders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src
      ${PROJECT_SOURCE_DIR}/src/${folder}/*)
  foreach(sub IN LISTS _subfolders)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${sub} AND NOT sub IN_LIST OSTRELLE_LAYER_FOLDERS)
      ostrelle_layer_folders(_inner ${sub})
      list(APPEND _folders ${_inner})
    endif()
  endforeach()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# ostrelle_add_layers(<list file> [PCH <folder> CORE|GUI ...]): a library for each folder of the
# list, ostrelle_<folder> with "/" as "_". Each folder named after PCH makes a precompiled header
# of that kind; every other library reuses the one made last below it.
macro(ostrelle_add_layers list_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  cmake_parse_arguments(_layers "" "" "PCH" ${ARGN})
  file(STRINGS ${list_file} _layer_lines REGEX "^[^#]")
  set(OSTRELLE_LAYER_FOLDERS "")
  foreach(line IN LISTS _layer_lines)
    string(REGEX MATCHALL "[^ \t]+" _line_folders "${line}")
    list(APPEND OSTRELLE_LAYER_FOLDERS ${_line_folders})
  endforeach()
  set(OSTRELLE_LAYER_LIBRARIES "")
  set(_layers_below "")
  set(_layers_pch "")
  foreach(line IN LISTS _layer_lines)
    string(REGEX MATCHALL "[^ \t]+" _line_folders "${line}")
    set(_line_libraries "")
    set(_line_pch "")
    foreach(folder IN LISTS _line_folders)
      string(REPLACE "/" "_" _library "ostrelle_${folder}")
      ostrelle_layer_folders(_folders ${folder})
      list(FIND _layers_PCH ${folder} _pch_at)
      if(_pch_at GREATER -1)
        math(EXPR _pch_at "${_pch_at} + 1")
        list(GET _layers_PCH ${_pch_at} _kind)
        ostrelle_add_layer(${_library} FOLDERS ${_folders} BELOW ${_layers_below} PCH ${_kind})
        set(_line_pch ${_library})
      elseif(_layers_pch)
        ostrelle_add_layer(${_library} FOLDERS ${_folders} BELOW ${_layers_below}
            PCH_FROM ${_layers_pch})
      else()
        ostrelle_add_layer(${_library} FOLDERS ${_folders} BELOW ${_layers_below})
      endif()
      list(APPEND _line_libraries ${_library})
    endforeach()
    list(APPEND _layers_below ${_line_libraries})
    list(APPEND OSTRELLE_LAYER_LIBRARIES ${_line_libraries})
    if(_line_pch)
      set(_layers_pch ${_line_pch})
    endif()
  endforeach()
endmacro()

# ostrelle_sees_layer(<target> <library>): a target outside the layers (a test, a benchmark)
# links the library and is compiled against its include folder, so it sees what that layer sees.
function(ostrelle_sees_layer target library)
  target_include_directories(${target} PRIVATE ${OSTRELLE_LAYER_ROOT}/${library})
  target_link_libraries(${target} PRIVATE ${library})
endfunction()
