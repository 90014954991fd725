# Most translation units spend the larger part of their compile time parsing the same Qt and JSON
# headers. Each target with many sources parses them once into a precompiled header instead,
# which halves the compile time of a typical source.
# The lists hold only third-party headers. -DOSTRELLE_PRECOMPILE_HEADERS=OFF builds without them,
# which shows a source that forgot an include of its own.
option(OSTRELLE_PRECOMPILE_HEADERS "Precompile the Qt and JSON headers" ON)
set(OSTRELLE_PCH_CORE
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList>
    <nlohmann/json.hpp>
    <algorithm> <functional> <memory> <optional> <stdexcept> <vector>)
set(OSTRELLE_PCH_GUI ${OSTRELLE_PCH_CORE}
    <QApplication> <QCheckBox> <QLabel> <QLineEdit> <QMainWindow> <QMenu> <QPainter>
    <QPlainTextEdit> <QPointer> <QPushButton> <QTimer> <QWidget>)

# ostrelle_precompile_headers(target CORE|GUI): a precompiled header of the target's own.
function(ostrelle_precompile_headers target kind)
  if(OSTRELLE_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${OSTRELLE_PCH_${kind}})
  endif()
endfunction()

# The test executables of one kind are compiled with the same flags, so they share one
# precompiled header (some 250 MB, as costly to make as four or five test sources). An object
# library of its own makes it, and the executables wait for that alone: had one of them made it,
# the others would wait for that one to be linked.
#   ostrelle_test_pch(CORE|GUI libraries...)   once per kind, before the executables
#   ostrelle_use_test_pch(target CORE|GUI)     for each executable
function(ostrelle_test_pch kind)
  if(NOT OSTRELLE_PRECOMPILE_HEADERS)
    return()
  endif()
  string(TOLOWER ${kind} _kind)
  set(_source ${CMAKE_CURRENT_BINARY_DIR}/test_pch_${_kind}.cpp)
  file(CONFIGURE OUTPUT ${_source} CONTENT "// Makes the shared precompiled header of the tests.\n")
  add_library(ostrelle_test_pch_${_kind} OBJECT ${_source})
  set_target_properties(ostrelle_test_pch_${_kind} PROPERTIES AUTOMOC OFF)
  target_link_libraries(ostrelle_test_pch_${_kind} PRIVATE ${ARGN} Qt6::Test ostrelle_warnings)
  target_precompile_headers(ostrelle_test_pch_${_kind} PRIVATE ${OSTRELLE_PCH_${kind}} <QTest> <QTemporaryDir>)
endfunction()

function(ostrelle_use_test_pch target kind)
  if(OSTRELLE_PRECOMPILE_HEADERS)
    string(TOLOWER ${kind} _kind)
    target_precompile_headers(${target} REUSE_FROM ostrelle_test_pch_${_kind})
  endif()
endfunction()
