# Linking the plain SQLite library next to SQLCipher can make the program resolve sqlite3_* to
# the unencrypted engine and silently write a clear-text database. Refuse to configure when
# SQLCipher's flags or any shared library we link depends on libsqlite3.
foreach(flag IN LISTS SQLCIPHER_LINK_LIBRARIES SQLCIPHER_LDFLAGS)
  if(flag MATCHES "(^|[/-])l?sqlite3(\\.so|\\.a|$)")
    message(FATAL_ERROR "SQLCipher's link flags pull in plain SQLite: ${flag}")
  endif()
endforeach()

find_program(OSTRELLE_LDD ldd)
if(OSTRELLE_LDD)
  set(_ostrelle_libs ${SQLCIPHER_LINK_LIBRARIES} ${ARGON2_LINK_LIBRARIES} ${OPENSSL_CRYPTO_LIBRARY})
  foreach(target IN ITEMS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Svg)
    get_target_property(_loc ${target} IMPORTED_LOCATION_RELEASE)
    if(NOT _loc)
      get_target_property(_loc ${target} IMPORTED_LOCATION)
    endif()
    if(_loc)
      list(APPEND _ostrelle_libs ${_loc})
    endif()
  endforeach()
  foreach(lib IN LISTS _ostrelle_libs)
    if(EXISTS "${lib}")
      execute_process(COMMAND ${OSTRELLE_LDD} "${lib}" OUTPUT_VARIABLE _deps ERROR_QUIET)
      if(_deps MATCHES "libsqlite3\\.so")
        message(FATAL_ERROR "${lib} depends on plain libsqlite3; the database must come from SQLCipher only")
      endif()
    endif()
  endforeach()
endif()

# Checks a linked binary after the build as well, for anything added later.
function(ostrelle_forbid_plain_sqlite target)
  if(OSTRELLE_LDD)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> -DLDD=${OSTRELLE_LDD}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoPlainSqlite.cmake
      VERBATIM)
  endif()
endfunction()
