#include "platform_gui/text_measurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>

namespace ostrelle::platform {

namespace {

QFont qtFont(const FontSpec &spec)
{
    QFont font = QGuiApplication::font();
    if (!spec.family.isEmpty())
        font.setFamily(spec.family);
    if (qRound(spec.size) >= 1)
        font.setPixelSize(qRound(spec.size));
    font.setBold(spec.bold);
    return font;
}

} // namespace

double QtTextMeasurer::lineWidth(const QString &text, const FontSpec &font) const
{
    return QFontMetricsF(qtFont(font)).horizontalAdvance(text);
}

// Lines are laid out as a plain text area lays them out, the leading below each line included,
// so that a box sized by this height shows its text whole. The empty text is laid out the same
// way, as one empty line: its height then matches that of any one line of text.
double QtTextMeasurer::wrappedHeight(const QString &text, const FontSpec &font, double width) const
{
    // A text layout breaks lines only at line separators: each line end of the text becomes one.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, qtFont(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(qMax(1.0, width));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

const TextMeasurer &textMeasurer()
{
    static const QtTextMeasurer measurer;
    return measurer;
}

} // namespace ostrelle::platform
