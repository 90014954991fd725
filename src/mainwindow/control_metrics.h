#pragma once
// Measurements of the window's own controls that the layout rules take as input: a control's
// font as the text measurer names it, and how a multi-line text area sits around its text.
#include "platform_gui/text_measurer.h"

class QFont;
class QPlainTextEdit;
class QWidget;

namespace ostrelle::mainwindow {

// The font as the control draws it: its family, its size in pixels (a size given in points is
// resolved on this screen) and its weight.
platform::FontSpec fontSpecOf(const QFont &font);

// The width at which the area wraps its lines: its own width less its frame, its document
// margins and a vertical scroll bar that is switched on. Read from the area's geometry, so it
// holds also while the area is hidden and has not laid itself out again.
int textAreaWrapWidth(const QPlainTextEdit &area);

// How much taller the area must be than its text to show it whole: its frame and its document
// margins, above and below.
int textAreaChromeHeight(const QPlainTextEdit &area);

// The height at which the control (a label, a one-line text field or a push button) shows its
// text whole in its font, or `designHeight` when that is more: a larger desktop font needs
// taller controls than the design's. Measured at the control's present height.
int heightForText(const QWidget &control, int designHeight);

} // namespace ostrelle::mainwindow
