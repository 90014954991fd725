/*
 * Builds labels, fields and buttons at fixed pixel rectangles, and keeps those rectangles right
 * when a page moves or the whole design is scaled. A control that sits on a page gets a placement
 * object, which remembers its rectangle in content coordinates and works out the local one again
 * on each page event it watches for. Scaling therefore changes the remembered rectangle for such
 * controls and the widget geometry for direct children. Button keys are window shortcuts that
 * click the button.
 */
#include "widgets/design_helpers.h"

#include "platform_gui/screen.h"

#include <QEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace ostrelle::design {

namespace {

// Keeps one control at a fixed place in the content area while its page moves inside it.
class ContentPlacement : public QObject {
public:
    ContentPlacement(QWidget *control, QWidget *content, const QRect &geometry)
        : QObject(control), m_control(control), m_content(content), m_geometry(geometry)
    {
        // The control must already have a parent here, and `content` must be an ancestor of that
        // parent, or the mapping in place() has no meaning.
        control->parentWidget()->installEventFilter(this);
        place();
    }

    QWidget *content() const { return m_content; }
    void setGeometry(const QRect &geometry)
    {
        m_geometry = geometry;
        place();
    }
    QRect geometry() const { return m_geometry; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control->parentWidget()
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // Returning false lets the page still handle its own event.
        return false;
    }

private:
    void place()
    {
        // With the page's origin at (10, 30) in the content, a rectangle at (50, 100) puts the
        // control at (40, 70) on its page; the size stays the same.
        const QPoint pageOrigin = m_control->parentWidget()->mapTo(m_content, QPoint(0, 0));
        m_control->setGeometry(m_geometry.translated(-pageOrigin));
    }

    QWidget *m_control;
    QWidget *m_content;
    QRect m_geometry;
};

QRect scaled(const QRect &rect, double factor)
{
    // Position and size are each rounded on their own: at 1.25, x 10 becomes 13 and height 21
    // becomes 26.
    return {qRound(rect.x() * factor), qRound(rect.y() * factor), qRound(rect.width() * factor),
            qRound(rect.height() * factor)};
}

void pressOn(QWidget *window, QPushButton *button, std::initializer_list<QKeySequence> keys)
{
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        // With `button` as the context object, the connection ends when the button is destroyed,
        // so the captured pointer is not used after that.
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
}

} // namespace

void setTextColour(QWidget *control, const QColor &light, const QColor &dark)
{
    // The mode is read once, at the call; a later switch between light and dark needs another
    // call.
    const QColor colour = platform::isDarkMode() ? dark : light;
    if (!colour.isValid())
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

QLabel *label(QWidget *parent, const LabelSpec &spec)
{
    auto *control = new QLabel(QString::fromUtf8(spec.text), parent);
    control->setObjectName(QString::fromLatin1(spec.name));
    // Text that looks like markup is shown literally instead of being detected as rich text.
    control->setTextFormat(Qt::PlainText);
    control->setGeometry(spec.geometry);
    setTextColour(control, spec.colour, spec.darkColour);
    if (spec.bold) {
        QFont font = control->font();
        font.setBold(true);
        control->setFont(font);
    }
    if (spec.centred)
        control->setAlignment(Qt::AlignCenter);
    return control;
}

QLineEdit *textField(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *control = new QLineEdit(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QPlainTextEdit *textArea(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *control = new QPlainTextEdit(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    control->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word longer than the line breaks inside itself; with no horizontal scroll bar its end
    // would otherwise be out of sight.
    control->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    control->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    control->setTabChangesFocus(true);
    return control;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *control = new QPushButton(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    // In a dialog, an auto-default button becomes the default when it takes focus; turning this
    // off leaves that role to makeDefaultButton().
    control->setAutoDefault(false);
    return control;
}

void placeInContentCoordinates(QWidget *control, QWidget *content, const QRect &geometry)
{
    // The control owns the placement as its QObject parent and deletes it.
    new ContentPlacement(control, content, geometry);
}

void scaleDesign(QWidget *content, double factor)
{
    if (factor == 1.0)
        return;
    // The class has no Q_OBJECT macro, so placements are found by dynamic_cast among all
    // descendants. Those made for another content widget are skipped.
    for (QObject *object : content->findChildren<QObject *>()) {
        auto *placement = dynamic_cast<ContentPlacement *>(object);
        if (placement && placement->content() == content)
            placement->setGeometry(scaled(placement->geometry(), factor));
    }
    for (QWidget *control : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window has its geometry in screen coordinates, not in the content's.
        if (control->isWindow() || (content->layout() && content->layout()->indexOf(control) >= 0))
            continue;
        // Factors add up over calls, since the current geometry is scaled: 1.5 twice gives 2.25. A
        // page resized here sends events that make its placements run again.
        control->setGeometry(scaled(control->geometry(), factor));
    }
}

void makeDefaultButton(QWidget *window, QPushButton *button)
{
    button->setDefault(true);
    pressOn(window, button, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
}

void makeCancelButton(QWidget *window, QPushButton *button)
{
    pressOn(window, button, {QKeySequence(Qt::Key_Escape)});
}

} // namespace ostrelle::design
