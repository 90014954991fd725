#pragma once
// Shared by the main window's tests: a copy of the store-basic fixture in a data folder of its
// own, the unlocked store, dialogs and the quit answered by the test, and the two clocks of the
// session under the test's control.
#include "../app/app_test_support.h"
#include "store_test_support.h"
#include "temporary_data_folder.h"
#include "app/app.h"
#include "app/preferences.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/application_quit.h"
#include "platform_gui/text_measurer.h"
#include "store/credential.h"
#include "store/settings_envelope.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace ostrelle::test {

class MainWindowEnvironment {
public:
    MainWindowEnvironment()
    {
        platform::setQuitHook([this](int code) { quits.append(code); });
    }
    ~MainWindowEnvironment()
    {
        discardAllWindows();
        platform::setQuitHook({});
    }
    MainWindowEnvironment(const MainWindowEnvironment &) = delete;
    MainWindowEnvironment &operator=(const MainWindowEnvironment &) = delete;

    bool copyStoreBasic() const { return copyFixture(QStringLiteral("store-basic"), m_folder.path()); }
    QString file(const QString &name) const { return m_folder.filePath(name); }

    static std::unique_ptr<Credential> unlockStoreBasic()
    {
        return std::make_unique<Credential>(fromStd(storeBasicExpected().at("master_password").get<std::string>()));
    }

    // A main window on the unlocked fixture; its two session clocks stand at `wallNow` and 0 ms
    // from here on, and the session end is renewed on them.
    PasswordsWindow *openWindow()
    {
        auto *window = new PasswordsWindow(unlockStoreBasic());
        window->PreferencesInstance->setClock([this] { return wallNow; });
        window->sessionDeadline().setClock([this] { return monotonicMs; });
        window->ActionPerformed();
        return window;
    }

    // Shows the window and lets its post-construction step run, 10 ms after the construction.
    // On a loaded machine the wait can end before a pass ran that step, which would then clear
    // the form in the middle of a test.
    static void showSettled(PasswordsWindow *window)
    {
        window->show();
        QTest::qWait(50);
        (void)QTest::qWaitFor([window] { return window->postConstructed(); });
    }

    // A shown, settled window on a copy of store-basic; nullptr when the fixture could not be had.
    PasswordsWindow *openSettled()
    {
        if (!copyStoreBasic())
            return nullptr;
        PasswordsWindow *window = openWindow();
        showSettled(window);
        return window;
    }

    // A shown, settled window on store-basic whose content area is `size`, measuring every text
    // with `measurer`; nullptr when the fixture or the size could not be had.
    PasswordsWindow *openSettled(const platform::TextMeasurer &measurer, const QSize &size = QSize(800, 500))
    {
        if (!copyStoreBasic())
            return nullptr;
        PasswordsWindow *window = openWindow();
        window->setTextMeasurer(&measurer);
        showSettled(window);
        window->resize(size + (window->size() - window->canvas()->size()));
        if (!QTest::qWaitFor([&] { return window->canvas()->size() == size; }))
            return nullptr;
        return window;
    }

    // The content area's place on the screen and its size.
    static QRect contentOf(const PasswordsWindow &window)
    {
        return QRect(window.geometry().topLeft() + window.canvas()->pos(), window.canvas()->size());
    }

    // Moves both clocks on.
    void advance(qint64 milliseconds)
    {
        wallNow = wallNow.addMSecs(milliseconds);
        monotonicMs += milliseconds;
    }

    void writeSettings(const Json &object) const
    {
        writeSettingsEnvelope(file(QStringLiteral("w")), object, settingsKey(), EnvelopeForm::Plain);
    }
    // The content of "w", or a discarded value when it cannot be read.
    Json readSettings() const
    {
        return readSettingsEnvelope(file(QStringLiteral("w")), settingsKey(), EnvelopeForm::Plain);
    }

    QDateTime wallNow = QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc());
    qint64 monotonicMs = 0;
    QList<int> quits;
    RecordedDialogs dialogs;

private:
    TemporaryDataFolder m_folder;
};

// The listed property rows as "label|value|type", top first; with `markMasked`, "*" follows a
// masked value.
inline QStringList rowTexts(const PasswordsWindow &window, bool markMasked = false)
{
    QStringList rows;
    for (const qint64 index : window.PropertiesOrder) {
        const DesignTextField *value = window.PropertyValueInput[index];
        rows << window.PropertyLabelInput[index]->wholeText() + u'|' + value->wholeText() + u'|' + window.PropertyTypes.value(index)
                + (markMasked && value->textEcho() == QLineEdit::Password ? "*" : "");
    }
    return rows;
}

// `count` rows of every kind, a separator every fifth.
inline QString manyProperties(int count)
{
    static const char *const types[] = {"name", "password", "url", "separator", "shell"};
    QStringList rows;
    for (int row = 0; row < count; ++row)
        rows << QStringLiteral(R"({"label":"label %1","value":"value %1","type":"%2"})").arg(row).arg(types[row % 5]);
    return QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

// A record of the properties at the top level, as the window's store keeps it.
inline qint64 storeRecord(PasswordsWindow &w, const QString &properties)
{
    return w.CredentialInstance
        ->save_password(0, QStringLiteral("Many rows"), properties, QStringLiteral("notes"), -1, -1, std::nullopt, -1,
                        std::nullopt)
        .id;
}

} // namespace ostrelle::test
