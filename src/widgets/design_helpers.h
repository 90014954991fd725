#pragma once
// Small helpers for windows whose controls are placed at fixed design positions.
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ostrelle::design {

struct LabelSpec {
    const char *name;
    const char *text;
    QRect geometry;
    QColor colour = QColor(); // the design's text colour; invalid: the palette's own
    bool bold = false;
    bool centred = false;
    QColor darkColour = QColor(); // in dark mode; invalid: the palette's own
};

// Gives `control` a text colour of the design: `light` in light mode; in dark mode `dark`, or
// the palette's text colour when `dark` is invalid (the design's dark greys only mean "text",
// and they would vanish on a dark background). Invalid colours leave the palette as it is.
void setTextColour(QWidget *control, const QColor &light, const QColor &dark = QColor());

// A single-line plain-text label.
QLabel *label(QWidget *parent, const LabelSpec &spec);
QLineEdit *textField(QWidget *parent, const char *name, const QRect &geometry);
// A multi-line text area that wraps at its width and scrolls vertically only.
QPlainTextEdit *textArea(QWidget *parent, const char *name, const QRect &geometry);
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);

// Places `control` at `geometry`, given in the coordinates of `content`, although its parent is
// a page that lies somewhere inside `content` (a tab of a tab panel); it stays there whenever
// the page is laid out anew.
void placeInContentCoordinates(QWidget *control, QWidget *content, const QRect &geometry);

// Multiplies by `factor` the places and sizes of the controls that `content` holds at design
// places: its own children, and the controls of its pages placed in its coordinates. Controls
// that a layout places, and the parts of composite controls, are left to their layouts.
void scaleDesign(QWidget *content, double factor);

// Makes Return and Enter press `button` while `window` is active, as a default button does.
void makeDefaultButton(QWidget *window, QPushButton *button);
// Makes Escape press `button` while `window` is active.
void makeCancelButton(QWidget *window, QPushButton *button);

} // namespace ostrelle::design
