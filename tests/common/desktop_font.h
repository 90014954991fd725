#pragma once
// The application's font set to a size in points for the life of the object, as a desktop
// with a larger font gives it to the program.
#include <QApplication>
#include <QFont>

namespace ostrelle::test {

class DesktopFont {
public:
    explicit DesktopFont(int points)
        : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~DesktopFont() { QApplication::setFont(m_saved); }
    DesktopFont(const DesktopFont &) = delete;
    DesktopFont &operator=(const DesktopFont &) = delete;

private:
    QFont m_saved;
};

} // namespace ostrelle::test
