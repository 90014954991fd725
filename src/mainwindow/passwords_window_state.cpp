// The main window's settings file "w": restored by the constructor, written by the close step.
// The window's place and size are those of its content area, below the menu bar.
#include "mainwindow/passwords_window.h"

#include "app/app.h"
#include "mainwindow/form/record_form.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/width_fitting.h"
#include "platform/data_folder.h"
#include "platform_gui/screen.h"
#include "store/credential.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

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
    platform::placeContentArea(this, QRect(content.topLeft() - offset, content.size() + extra));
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
    // A size saved on a larger screen, or written by hand, would put the window's buttons off
    // the screen (and a huge one costs memory and seconds at every start).
    const MainWindowSettings fitted = fittedToScreen(*settings, availableAreaFor(settings->contentGeometry), chrome());
    search_passwords_box_percent = fitted.searchBoxPercent;
    FormLabelsPercent = fitted.formLabelsPercent;
    setContentGeometry(fitted.contentGeometry);
    CurrentRecordID = fitted.lastRecordId;
    CurrentFolderID = fitted.lastFolderId;
    if (fitted.lastUsedProperties)
        LastUsedPropertyPosition = *fitted.lastUsedProperties;
}

// What the window adds around its content area: the frame, and the menu bar above.
QMargins PasswordsWindow::chrome() const
{
    const QRect content(m_canvas->pos(), m_canvas->size());
    const QMargins inside(content.left(), content.top(), width() - content.right() - 1,
                          height() - content.bottom() - 1);
    return inside + platform::frameMargins(this);
}

// The available area of the screen that a content area at `content` would lie on: the one it
// overlaps most, else the nearest one.
QRect PasswordsWindow::availableAreaFor(const QRect &content)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QScreen *primary = QGuiApplication::primaryScreen();
    return mainwindow::fittingScreen(content, areas, primary ? primary->availableGeometry() : QRect());
}

MainWindowSettings PasswordsWindow::currentSettings() const
{
    MainWindowSettings settings;
    // The user's shares, not those that edit mode shows widened.
    const mainwindow::Percentages shares = m_recordForm->chosenShares();
    settings.searchBoxPercent = shares.searchBox;
    settings.formLabelsPercent = shares.formLabels;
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
