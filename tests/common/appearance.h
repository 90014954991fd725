#pragma once
// The application's palette turned dark or light for the life of the object, so that a test
// sees the program in either appearance: a window colour darker than middle grey reads as dark.
#include <QApplication>
#include <QPalette>

namespace ostrelle::test {

class Appearance {
public:
    explicit Appearance(bool dark)
        : m_saved(QApplication::palette())
    {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
        QApplication::setPalette(palette);
    }
    ~Appearance() { QApplication::setPalette(m_saved); }
    Appearance(const Appearance &) = delete;
    Appearance &operator=(const Appearance &) = delete;

private:
    QPalette m_saved;
};

} // namespace ostrelle::test
