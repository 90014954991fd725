/*
 * Fills the preferences sheet from the stored file and writes the user's entries back. The
 * constructor builds the controls, connects the buttons and reads the file through a temporary
 * Preferences. Save goes through save(), which checks the minutes before anything is written;
 * Cancel closes without writing.
 */
#include "app/preferences_window.h"

#include "app/preferences.h"
#include "app/preferences_window_state.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace ostrelle {

using platform::Dialogs;
using platform::guarded;

PreferencesWindow::PreferencesWindow(QWidget *parent)
    : QDialog(parent)
{
    // Must come first: it creates the controls, whose pointers are null until then.
    buildDesign();
    connect(PushButton1, &QPushButton::clicked, this, [this] { guarded([this] { PushButton1_Action(); }); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { guarded([this] { PushButton2_Action(); }); });

    // A read failure is shown over the parent, as this sheet is not on the screen yet.
    const Preferences preferences(parent);
    SessionDurationInput->setText(QString::number(sessionMinutesShown(preferences.SessionDuration)));
    ShellPathInput->setText(preferences.ShellDirectoryPath);
    AdvancedOptionsCheckBox->setChecked(preferences.AdvancedOptions);
}

PreferencesWindow *PreferencesWindow::openSheet(QWidget *parent)
{
    auto *sheet = new PreferencesWindow(parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Attached to its window as a sheet, and only then kept on the screen: the sheet's place
    // is known once it is placed on its parent.
    if (parent)
        sheet->move(platform::sheetTopLeft(parent, sheet));
    platform::constrainWindowToScreen(sheet);
    sheet->open();
    return sheet;
}

bool PreferencesWindow::save()
{
    const std::optional<qint64> minutes = sessionMinutesEntered(SessionDurationInput->text());
    if (!minutes) {
        Dialogs::message(this, QStringLiteral("Session Duration has to be between 1 or 100 minutes"));
        return false;
    }
    // The file holds seconds: 15 minutes go in as 900, and 1 to 100 minutes give exactly the 60 to
    // 6000 that loading accepts.
    Preferences::write(*minutes * 60, ShellPathInput->text(), AdvancedOptionsCheckBox->isChecked());
    return true;
}

void PreferencesWindow::PushButton1_Action()
{
    // Refused minutes leave the sheet open for correction; a write that throws also skips the
    // message and accept().
    if (!save())
        return;
    Dialogs::message(this, QStringLiteral("Saved Successfully\nRestart the app for applying the changes."));
    accept();
}

void PreferencesWindow::PushButton2_Action()
{
    reject();
}

} // namespace ostrelle
