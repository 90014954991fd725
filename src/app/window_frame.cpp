/*
 * Sets the design's font on windows and builds fixed-size ones whose font and content area share
 * one scale factor.
 */
#include "app/window_frame.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLayout>
#include <QMainWindow>

namespace ostrelle {

void useDesignFont(QWidget *window)
{
    QFont font = QApplication::font();
    font.setPixelSize(kDesignFontPixels);
    window->setFont(font);
}

double fixedWindowScale()
{
    // The size of the design's own system font, which the designs' places were made for.
    constexpr int kDesignSystemFontPixels = 13;
    // QFontInfo resolves a font set in points to pixels, where QFont::pixelSize() returns -1.
    const int desktop = QFontInfo(QApplication::font()).pixelSize();
    // A desktop size of 13 gives 1; 15 gives 15 / 12 = 1.25, and the window's font becomes 15
    // pixels.
    return desktop <= kDesignSystemFontPixels ? 1.0 : double(desktop) / kDesignFontPixels;
}

double makeFixedCloseOnlyWindow(QMainWindow *window, const QSize &contentSize)
{
    const double scale = fixedWindowScale();
    QFont font = QApplication::font();
    font.setPixelSize(qRound(kDesignFontPixels * scale));
    window->setFont(font);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    QWidget *content = window->centralWidget();
    if (!content) {
        content = new QWidget(window);
        window->setCentralWidget(content);
    }
    content->setFixedSize(contentSize * scale);
    // With this constraint the window keeps to its size hint: the fixed content plus any menu bar.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return scale;
}

} // namespace ostrelle
