/*
 * Registers, for each of the eight control arrays of a property row, a function that makes one new
 * control, and makes no control itself. When a maker runs, it creates the control on the parent
 * the window names at that moment, sets its name, place and look through the shared helpers, then
 * hooks its events to the window's handlers. The makers ignore the index they are given: the
 * handlers receive the control itself. The makers have to be in place before the first member of
 * an array is made.
 */
#include "mainwindow/form/property_row_design.h"

#include "app/pictures.h"
#include "mainwindow/passwords_window.h"

#include <QLineEdit>

namespace ostrelle::property_row_design {

namespace {

// The edges a control is locked to. The value input has both left and right, the three buttons
// have the right without the left, and the label input and static label have the left without the
// right.
constexpr Locks kLeftTop = Lock::Left | Lock::Top;
constexpr Locks kLeftTopRight = Lock::Left | Lock::Top | Lock::Right;
constexpr Locks kTopRight = Lock::Top | Lock::Right;

// Returns the control under its own type rather than as a QWidget, so that the callers can go on
// to set members such as KeyUp or the backdrop.
template <typename Control>
Control *placed(PasswordsWindow &w, Control *control, const char *name, const QRect &geometry, Locks locks)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    w.canvas()->locks().lock(control, locks);
    return control;
}

DesignTextField *textField(PasswordsWindow &w, const char *name, const QRect &geometry, Locks locks)
{
    // A row's label and value inputs are reached by Tab, the label input first.
    auto *field = placed(w, new DesignTextField(w.newRowControlsParent()), name, geometry, locks);
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

// A row button: a picture that takes the keyboard focus, so that it answers keys.
PictureCanvas *rowButton(PasswordsWindow &w, const char *name, const QPixmap &picture, const QRect &geometry)
{
    auto *button = placed(w, new PictureCanvas(w.newRowControlsParent()), name, geometry, kTopRight);
    button->setBackdrop(picture);
    // ClickFocus keeps the buttons out of the Tab order, so Tab runs through the inputs. A button
    // still gets the focus from a click or from a setFocus call.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

// A line takes its place from its two end points instead of a rectangle, and no locks are
// registered for it here.
DesignLine *separatorLine(PasswordsWindow &w, const char *name, const QPoint &from, const QPoint &to)
{
    auto *line = new DesignLine(w.newRowControlsParent());
    line->setObjectName(QString::fromLatin1(name));
    line->colour = QColor(0xCC, 0xCC, 0xCC);
    line->thickness = 1;
    line->setEndPoints(from, to);
    return line;
}

} // namespace

void installMakers(PasswordsWindow &w)
{
    // The makers run after this function has returned, so they capture this pointer by value. The
    // window must outlive them.
    PasswordsWindow *window = &w;

    w.PropertyValueInput.setMaker([window](qint64) {
        // The negative top puts a new control wholly above its parent's upper edge: -74 plus the
        // height of 22 ends at -52. It stays out of sight there until a layout pass gives it its
        // row's place.
        DesignTextField *field = textField(*window, "PropertyValueInput", {105, -74, 157, 22}, kLeftTopRight);
        // Only a password row shows its value in the clear, and only on request.
        field->setTextEcho(QLineEdit::Password);
        // The handler is stored in the field it captures, so the plain pointer cannot outlive the
        // field.
        field->KeyUp = [window, field](const QString &key) { window->PropertyValueInput_KeyUp(field, key); };
        return field;
    });

    w.PropertyCopyButton.setMaker([window](qint64) {
        PictureCanvas *button = rowButton(*window, "PropertyCopyButton", pictures::copy(), {298, -74, 21, 22});
        button->MouseDown = [window, button](int x, int y) { return window->PropertyCopyButton_MouseDown(button, x, y); };
        button->MouseEnter = [window, button] { window->PropertyCopyButton_MouseEnter(button); };
        button->MouseExit = [window, button] { window->PropertyCopyButton_MouseExit(button); };
        button->KeyDown = [window, button](const QString &key) { return window->PropertyCopyButton_KeyDown(button, key); };
        return button;
    });

    w.PropertyDropdownButton.setMaker([window](qint64) {
        PictureCanvas *button =
            rowButton(*window, "PropertyDropdownButton", pictures::chevron_down_disabled(), {317, -74, 21, 22});
        button->MouseDown = [window, button](int x, int y) {
            return window->PropertyDropdownButton_MouseDown(button, x, y);
        };
        button->MouseEnter = [window, button] { window->PropertyDropdownButton_MouseEnter(button); };
        button->MouseExit = [window, button] { window->PropertyDropdownButton_MouseExit(button); };
        return button;
    });

    w.PropertyLabelInput.setMaker([window](qint64) {
        DesignTextField *field = textField(*window, "PropertyLabelInput", {0, -74, 100, 22}, kLeftTop);
        field->KeyUp = [window, field](const QString &key) { window->PropertyLabelInput_KeyUp(field, key); };
        field->KeyDown = [window, field](const QString &key) { return window->PropertyLabelInput_KeyDown(field, key); };
        return field;
    });

    w.PropertyRunButton.setMaker([window](qint64) {
        PictureCanvas *button = rowButton(*window, "PropertyRunButton", pictures::play(), {274, -74, 21, 22});
        button->MouseDown = [window, button](int x, int y) { return window->PropertyRunButton_MouseDown(button, x, y); };
        button->MouseEnter = [window, button] { window->PropertyRunButton_MouseEnter(button); };
        button->MouseExit = [window, button] { window->PropertyRunButton_MouseExit(button); };
        button->KeyDown = [window, button](const QString &key) { return window->PropertyRunButton_KeyDown(button, key); };
        return button;
    });

    // Both lines are 93 long: this one runs from 2 to 95, within the label input's columns 0 to
    // 100, and the value line from 111 to 204, starting inside the value input.
    w.PropertyLabelSeparatorLine.setMaker([window](qint64) {
        return separatorLine(*window, "PropertyLabelSeparatorLine", {2, -83}, {95, -83});
    });
    w.PropertyValueSeparatorLine.setMaker([window](qint64) {
        return separatorLine(*window, "PropertyValueSeparatorLine", {111, -84}, {204, -84});
    });

    w.PropertyLabel.setMaker([window](qint64) {
        return placed(*window, new DesignLabel(QStringLiteral("label"), window->newRowControlsParent()), "PropertyLabel",
                      {10, -62, 100, 20}, kLeftTop);
    });
}

} // namespace ostrelle::property_row_design
