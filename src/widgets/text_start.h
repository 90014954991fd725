#pragma once
// When a one-line field may be drawn from a copy of its text's start instead of the whole text.
//
// A one-line field lays out and draws its whole text on one line, whatever part of it shows: a
// value of megabytes costs a second to lay out and another to draw, at each paint. Where the
// field shows the text from its first character on, a copy of only the start draws the same
// pixels, provided nothing later in the text changes how the start is drawn: the direction of
// the line (a right-to-left character anywhere can turn it) or its height (a character of
// another face makes the line as high as that face).
#include <QFontMetrics>
#include <QStringView>

class QFont;

namespace ostrelle {

// A field text from this many characters (UTF-16 units) on is not laid out while the field does
// not have the focus; below it, laying out and drawing cost little.
inline constexpr qsizetype kLongFieldText = 10'000;

struct TextDrawing {
    // Left to right throughout: no right-to-left letter, Arabic digit or explicit direction mark.
    bool leftToRight = true;
    // Every character is drawn by the font's own face (one that needs no other face), so the
    // line is as high as that face. Characters a field draws as a space count as spaces;
    // characters outside the basic plane never count.
    bool ownFaceOnly = true;
};

// Looks at each distinct character of `text` once.
TextDrawing examineText(QStringView text, const QFont &font);

// The length of a start of `text` that draws as the whole text does over the first `width`
// pixels: its first half alone is at least that wide, so that whatever the cut changes lies far
// beyond them. Every character counts as `mask` when `masked` is set (a password's echo). The
// whole text's length when it is short; 0 when no start of a length a field draws cheaply
// reaches that width (a text of zero-width characters).
qsizetype drawnStartLength(QStringView text, bool masked, QChar mask, const QFontMetrics &metrics, int width);

} // namespace ostrelle
