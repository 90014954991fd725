#pragma once
// Text measurement for the list: the width of one line of text in a font. The browser's logic
// takes a measurer, so that tests measure with a fixed width per character while the program
// measures with the platform's fonts (whose sizes differ between machines).
#include <QString>
#include <QtGlobal>

namespace ostrelle::browser {

struct TextFont {
    QString name;     // empty: the platform's default font
    qint64 size = -1; // in points; -1: the default size
    bool bold = false;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width in pixels of `text` drawn on one line in `font`, fraction included.
    virtual double lineWidth(const QString &text, const TextFont &font) const = 0;
};

// Measures with the platform's fonts, as the widgets draw them. Needs a QGuiApplication.
class FontMetricsMeasurer : public TextMeasurer {
public:
    double lineWidth(const QString &text, const TextFont &font) const override;
};

} // namespace ostrelle::browser
