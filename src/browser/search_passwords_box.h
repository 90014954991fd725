#pragma once
// The record list of the main window: the folder tree with its records, or the results of a
// title search. Three columns: the shown title, the row's id as decimal text and its kind
// ("folder" or "password"); only the first is seen.
#include "mainwindow/design_controls.h"

#include <QTreeWidget>

namespace ostrelle {

class SearchPasswordsBox : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 22;

    explicit SearchPasswordsBox(QWidget *parent);

    // Hooked by the window's design. Both run before the list's own handling; true ends it.
    MouseDownHandler MouseDown;
    KeyDownHandler KeyDown;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace ostrelle
