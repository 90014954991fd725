/*
 * Draws a clickable picture and a stacked pair of arrow buttons, and passes presses on to
 * callbacks that the owner assigns. A mouse press and an assistive tool's press both end in
 * MouseDown, the first with its own position, the second through press() with the middle of the
 * widget. Callbacks run inside platform::guarded and are tested when the press arrives, so they
 * may be set after construction or left empty.
 */
#include "generator/generator_controls.h"

#include "platform_gui/error_boundary.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace ostrelle {

namespace {

// A picture button reads as a button that can be pressed.
class PictureButtonAccessible final : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // A disabled button offers no press action, in step with press(), which does nothing then.
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            static_cast<PictureButton *>(widget())->press();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *pictureButtonAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(PictureButton::staticMetaObject.className()))
        return new PictureButtonAccessible(static_cast<PictureButton *>(object));
    // A null result tells Qt that this factory does not handle the class, so others can answer.
    return nullptr;
}

} // namespace

PictureButton::PictureButton(QWidget *parent)
    : QWidget(parent)
{
    // The static initialiser runs once per process, so further buttons do not install the factory
    // again.
    static const bool readable = [] {
        QAccessible::installFactory(pictureButtonAccessible);
        return true;
    }();
    Q_UNUSED(readable);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PictureButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureButton::press()
{
    // This call does not pass through Qt's mouse delivery, which withholds presses from disabled
    // widgets, so the enabled state is tested here.
    if (MouseDown && isEnabled())
        platform::guarded([this] { MouseDown(width() / 2, height() / 2); });
}

void PictureButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = m_picture.deviceIndependentSize().toSize();
    // A picture that fits keeps its size; a 40x20 one in a 20x20 area is drawn at 20x10.
    const QSize fitted = size.boundedTo(this->size()) == size ? size : size.scaled(this->size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), fitted), m_picture);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !MouseDown) {
        // The base handler ignores the event, so the press can travel on to the parent.
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    platform::guarded([&] { MouseDown(at.x(), at.y()); });
}

namespace {
QToolButton *arrowButton(QWidget *parent, Qt::ArrowType arrow, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}
} // namespace

UpDownArrows::UpDownArrows(QWidget *parent)
    : QWidget(parent)
    , m_up(arrowButton(this, Qt::UpArrow, "UpArrow"))
    , m_down(arrowButton(this, Qt::DownArrow, "DownArrow"))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] {
        if (Up)
            platform::guarded(Up);
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        if (Down)
            platform::guarded(Down);
    });
}

void UpDownArrows::resizeEvent(QResizeEvent *)
{
    // The lower button takes the odd pixel: a height of 25 splits into 12 and 13.
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

} // namespace ostrelle
