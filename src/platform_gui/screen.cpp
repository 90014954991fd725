#include "platform_gui/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ostrelle::platform {

QRect mainScreenGeometry()
{
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->geometry();
}

QRect screensArea()
{
    QRect area;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        area = area.united(screen->geometry());
    return area;
}

QMargins frameMargins(const QWidget *window)
{
    if (window->isVisible() && window->windowHandle())
        return window->windowHandle()->frameMargins();
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow *other : windows) {
        if (other->isVisible() && (other->type() == Qt::Window || other->type() == Qt::Dialog
                                   || other->type() == Qt::Sheet))
            return other->frameMargins();
    }
    // No window is shown yet (the first window of a start): a title bar and thin borders.
    return QMargins(4, 30, 4, 4);
}

namespace {

// Set by placeContentArea; it counts only while the window has not been shown.
const char *const kPlacedByContentArea = "ostrellePlacedByContentArea";

} // namespace

void placeContentArea(QWidget *window, const QRect &geometry)
{
    if (!window)
        return;
    window->setProperty(kPlacedByContentArea, true);
    window->setGeometry(geometry);
}

QRect keptInside(const QRect &frame, const QRect &area)
{
    QRect kept = frame;
    if (kept.right() > area.right())
        kept.moveRight(area.right());
    if (kept.bottom() > area.bottom())
        kept.moveBottom(area.bottom());
    if (kept.left() < area.left())
        kept.moveLeft(area.left());
    if (kept.top() < area.top())
        kept.moveTop(area.top());
    return kept;
}

void constrainWindowToScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins margins = frameMargins(window);
    // A shown window's position is its frame's corner; so is that of a window not yet shown
    // that was moved. One placed by its content area has its frame around that.
    const bool byContentArea = !window->isVisible() && window->property(kPlacedByContentArea).toBool();
    const QRect frame = byContentArea ? window->geometry().marginsAdded(margins)
                                      : QRect(window->pos(), window->size().grownBy(margins));
    const QPoint shift = keptInside(frame, screen->availableGeometry()).topLeft() - frame.topLeft();
    if (shift.isNull())
        return;
    if (byContentArea)
        placeContentArea(window, window->geometry().translated(shift));
    else
        window->move(window->pos() + shift);
}

QPoint sheetTopLeft(const QWidget *parent, const QWidget *sheet)
{
    const QRect content = parent->geometry();
    const QMargins margins = frameMargins(sheet);
    const int frameWidth = sheet->width() + margins.left() + margins.right();
    return {content.x() + (content.width() - frameWidth) / 2, content.y()};
}

bool isDarkMode()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    return window.lightness() < 128;
}

} // namespace ostrelle::platform
