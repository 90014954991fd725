#include "mainwindow/control_metrics.h"

#include <QFont>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ostrelle::mainwindow {

platform::FontSpec fontSpecOf(const QFont &font)
{
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return {font.family(), double(pixels), font.bold()};
}

int textAreaWrapWidth(const QPlainTextEdit &area)
{
    const int margins = 2 * int(std::ceil(area.document()->documentMargin()));
    int width = area.width() - 2 * area.frameWidth() - margins;
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= area.verticalScrollBar()->sizeHint().width();
    return std::max(1, width);
}

int textAreaChromeHeight(const QPlainTextEdit &area)
{
    return 2 * area.frameWidth() + 2 * int(std::ceil(area.document()->documentMargin()));
}

} // namespace ostrelle::mainwindow
