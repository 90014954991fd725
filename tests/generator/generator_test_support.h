#pragma once
// Shared by the generator's tests: a host that records what the sheet asks of it, and the
// sheet's controls by name.
#include "find_control.h"
#include "generator/generator_host.h"
#include "generator/password_generator_window.h"

#include <QStringList>
#include <QWidget>

namespace ostrelle::test {

// A window standing in for the main window: it records the sheet's calls in order and keeps
// the row's value and the lock as the record form would.
class FakeGeneratorHost : public QWidget, public GeneratorHost {
public:
    void setPropertyValue(qint64 index, const QString &value) override
    {
        calls << QStringLiteral("value %1").arg(index);
        rowValue = value;
    }
    void show_hint(const QString &message, bool alert, qint64 number) override
    {
        calls << QStringLiteral("hint %1 %2 %3").arg(message).arg(alert).arg(number);
    }
    void highlight_property(qint64 index, bool on) override
    {
        calls << QStringLiteral("highlight %1 %2").arg(index).arg(on);
    }
    void setHighlightPropertyLock(bool locked) override
    {
        calls << QStringLiteral("lock %1").arg(locked);
        lock = locked;
    }
    bool form_status_changed() override
    {
        calls << QStringLiteral("form status");
        saveEnabled = rowValue != loadedValue;
        return saveEnabled;
    }

    QStringList calls;
    QString loadedValue = QStringLiteral("old value");
    QString rowValue = loadedValue;
    bool lock = false;
    bool saveEnabled = false;
};

} // namespace ostrelle::test
