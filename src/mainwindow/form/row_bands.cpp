#include "mainwindow/form/row_bands.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace ostrelle {

RowBands::RowBands(QWidget *page)
    : QObject(page)
    , m_page(page)
{
    page->installEventFilter(this);
    page->parentWidget()->installEventFilter(this);
}

QWidget *RowBands::band(qint64 position)
{
    const auto wanted = static_cast<size_t>(editor::rowBand(position));
    while (m_bands.size() <= wanted) {
        auto *band = new QWidget(m_page);
        band->setObjectName(QStringLiteral("PropertyRowBand"));
        band->setGeometry(0, 0, m_page->width(), 0);
        band->show();
        m_bands.push_back(band);
    }
    return m_bands[wanted];
}

void RowBands::place(const editor::FormLayoutValues &layout, qsizetype rowCount)
{
    if (rowCount > 0)
        band(rowCount - 1);
    for (size_t index = 0; index < m_bands.size(); ++index) {
        const editor::BandSpan span = editor::bandSpan(layout, qint64(index), rowCount);
        QWidget *band = m_bands[index];
        band->setGeometry(0, span.top, m_page->width(), span.bottom - span.top);
        band->setVisible(span.bottom > span.top);
    }
    updateInSightOnly();
}

// The page scrolls inside its parent, which shows what of it is in sight.
void RowBands::updateInSightOnly()
{
    const QRect sight(m_page->mapFromParent(QPoint(0, 0)), m_page->parentWidget()->size());
    qint64 first = -1;
    qint64 last = -1;
    for (size_t index = 0; index < m_bands.size(); ++index) {
        QWidget *band = m_bands[index];
        const bool inSight = band->geometry().intersects(sight);
        band->setUpdatesEnabled(inSight);
        if (inSight && !band->isHidden()) {
            first = first < 0 ? qint64(index) : first;
            last = qint64(index);
        }
    }
    if (m_follower)
        m_follower(first, last);
}

void RowBands::put(QWidget *control, QWidget *band)
{
    if (control->parentWidget() == band)
        return;
    const bool hidden = control->isHidden();
    const bool focused = control->hasFocus();
    // A new parent hides the control first, and hiding the focus hands it on along the tab chain:
    // a text field it reaches selects its whole text and keeps the cursor at its end. The focus
    // is taken off beforehand instead, which leaves a text field without its selection; the
    // selection is put back with the focus.
    auto *field = focused ? qobject_cast<QLineEdit *>(control) : nullptr;
    const int selectionStart = field ? field->selectionStart() : -1;
    const int selectionLength = field ? field->selectionLength() : 0;
    const bool cursorAtStart = field && field->cursorPosition() == selectionStart;
    if (focused)
        control->clearFocus();
    control->setParent(band);
    control->setVisible(!hidden);
    if (focused)
        control->setFocus(Qt::OtherFocusReason);
    if (field && selectionLength > 0) {
        if (cursorAtStart)
            field->setSelection(selectionStart + selectionLength, -selectionLength);
        else
            field->setSelection(selectionStart, selectionLength);
    }
}

// The bands follow the page's width, which changes with the window's; what is in sight changes
// as the page scrolls and as its parent grows or shrinks.
bool RowBands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Resize) {
        for (QWidget *band : m_bands)
            band->resize(m_page->width(), band->height());
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        updateInSightOnly();
    return false;
}

} // namespace ostrelle
