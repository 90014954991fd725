/*
 * Turns the fonts, frames and margins of live widgets into pixel numbers. The text area functions
 * work from geometry and margins without laying out text, while heightForText sets the font's line
 * height against the room the style leaves inside the control.
 */
#include "mainwindow/control_metrics.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ostrelle::mainwindow {

platform::FontSpec fontSpecOf(const QFont &font)
{
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the resolved size.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return {font.family(), double(pixels), font.bold()};
}

int textAreaWrapWidth(const QPlainTextEdit &area)
{
    // Each margin is rounded up before doubling: 3.5 gives 8, not 7.
    const int margins = 2 * int(std::ceil(area.document()->documentMargin()));
    int width = area.width() - 2 * area.frameWidth() - margins;
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= area.verticalScrollBar()->sizeHint().width();
    // An area narrower than its frame and margins still yields a positive width.
    return std::max(1, width);
}

int textAreaChromeHeight(const QPlainTextEdit &area)
{
    return 2 * area.frameWidth() + 2 * int(std::ceil(area.document()->documentMargin()));
}

namespace {

// The height of the line in which the control draws its text, at its present height.
int textRoom(const QWidget &control)
{
    if (const auto *field = qobject_cast<const QLineEdit *>(&control)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        // The field keeps a pixel above and below its line.
        return contents.height() - field->textMargins().top() - field->textMargins().bottom() - 2;
    }
    if (const auto *button = qobject_cast<const QPushButton *>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).height();
    }
    return control.contentsRect().height();
}

} // namespace

int heightForText(const QWidget &control, int designHeight)
{
    // Negative when there is room to spare. A control 22 px high with 16 px of room and a 20 px
    // line lacks 4, so it needs 26, or `designHeight` if that is more.
    const int missing = QFontMetrics(control.font()).height() - textRoom(control);
    return std::max(designHeight, control.height() + missing);
}

} // namespace ostrelle::mainwindow
