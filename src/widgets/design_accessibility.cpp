// What assistive tools read of the design's controls.
#include "widgets/design_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

namespace ostrelle {

namespace {

bool g_listening = false;

// Resting fields hold their text with no echo, which a tool reads as empty: a tool that starts
// wakes them all, and none rests again while it listens.
class ToolWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        g_listening = active;
        if (!active)
            return;
        // Found first: waking a field deletes the copy of its start, a widget of the list.
        QList<DesignTextField *> fields;
        const QList<QWidget *> widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets) {
            if (auto *field = qobject_cast<DesignTextField *>(widget))
                fields.append(field);
        }
        for (DesignTextField *field : std::as_const(fields))
            field->assistiveToolStarted();
    }
};

// A picture canvas that acts as a button reads as a button that can be pressed, a handle that is
// dragged as a grip, and any other as a picture.
class PictureCanvasAccessible final : public QAccessibleWidget {
public:
    explicit PictureCanvasAccessible(PictureCanvas *canvas)
        : QAccessibleWidget(canvas)
    {
    }

    QAccessible::Role role() const override
    {
        if (canvas()->actsAsButton())
            return QAccessible::Button;
        return canvas()->actsAsGrip() ? QAccessible::Grip : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (canvas()->actsAsButton() && canvas()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && canvas()->actsAsButton())
            canvas()->press();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    PictureCanvas *canvas() const { return static_cast<PictureCanvas *>(widget()); }
};

QAccessibleInterface *designAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(PictureCanvas::staticMetaObject.className()))
        return new PictureCanvasAccessible(static_cast<PictureCanvas *>(object));
    return nullptr;
}

} // namespace

bool assistiveToolListening()
{
    return g_listening || QAccessible::isActive();
}

void followAssistiveTools()
{
    static const bool following = [] {
        // Lives as long as the process: the observers' list is torn down at its exit.
        QAccessible::installActivationObserver(new ToolWatch);
        QAccessible::installFactory(designAccessible);
        return true;
    }();
    Q_UNUSED(following);
}

} // namespace ostrelle
