#pragma once
// A text measurer with fixed character widths, so that layout tests give the same numbers on
// every machine: each character is `charWidth` pixels wide (times 1.5 in bold), each line
// `lineHeight` high, and wrapping breaks at whole characters.
#include "platform_gui/text_measurer.h"

#include <QtMath>

namespace ostrelle::test {

class FixedWidthMeasurer final : public platform::TextMeasurer {
public:
    explicit FixedWidthMeasurer(double charWidth = 10, double lineHeight = 20)
        : m_charWidth(charWidth), m_lineHeight(lineHeight) {}

    double lineWidth(const QString &text, const platform::FontSpec &font) const override
    {
        return text.size() * width(font);
    }
    double wrappedHeight(const QString &text, const platform::FontSpec &font, double wrapWidth) const override
    {
        const int perLine = qMax(1, int(wrapWidth / width(font)));
        const int lines = qMax(1, int(qCeil(double(text.size()) / perLine)));
        return lines * m_lineHeight;
    }

private:
    double width(const platform::FontSpec &font) const { return font.bold ? m_charWidth * 1.5 : m_charWidth; }

    double m_charWidth;
    double m_lineHeight;
};

} // namespace ostrelle::test
