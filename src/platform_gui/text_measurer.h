#pragma once
// Text measurement for layout rules that size boxes and columns to their text. The rules are
// written against this interface so that they can be tested with a fake of fixed widths: real
// font metrics differ from machine to machine.
#include <QString>

namespace ostrelle::platform {

// A font as the layout rules name it. The designs give sizes in points on a screen where one
// point is one pixel, so `size` is used as a pixel size. An empty family and a size of 0 or less
// stand for the application's default font and size.
struct FontSpec {
    QString family;
    double size = 0;
    bool bold = false;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of `text` set on one line, in pixels; 0 for the empty text.
    virtual double lineWidth(const QString &text, const FontSpec &font) const = 0;
    // The height of `text` wrapped at `width` pixels (words first, then anywhere), in pixels;
    // each line end starts a new line, and the empty text is one line high.
    virtual double wrappedHeight(const QString &text, const FontSpec &font, double width) const = 0;
};

// The measurer of the running program, over the font metrics of Qt.
class QtTextMeasurer final : public TextMeasurer {
public:
    double lineWidth(const QString &text, const FontSpec &font) const override;
    double wrappedHeight(const QString &text, const FontSpec &font, double width) const override;
};

// The program's measurer, shared by every window.
const TextMeasurer &textMeasurer();

} // namespace ostrelle::platform
