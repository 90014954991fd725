// The main window's settings file "w": restored by the constructor, written by the close step.
// The window's place and size are those of its content area, below the menu bar.
#include "mainwindow/passwords_window.h"

#include "app/app.h"
#include "mainwindow/main_window_settings.h"
#include "platform/data_folder.h"
#include "store/credential.h"

#include <QDebug>
#include <QLayout>

namespace ostrelle {

QString PasswordsWindow::settings_file()
{
    return platform::DataFolder::filePath(QStringLiteral("w"));
}

QRect PasswordsWindow::contentGeometry() const
{
    return QRect(geometry().topLeft() + m_canvas->pos(), m_canvas->size());
}

// The window grows by the menu bar above the content area, so that the content area gets the
// size and place asked for.
void PasswordsWindow::setContentGeometry(const QRect &content)
{
    const QPoint offset = m_canvas->pos();
    const QSize extra = size() - m_canvas->size();
    setGeometry(QRect(content.topLeft() - offset, content.size() + extra));
    // A window that is not shown yet lays out its content only when asked to.
    layout()->invalidate();
    layout()->activate();
}

// A "w" that is missing, damaged or incomplete leaves the defaults: the window is centred.
void PasswordsWindow::restoreSettings()
{
    const std::optional<MainWindowSettings> settings = readMainWindowSettings(settings_file());
    if (!settings) {
        App::set_window_to_center(this);
        return;
    }
    search_passwords_box_percent = settings->searchBoxPercent;
    FormLabelsPercent = settings->formLabelsPercent;
    setContentGeometry(settings->contentGeometry);
    CurrentRecordID = settings->lastRecordId;
    CurrentFolderID = settings->lastFolderId;
    if (settings->lastUsedProperties)
        LastUsedPropertyPosition = *settings->lastUsedProperties;
}

MainWindowSettings PasswordsWindow::currentSettings() const
{
    MainWindowSettings settings;
    settings.searchBoxPercent = search_passwords_box_percent;
    settings.formLabelsPercent = FormLabelsPercent;
    settings.contentGeometry = contentGeometry();
    settings.lastRecordId = CurrentRecordID;
    settings.lastFolderId = CurrentFolderID;
    settings.lastUsedProperties = LastUsedPropertyPosition;
    return settings;
}

// It runs however the window closes, the session's expiry included. Nothing may stop the close:
// a failure only costs the remembered state, and is written to the debug log.
void PasswordsWindow::Event_Close()
{
    try {
        constrain_current_folder_to_current_item();
        writeMainWindowSettings(settings_file(), currentSettings());
    } catch (const std::exception &error) {
        qDebug().noquote() << "Main window settings not written:" << error.what();
    }
}

} // namespace ostrelle
