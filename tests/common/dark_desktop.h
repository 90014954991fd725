#pragma once
// A whole dark desktop palette for the life of the object (a common dark colour scheme: window
// RGB 34, 32, 32, fields RGB 61, 61, 61, buttons RGB 66, 66, 69, white texts), and what a test
// reads of the colours a window then draws: a picture's colour and the colour behind a control.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace ostrelle::test {

class DarkDesktop {
public:
    DarkDesktop()
        : m_saved(QApplication::palette())
    {
        QPalette palette;
        const QColor white(0xFF, 0xFF, 0xFF);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, white);
            palette.setColor(group, QPalette::Text, white);
            palette.setColor(group, QPalette::ButtonText, white);
        }
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
        palette.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
        palette.setColor(QPalette::Base, QColor(0x3D, 0x3D, 0x3D));
        palette.setColor(QPalette::AlternateBase, QColor(0x5C, 0x5B, 0x5A));
        palette.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
        palette.setColor(QPalette::Light, QColor(0x97, 0x97, 0x97));
        palette.setColor(QPalette::Midlight, QColor(0x5E, 0x5C, 0x5B));
        palette.setColor(QPalette::Dark, QColor(0x30, 0x2F, 0x2E));
        palette.setColor(QPalette::Mid, QColor(0x4A, 0x49, 0x47));
        palette.setColor(QPalette::Shadow, QColor(0xE7, 0xE4, 0xE0));
        palette.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8A));
        palette.setColor(QPalette::HighlightedText, QColor(0xF9, 0xF9, 0xF9));
        QApplication::setPalette(palette);
    }
    ~DarkDesktop() { QApplication::setPalette(m_saved); }
    DarkDesktop(const DarkDesktop &) = delete;
    DarkDesktop &operator=(const DarkDesktop &) = delete;

private:
    QPalette m_saved;
};

// The colour of a picture drawn in one colour: that of its most opaque pixel.
inline QColor pictureColour(const QPixmap &picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > best.alpha())
                best = pixel;
        }
    }
    best.setAlpha(255);
    return best;
}

// The colour the window draws at the middle of `control` while the control is hidden: what the
// control stands on.
inline QColor colourBehind(QWidget *control)
{
    QWidget *window = control->window();
    const QPoint middle = control->mapTo(window, control->rect().center());
    const bool shown = control->isVisible();
    control->hide();
    const QImage image = window->grab().toImage();
    control->setVisible(shown);
    return image.pixelColor(middle * image.devicePixelRatio());
}

} // namespace ostrelle::test
