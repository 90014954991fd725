#pragma once
// The band of the main window's form that scrolls: the property rows, the description and the
// record buttons live on its page, whose coordinates are the content area's own while nothing is
// scrolled. The window never grows past its screen; a form taller than the room left scrolls
// here, by the wheel, the scroll bar beside the rows, or the keyboard focus moving to a control
// out of sight.
#include <QRect>
#include <QWidget>

class QScrollBar;

namespace ostrelle {

class FormScroll : public QWidget {
public:
    // Made on the content area, below every control made after it.
    explicit FormScroll(QWidget *canvas);

    // The parent of the controls that scroll.
    QWidget *page() const { return m_page; }

    // The band (content-area coordinates) and how far the form reaches down, in page
    // coordinates; the scroll bar shows when the form reaches below the band.
    void place(const QRect &band, int formBottom);
    // The distance scrolled, 0 at the top.
    int offset() const;
    int maximum() const;
    void scrollTo(int offset);
    // Scrolls as little as needed for `rect` (page coordinates) to show whole in the band.
    void ensureVisible(const QRect &rect);
    QScrollBar *scrollBar() const { return m_bar; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void follow(int value);
    void focusMoved(QWidget *now);

    QWidget *m_page = nullptr;
    QScrollBar *m_bar = nullptr;
};

} // namespace ostrelle
