#pragma once
// The main window's width fitting, its column minimums, the separator-drag state, and the text
// measurements that the layout passes and the record form take. The window owns it; it holds a
// reference back to the window that does not own it.
#include "mainwindow/width_fitting.h"

#include <QString>

class QObject;

namespace ostrelle {

class PasswordsWindow;

class Positions {
public:
    PasswordsWindow *win = nullptr;
    // The separator being dragged; None when none. A release or leaving the window ends a drag.
    mainwindow::DragSeparator dragSeparators = mainwindow::DragSeparator::None;

    // Fits the window's width and both percentages to the texts of the list, the labels and the
    // values ("Adjust width to contents"), then lays the form out and keeps the window on its
    // screen. A window that ended at its screen's right edge ends there again.
    void set_window_widths();

    // Widens the label column to `labelsMin` while the values keep `valuesMin`, else narrows the
    // list while both columns are too narrow; the window's width stays. Then lays the form out.
    // `listMin` has no effect.
    void adjust_withs_to_required_min(qint64 listMin, qint64 labelsMin, qint64 valuesMin);

    // The width of `text` on one line in the control's font when the control is a label; 0 for
    // any other control.
    double text_width(const QString &text, const QObject *control) const;

    // The height of `text` wrapped at `width`; a size of -1 and an empty font name keep the
    // default font's.
    qint64 text_height(const QString &text, qint64 size, const QString &fontName, bool bold, qint64 width) const;

    // Every text the window measures goes through this measurer; tests give one of fixed widths.
    const platform::TextMeasurer &measurer() const { return *m_measurer; }
    void setMeasurer(const platform::TextMeasurer *measurer) { m_measurer = measurer; }

private:
    mainwindow::FittingInput fittingInput() const;

    const platform::TextMeasurer *m_measurer = &platform::textMeasurer();
};

} // namespace ostrelle
