#include "platform/gui/screen.h"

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

void constrainWindowToScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A window's position is that of its frame's top-left corner, shown or not.
    QRect frame(window->pos(), window->size().grownBy(frameMargins(window)));
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    // A window that lies inside stays where it is: before it is first shown its frame is not
    // known yet, and a move would place its frame where its content area was asked to be.
    if (frame.topLeft() != window->frameGeometry().topLeft())
        window->move(frame.topLeft());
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
