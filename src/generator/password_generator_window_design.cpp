// The generator sheet's controls at their design places (logical pixels), in the design's font.
#include "generator/password_generator_window.h"

#include "app/hint_bubble.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/window_frame.h"
#include "generator/generator_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ostrelle {

namespace {

// The rightmost controls end at x 258 (142 + 116, 240 + 18) and the bottom row at y 312 (292 +
// 20), so 20 px stay free below, as above the title.
const QSize kContentSize(281, 332);

// Hands ownership to `content` through setParent and returns the same pointer with its own type,
// so a caller can store it without a cast. The geometry counts from the content's corner. A
// control placed once the content is already visible would also need its own show().
template <typename Control>
Control *place(QWidget *content, Control *control, const char *name, const QRect &geometry)
{
    control->setParent(content);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

QLabel *plainLabel(QWidget *content, const char *name, const char *text, const QRect &geometry)
{
    auto *label = place(content, new QLabel(QString::fromLatin1(text)), name, geometry);
    // QLabel otherwise guesses from the text whether it is rich text; this keeps it literal.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QCheckBox *checkBox(QWidget *content, const char *name, const char *caption, const QRect &geometry)
{
    return place(content, new QCheckBox(QString::fromLatin1(caption)), name, geometry);
}

QPushButton *pushButton(QWidget *content, const char *name, const char *caption, const QRect &geometry)
{
    auto *button = place(content, new QPushButton(QString::fromLatin1(caption)), name, geometry);
    // In a dialog, a focused auto-default button takes Return for itself. With this off, Return
    // stays with the one button made default in buildDesign().
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Fills the control members, so it has to run before anything uses them, and once per window: a
// second run would make a second set of controls. Inside, the controls come first, because the
// buddy, the names and the tab order need their pointers.
void PasswordGeneratorWindow::buildDesign()
{
    setWindowTitle(QStringLiteral("Preferences"));
    // setWindowFlags replaces all earlier flags. CustomizeWindowHint drops the default title bar
    // hints, so just the title and the close button are asked for.
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    // The fixed places fit the design's font, not whatever size the desktop sets.
    useDesignFont(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the layout's size hint and cannot be resized. With no margins, that is
    // exactly the content's fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("GeneratorContent"));
    m_content->setFixedSize(kContentSize);
    layout->addWidget(m_content);
    // A sheet has no menu bar of its own; the menu items' keys still reach it.
    MainMenuBar::instance().installShortcuts(this);

    QWidget *c = m_content;
    Label1 = plainLabel(c, "Label1", "Password Format", {28, 20, 126, 20});
    UpperCharsCheckBox = checkBox(c, "UpperCharsCheckBox", "Upper Characters", {30, 52, 139, 20});
    LowerCharsCheckBox = checkBox(c, "LowerCharsCheckBox", "Lower Characters", {30, 79, 139, 20});
    NumbersCheckBox = checkBox(c, "NumbersCheckBox", "Numbers", {30, 106, 139, 20});
    SpecialCharsCheckBox = checkBox(c, "SpecialCharsCheckBox", "Special Characters", {30, 133, 158, 20});
    DashSeparationCheckBox = checkBox(c, "DashSeparationCheckBox", "Divided by dashes", {30, 160, 158, 20});
    Label2 = plainLabel(c, "Label2", "Length", {30, 192, 100, 20});
    // The field is 2 px taller than its label and starts 1 px higher, so both centre on y 202 (191
    // + 11, 192 + 10).
    LengthInput = place(c, new QLineEdit, "LengthInput", {181, 191, 61, 22});
    LengthUpDownArrows = place(c, new UpDownArrows(nullptr), "LengthUpDownArrows", {245, 190, 13, 23});
    PasswordInput = place(c, new QLineEdit, "PasswordInput", {30, 226, 181, 22});
    GeneratePasswordCanva = place(c, new PictureButton(nullptr), "GeneratePasswordCanva", {215, 229, 18, 18});
    GeneratePasswordCanva->setPicture(pictures::sync_alt());
    PropertyCopyButton = place(c, new PictureButton(nullptr), "PropertyCopyButton", {240, 229, 18, 18});
    PropertyCopyButton->setPicture(pictures::copy());
    SaveSettingsCheckBox = checkBox(c, "SaveSettingsCheckBox", "Save Settings", {30, 260, 158, 20});
    ClosePushButton = pushButton(c, "ClosePushButton", "Close", {30, 292, 80, 20});
    SetPasswordButton = pushButton(c, "SetPasswordButton", "Set Password", {142, 292, 116, 20});

    // What assistive tools call the controls that have no caption of their own.
    Label2->setBuddy(LengthInput);
    LengthUpDownArrows->upButton()->setAccessibleName(QStringLiteral("Longer"));
    LengthUpDownArrows->downButton()->setAccessibleName(QStringLiteral("Shorter"));
    PasswordInput->setAccessibleName(QStringLiteral("Generated password"));
    GeneratePasswordCanva->setAccessibleName(QStringLiteral("Generate password"));
    PropertyCopyButton->setAccessibleName(QStringLiteral("Copy password"));

    // Return presses Set Password; Escape closes the sheet as Close does.
    SetPasswordButton->setDefault(true);

    // Set Password comes before the length field here, although it stands at the bottom of the
    // sheet.
    QWidget *const tabOrder[] = {UpperCharsCheckBox, LowerCharsCheckBox, NumbersCheckBox, SpecialCharsCheckBox,
                                 DashSeparationCheckBox, SetPasswordButton, LengthInput, PasswordInput,
                                 SaveSettingsCheckBox, ClosePushButton};
    // Each call puts the second control right after the first, so the pairs must run front to
    // back; ten controls take nine calls.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    m_hints = new HintBubbles(m_content);
}

} // namespace ostrelle
