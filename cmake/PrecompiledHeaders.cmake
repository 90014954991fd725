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

# ostrelle_precompile_headers(target CORE|GUI [TEST])
function(ostrelle_precompile_headers target kind)
  if(NOT OSTRELLE_PRECOMPILE_HEADERS)
    return()
  endif()
  set(_headers ${OSTRELLE_PCH_${kind}})
  if("TEST" IN_LIST ARGN)
    list(APPEND _headers <QTest> <QTemporaryDir>)
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()
