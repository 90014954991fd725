/*
 * Creates the controls of the preferences sheet at fixed positions and sets how the keyboard moves
 * through them. The member pointers are set here, so the constructor calls buildDesign before it
 * uses any control.
 */
#include "app/preferences_window.h"

#include "app/window_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ostrelle {

namespace {
// Returns the control with its own type, so that the result can go straight into the member. The
// window becomes its parent and thereby deletes it.
template <typename Control>
Control *place(QWidget *window, Control *control, const char *name, int left, int top, int width,
               int height)
{
    control->setParent(window);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}
} // namespace

void PreferencesWindow::buildDesign()
{
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    // The right column ends at 549 (315 + 234, and 469 + 80 for Save), which leaves the same
    // margin of 20 as on the left.
    setFixedSize(569, 182);
    useDesignFont(this);

    Label1 = place(this, new QLabel(QStringLiteral("Duration of a Session in minutes")), "Label1", 20, 22, 223, 20);
    SessionDurationInput = place(this, new QLineEdit, "SessionDurationInput", 315, 20, 234, 22);
    SessionDurationInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AdvancedOptionsCheckBox =
        place(this, new QCheckBox(QStringLiteral("Advanced Options")), "AdvancedOptionsCheckBox", 20, 54, 161, 20);
    Label3 = place(this, new QLabel(QStringLiteral("storing and running shell commands")), "Label3", 43, 76, 306, 20);
    Label2 = place(this, new QLabel(QStringLiteral("Path, where shell commands are executed")), "Label2", 20, 102,
                   283, 20);
    ShellPathInput = place(this, new QLineEdit, "ShellPathInput", 315, 100, 234, 22);
    PushButton1 = place(this, new QPushButton(QStringLiteral("Save")), "PushButton1", 469, 142, 80, 20);
    PushButton2 = place(this, new QPushButton(QStringLiteral("Cancel")), "PushButton2", 20, 142, 80, 20);

    // Assistive tools name each field by the caption beside it.
    Label1->setBuddy(SessionDurationInput);
    Label2->setBuddy(ShellPathInput);

    // Return saves; Cancel is reached by its button or by Escape.
    PushButton1->setDefault(true);
    // In a dialog a focused auto-default button takes over Return, so without this Return on
    // Cancel would discard the entries.
    PushButton2->setAutoDefault(false);

    // Each call puts its second control right after its first, so the calls must follow the chain
    // from front to back.
    setTabOrder(SessionDurationInput, ShellPathInput);
    setTabOrder(ShellPathInput, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, AdvancedOptionsCheckBox);
}

} // namespace ostrelle
