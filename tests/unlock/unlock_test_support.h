#pragma once
// Shared by the tests of the login and setup windows: a temporary data folder, a machine whose
// Argon2 timings are scripted and whose memory gives small costs, and dialogs answered by the
// test.
#include "../app/app_test_support.h"
#include "temporary_data_folder.h"
#include "platform_gui/dialogs.h"
#include "store/store_messages.h"
#include "test_registry.h"
#include "unlock/credentials_window.h"
#include "unlock/credentials_window_design.h"
#include "unlock/machine_probe.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <utility>

namespace ostrelle::test {

// The master password of the store fixture (tests/fixtures/README.md).
inline const QString kFixturePassword = QStringLiteral("correct horse battery staple");

// A machine of 256,000,000 bytes: minimum memory figure 64, so the calibration fills the
// master memory cost 256 and the records' 64. Every master-cost derivation "takes" 600 ms and
// every other one 5 ms, so the calibration ends after one step of each phase with time costs
// 8 and 1, and the checks pass. The real derivations of the save and the unlock stay small.
class UnlockEnvironment {
public:
    static constexpr std::uint64_t kMemoryBytes = 256000000;

    UnlockEnvironment()
    {
        unlock::setMachineProbe({[this] { return memoryBytes; }, [this](qint64 time, qint64 memory) {
                                     measured.append({time, memory});
                                     if (whileMeasuring)
                                         whileMeasuring();
                                     return memory >= 256 ? masterMs : recordMs;
                                 }});
        platform::Dialogs::setMessageHook(
            [this](const QString &text, const QString &explanation) { messages << text + explanation; });
        platform::Dialogs::setConfirmHook([this](const QString &, const QString &text, const QString &explanation) {
            confirms << text + QLatin1Char('|') + explanation;
            return confirmAnswer;
        });
        setStoreMessageHandler([this](const QString &text) { messages << text; });
    }

    ~UnlockEnvironment()
    {
        discardAllWindows();
        setStoreMessageHandler({});
        unlock::setMachineProbe({});
    }

    UnlockEnvironment(const UnlockEnvironment &) = delete;
    UnlockEnvironment &operator=(const UnlockEnvironment &) = delete;

    QString path() const { return m_folder.path(); }
    QString file(const QString &name) const { return m_folder.filePath(name); }
    bool copyStoreBasic() const { return copyFixture(QStringLiteral("store-basic"), m_folder.path()); }

    std::uint64_t memoryBytes = kMemoryBytes;
    double masterMs = 600;
    double recordMs = 5;
    bool confirmAnswer = true;
    // Called inside every scripted derivation, to look at the windows meanwhile.
    std::function<void()> whileMeasuring;
    QList<std::pair<qint64, qint64>> measured;
    QStringList messages;
    QStringList confirms;

private:
    TemporaryDataFolder m_folder;
};

// The one visible top-level window of that class, or nullptr.
template <typename Window>
Window *visibleWindow()
{
    Window *found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible()) {
            if (found)
                return nullptr;
            found = window;
        }
    }
    return found;
}

template <typename Window>
int visibleWindowCount()
{
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows)
        count += qobject_cast<Window *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// Writes `content` as the whole of the file at `path`.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// A control's place in the window's content area.
inline QRect placeInContent(const QWidget *control, const QWidget *content)
{
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

// A setup window in first-run mode, shown once its start-up steps have filled the database
// path, on the tab `tab`; nullptr when it does not get there.
inline CredentialsWindow *openSetupOnTab(int tab)
{
    auto *setup = new CredentialsWindow;
    setup->show();
    setup->initialize(QString());
    const CredentialsControls &c = setup->controls();
    if (!QTest::qWaitFor([&c] { return c.LocalDbFilePathInfo->text() != QLatin1String("local db path"); }))
        return nullptr;
    c.TabPanel1->setCurrentIndex(tab);
    if (!QTest::qWaitFor([&c] { return c.TabPanel1->currentWidget()->isVisible(); }))
        return nullptr;
    return setup;
}

} // namespace ostrelle::test
