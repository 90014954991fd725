#include "app/window_frame.h"

#include <QLayout>
#include <QMainWindow>

namespace ostrelle {

void makeFixedCloseOnlyWindow(QMainWindow *window, const QSize &contentSize)
{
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
