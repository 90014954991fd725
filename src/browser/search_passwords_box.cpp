#include "browser/search_passwords_box.h"

#include "mainwindow/key_text.h"
#include "platform/gui/error_boundary.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace ostrelle {

namespace {

// Every row has the list's default height.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(SearchPasswordsBox::kRowHeight);
        return size;
    }
};

} // namespace

SearchPasswordsBox::SearchPasswordsBox(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderHidden(true);
    // The first column takes the whole width; the id and the kind are never seen.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setColumnHidden(1, true);
    setColumnHidden(2, true);
    setItemDelegate(new RowHeightDelegate(this));
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDropIndicatorShown(true);
    // The folder view turns dragging, reordering and expandable rows on; a search turns the
    // first two off again.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemsExpandable(false);
    setRootIsDecorated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool SearchPasswordsBox::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && KeyDown) {
        const QString key = keyText(*static_cast<QKeyEvent *>(event));
        if (platform::guarded([&] { return KeyDown(key); })) {
            event->accept();
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void SearchPasswordsBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (MouseDown && platform::guarded([&] { return MouseDown(at.x(), at.y()); })) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

} // namespace ostrelle
