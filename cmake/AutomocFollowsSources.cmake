# Sources come in by glob. When a file is added, the re-run of CMake updates the target's
# sources, but with Ninja the AUTOMOC step is not run again for it, and the new file's moc output
# is missing ("x.moc: No such file", or an undefined vtable). When the list of sources differs
# from the last configure, the AUTOMOC step's stamp is removed, so the build runs it again.
function(ostrelle_automoc_follows_sources target)
  list(SORT ARGN)
  list(JOIN ARGN "\n" _list)
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(_old "")
  if(EXISTS ${_file})
    file(READ ${_file} _old)
  endif()
  if(NOT _old STREQUAL "${_list}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${_file} "${_list}\n")
  endif()
endfunction()
