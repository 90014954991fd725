/*
 * Scrolls a tall form by moving one page widget behind a clipping band. The scroll bar's value is
 * the single record of the distance scrolled: wheel, focus changes and scrollTo all go through it,
 * and its change signal makes follow move the page. place must run again whenever the band or the
 * form's bottom changes.
 */
#include "mainwindow/form_scroll.h"

#include "mainwindow/form_geometry.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace ostrelle {

namespace {

// The bar stands in the margin right of the rows' menu buttons.
constexpr int kBarWidth = 12;
constexpr int kBarRightGap = 2;

} // namespace

FormScroll::FormScroll(QWidget *canvas)
    : QWidget(canvas)
{
    setObjectName(QStringLiteral("FormScroll"));
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("FormScrollPage"));
    // The bar is a child of the canvas, not of the band, so it is placed in content-area
    // coordinates.
    m_bar = new QScrollBar(Qt::Vertical, canvas);
    m_bar->setObjectName(QStringLiteral("FormScrollBar"));
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setSingleStep(editor::kRowPitch);
    m_bar->setRange(0, 0);
    m_bar->hide();
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) { follow(value); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

void FormScroll::place(const QRect &band, int formBottom)
{
    setGeometry(band);
    const int maximum = mainwindow::formScrollMaximum(formBottom, band.bottom() + 1);
    m_page->resize(parentWidget()->width(), std::max(formBottom, band.bottom() + 1) + editor::kRowPitch);
    m_bar->setPageStep(std::max(editor::kRowPitch, band.height() - editor::kRowPitch));
    m_bar->setRange(0, maximum);
    m_bar->setGeometry(parentWidget()->width() - kBarWidth - kBarRightGap, band.top(), kBarWidth, band.height());
    m_bar->setVisible(maximum > 0);
    // Needed even when the bar's value is unchanged and sends no signal, because the page's
    // position also depends on where the band now stands.
    follow(m_bar->value());
}

int FormScroll::offset() const
{
    return m_bar->value();
}

int FormScroll::maximum() const
{
    return m_bar->maximum();
}

void FormScroll::scrollTo(int offset)
{
    m_bar->setValue(offset);
}

void FormScroll::ensureVisible(const QRect &rect)
{
    scrollTo(mainwindow::offsetShowing(offset(), rect.top(), rect.bottom() + 1, y(), y() + height()));
}

// A wheel over the band scrolls it as it would scroll the bar.
void FormScroll::wheelEvent(QWheelEvent *event)
{
    if (maximum() == 0) {
        event->ignore();
        return;
    }
    QApplication::sendEvent(m_bar, event);
}

// The page stands so that its coordinates are the content area's, less the distance scrolled.
void FormScroll::follow(int value)
{
    // With the band at y = 95 and 40 px scrolled, the page stands at -135, so a control at page y
    // 200 shows at 200 - 40 = 160 in the content area.
    m_page->move(-x(), -y() - value);
}

void FormScroll::focusMoved(QWidget *now)
{
    if (now && now != m_page && m_page->isAncestorOf(now))
        ensureVisible(QRect(now->mapTo(m_page, QPoint(0, 0)), now->size()));
}

} // namespace ostrelle
