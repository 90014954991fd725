#include "app/window_frame.h"

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QMainWindow>

namespace ostrelle {

void useDesignFont(QWidget *window)
{
    QFont font = QApplication::font();
    font.setPixelSize(kDesignFontPixels);
    window->setFont(font);
}

void makeFixedCloseOnlyWindow(QMainWindow *window, const QSize &contentSize)
{
    useDesignFont(window);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    QWidget *content = window->centralWidget();
    if (!content) {
        content = new QWidget(window);
        window->setCentralWidget(content);
    }
    content->setFixedSize(contentSize);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace ostrelle
