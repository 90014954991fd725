#include "browser/cell_delegate.h"

#include "app/pictures.h"
#include "browser/search_passwords_box.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace ostrelle::browser {

CellDelegate::CellDelegate(SearchPasswordsBox *list)
    : QStyledItemDelegate(list)
    , m_list(list)
{
}

namespace {

// Titles up to this length are handed on whole.
constexpr qsizetype kShortTitle = 256;

// The list's own drawing lays out a whole title to shorten it with an ellipsis, and its size hint
// measures the whole title: for a title of many thousand characters (it can come with an import)
// that costs more than a frame. Only a start that already reaches past the cell can show, and it
// is shortened to the same text, so only such a start is handed on.
QString startPastWidth(const QString &text, const QFont &font, int width)
{
    if (text.size() <= kShortTitle)
        return text;
    const QFontMetricsF metrics(font);
    qsizetype length = kShortTitle;
    while (length < text.size() && metrics.horizontalAdvance(text.left(length)) <= width)
        length *= 2;
    return text.left(length);
}

} // namespace

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = startPastWidth(option->text, option->font, option->rect.width());
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(SearchPasswordsBox::kRowHeight);
    return size;
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = m_list->rowOfIndex(index);
    if (!m_list->CellTextPaint || row < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cellOption = option;
    initStyleOption(&cellOption, index);
    const QWidget *widget = cellOption.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The list's own drawing keeps a margin inside the text area on either side; the planned
    // pieces start where its text would.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textPlace = style->subElementRect(QStyle::SE_ItemViewItemText, &cellOption, widget)
                                .adjusted(textMargin, 0, -textMargin, 0);
    const bool selected = cellOption.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(cellOption.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cellOption.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
    // Measured and drawn in the same font: the cell's, at its whole pixel size.
    QFont font = cellOption.font;
    font.setPixelSize(QFontInfo(cellOption.font).pixelSize());

    const ListRow listRow = m_list->row(row);
    CellContext cell;
    cell.row = row;
    cell.column = index.column();
    cell.title = listRow.title;
    cell.id = listRow.id;
    cell.kind = listRow.kind;
    cell.selected = selected;
    cell.width = textPlace.width();
    cell.textColour = cellOption.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    cell.font = {font.family(), static_cast<double>(font.pixelSize()), font.bold()};
    cell.darkMode = platform::isDarkMode();
    const CellPaintPlan plan = platform::guarded([&] { return m_list->CellTextPaint(cell); });
    if (!plan.painted) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The background, the selection and the focus mark; the text comes from the plan.
    cellOption.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cellOption, painter, widget);
    painter->save();
    painter->setClipRect(textPlace);
    const QFontMetrics metrics(font);
    // The baseline of the list's own drawing, which centres one line in the row.
    const int baseline = textPlace.top() + (textPlace.height() - metrics.height()) / 2 + metrics.ascent();
    for (const TextPiece &piece : plan.pieces) {
        QFont pieceFont = font;
        pieceFont.setUnderline(piece.underline);
        painter->setFont(pieceFont);
        painter->setPen(piece.colour);
        painter->drawText(QPointF(textPlace.left() + piece.x, baseline), piece.text);
    }
    if (plan.icon) {
        const QPixmap icon =
            plan.icon->darkMode ? pictures::info_circle_listbox_DarkMode() : pictures::info_circle_listbox_lightMode();
        const QRectF target(textPlace.left() + plan.icon->x, cellOption.rect.top() + plan.icon->y, plan.icon->size,
                            plan.icon->size);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(target, icon, QRectF(icon.rect()));
    }
    painter->restore();
}

} // namespace ostrelle::browser
