#include "browser/search_passwords_box.h"

#include "browser/cell_delegate.h"
#include "widgets/key_text.h"
#include "platform_gui/error_boundary.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOption>

#include <algorithm>

namespace ostrelle {

const QString SearchPasswordsBox::kDragMimeType = QStringLiteral("application/x-ostrelle-list-row");

namespace {

constexpr int kTitle = 0;
constexpr int kId = 1;
constexpr int kKind = 2;

// Kept on the title cell of every row: its depth. On a row beyond the nesting (see
// kNestedLevels), also whether it is expanded and whether it offers to be opened, which the
// tree view keeps for the others.
constexpr int kDepthRole = Qt::UserRole;
constexpr int kOpenRole = Qt::UserRole + 1;
constexpr int kOpenableRole = Qt::UserRole + 2;
// The id and the kind ride with the title cell, unseen: as columns of their own, hidden or not,
// an assistive tool would read them out as cells of every row.
constexpr int kIdRole = Qt::UserRole + 3;
constexpr int kKindRole = Qt::UserRole + 4;

int roleOfCell(int column)
{
    return column == kId ? kIdRole : column == kKind ? kKindRole : Qt::DisplayRole;
}

// The level at which the tree view holds a row of this depth.
int nestingOf(int depth)
{
    return std::min(depth, SearchPasswordsBox::kNestedLevels);
}

// The row's item at `depth`, the depth it takes in the list.
QTreeWidgetItem *makeItem(const browser::ListRow &row, int depth)
{
    auto *item = new QTreeWidgetItem(QStringList{row.title});
    item->setData(kTitle, kIdRole, QString::number(row.id));
    item->setData(kTitle, kKindRole, browser::kindText(row.kind));
    const bool beyond = depth >= SearchPasswordsBox::kNestedLevels;
    item->setData(kTitle, kDepthRole, depth);
    if (row.kind == browser::RowKind::Folder) {
        // A collapsed folder has no rows beneath it yet shows that it can be opened.
        item->setChildIndicatorPolicy(beyond ? QTreeWidgetItem::DontShowIndicator : QTreeWidgetItem::ShowIndicator);
        if (beyond)
            item->setData(kTitle, kOpenableRole, true);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    } else {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    }
    return item;
}

int depthOf(const QTreeWidgetItem *item)
{
    return item->data(kTitle, kDepthRole).toInt();
}

bool isBeyondNesting(const QTreeWidgetItem *item)
{
    return depthOf(item) >= SearchPasswordsBox::kNestedLevels;
}

bool isOpen(const QTreeWidgetItem *item)
{
    return isBeyondNesting(item) ? item->data(kTitle, kOpenRole).toBool() : item->isExpanded();
}

bool isOpenable(const QTreeWidgetItem *item)
{
    return isBeyondNesting(item) ? item->data(kTitle, kOpenableRole).toBool()
                                 : item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

// Items for rows in pre-order whose shallowest depth is `baseDepth`: rows at that depth are the
// returned roots, each deeper row goes beneath the nearest row above it that is one level up (a
// row is at most one level deeper than the row before it); rows beyond the nesting follow each
// other beneath their ancestor at its deepest level. `made` receives every item with its row.
QList<QTreeWidgetItem *> buildItems(const QList<browser::ListRow> &rows, int baseDepth,
                                    QList<std::pair<QTreeWidgetItem *, const browser::ListRow *>> &made)
{
    const int baseLevel = nestingOf(baseDepth);
    QList<QTreeWidgetItem *> roots;
    QList<QTreeWidgetItem *> open; // open[d]: the last item at level baseLevel + d
    int previous = baseDepth - 1;  // the depth of the row before
    made.reserve(made.size() + rows.size());
    for (const browser::ListRow &row : rows) {
        const int depth = std::clamp(row.depth, baseDepth, previous + 1);
        previous = depth;
        QTreeWidgetItem *item = makeItem(row, depth);
        made.append({item, &row});
        const qsizetype level = nestingOf(depth) - baseLevel;
        if (level == 0)
            roots.append(item);
        else
            open[level - 1]->addChild(item);
        open.resize(level);
        open.append(item);
    }
    return roots;
}

} // namespace

SearchPasswordsBox::SearchPasswordsBox(QWidget *parent)
    : QTreeWidget(parent)
{
    // One column, the titles, over the whole width. Its header is never shown; it names the
    // column for assistive tools.
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Title")});
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setItemDelegate(new browser::CellDelegate(this));
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDropIndicatorShown(true);
    setAutoExpandDelay(-1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The folder view turns dragging, reordering and expandable rows on; a search turns the
    // first two off again.
    setRowDragging(false);
    setRowsExpandable(false);

    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), signal, this, [this] { rowsChanged(); });
    connect(model(), &QAbstractItemModel::rowsMoved, this, [this] { rowsChanged(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { rowsChanged(); });
    connect(model(), &QAbstractItemModel::layoutChanged, this, [this] { rowsChanged(); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { expansionChanged(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { expansionChanged(item, false); });
}

// The tree view's own destruction resets its model after this part of the object is gone: the
// row bookkeeping must not hear of it then.
SearchPasswordsBox::~SearchPasswordsBox()
{
    disconnect(model(), nullptr, this, nullptr);
}

// --- Rows ----------------------------------------------------------------------------------------

const QList<QTreeWidgetItem *> &SearchPasswordsBox::rows() const
{
    if (m_rowsValid)
        return m_rows;
    const qsizetype previous = m_rows.size();
    m_rows.clear();
    m_rowOfItem.clear();
    // A list is mostly refilled with about as many rows as before.
    m_rows.reserve(previous);
    m_rowOfItem.reserve(previous);
    QList<QTreeWidgetItem *> pending; // a stack: the next item last
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.append(topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeLast();
        m_rowOfItem.insert(item, static_cast<int>(m_rows.size()));
        m_rows.append(item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.append(item->child(i));
    }
    m_rowsValid = true;
    return m_rows;
}

int SearchPasswordsBox::rowCount() const
{
    return static_cast<int>(rows().size());
}

QTreeWidgetItem *SearchPasswordsBox::itemAtRow(int index) const
{
    const QList<QTreeWidgetItem *> &all = rows();
    return index >= 0 && index < all.size() ? all.at(index) : nullptr;
}

int SearchPasswordsBox::rowOfItem(const QTreeWidgetItem *item) const
{
    if (!item)
        return -1;
    rows();
    return m_rowOfItem.value(item, -1);
}

int SearchPasswordsBox::rowOfIndex(const QModelIndex &index) const
{
    return rowOfItem(itemFromIndex(index));
}

int SearchPasswordsBox::rowAt(int x, int y) const
{
    return rowOfItem(itemAt(x, y));
}

browser::ListRow SearchPasswordsBox::row(int index) const
{
    const QTreeWidgetItem *item = itemAtRow(index);
    if (!item)
        return {};
    browser::ListRow row;
    row.title = item->text(kTitle);
    row.id = item->data(kTitle, kIdRole).toString().toLongLong();
    row.kind = browser::kindFromText(item->data(kTitle, kKindRole).toString()).value_or(browser::RowKind::Password);
    row.depth = depthOf(item);
    row.expanded = isOpen(item);
    row.bold = item->font(kTitle).bold();
    row.selected = item->isSelected();
    return row;
}

QString SearchPasswordsBox::cellText(int row, int column) const
{
    const QTreeWidgetItem *item = itemAtRow(row);
    return item ? item->data(kTitle, roleOfCell(column)).toString() : QString();
}

void SearchPasswordsBox::setCellText(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *item = itemAtRow(row))
        item->setData(kTitle, roleOfCell(column), text);
}

int SearchPasswordsBox::rowDepth(int row) const
{
    const QTreeWidgetItem *item = itemAtRow(row);
    return item ? depthOf(item) : 0;
}

bool SearchPasswordsBox::isFolderRow(int row) const
{
    return browser::kindFromText(cellText(row, kKind)) == browser::RowKind::Folder;
}

bool SearchPasswordsBox::isRowExpanded(int row) const
{
    const QTreeWidgetItem *item = itemAtRow(row);
    return item && isOpen(item);
}

void SearchPasswordsBox::setRowExpanded(int row, bool expanded)
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item || !isFolderRow(row) || isOpen(item) == expanded)
        return;
    if (!isBeyondNesting(item)) {
        item->setExpanded(expanded);
        return;
    }
    item->setData(kTitle, kOpenRole, expanded);
    expansionChanged(item, expanded);
}

void SearchPasswordsBox::setRowExpandable(int row, bool expandable)
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item)
        return;
    if (isBeyondNesting(item))
        item->setData(kTitle, kOpenableRole, expandable);
    else
        item->setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicator);
}

bool SearchPasswordsBox::isRowBold(int row) const
{
    const QTreeWidgetItem *item = itemAtRow(row);
    return item && item->font(kTitle).bold();
}

void SearchPasswordsBox::setRowBold(int row, bool bold)
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item || item->font(kTitle).bold() == bold)
        return;
    if (bold) {
        QFont font = this->font();
        font.setBold(true);
        item->setFont(kTitle, font);
    } else {
        item->setData(kTitle, Qt::FontRole, QVariant());
    }
}

int SearchPasswordsBox::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : rowOfItem(selected.first());
}

void SearchPasswordsBox::selectRow(int index)
{
    if (QTreeWidgetItem *item = itemAtRow(index)) {
        setCurrentItem(item);
        item->setSelected(true);
        return;
    }
    clearSelection();
    // Without a current row the arrow keys start again from the top or the bottom.
    selectionModel()->clearCurrentIndex();
}

void SearchPasswordsBox::setRowSelected(int row, bool selected)
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item || item->isSelected() == selected)
        return;
    if (selected)
        selectRow(row);
    else
        item->setSelected(false);
}

void SearchPasswordsBox::removeAllRows()
{
    clear();
    rowsChanged();
}

void SearchPasswordsBox::appendRows(const QList<browser::ListRow> &rows)
{
    QList<std::pair<QTreeWidgetItem *, const browser::ListRow *>> made;
    addTopLevelItems(buildItems(rows, 0, made));
    rowsChanged();
    for (const auto &[item, row] : made) {
        if (row->bold)
            setRowBold(rowOfItem(item), true);
    }
    for (const auto &[item, row] : made) {
        if (row->expanded && row->kind == browser::RowKind::Folder)
            setRowExpanded(rowOfItem(item), true);
    }
    for (const auto &[item, row] : made) {
        if (row->selected)
            selectRow(rowOfItem(item));
    }
}

void SearchPasswordsBox::insertChildRows(int row, const QList<browser::ListRow> &rows)
{
    QTreeWidgetItem *parent = itemAtRow(row);
    if (!parent)
        return;
    QList<std::pair<QTreeWidgetItem *, const browser::ListRow *>> made;
    const int depth = depthOf(parent);
    if (depth < kNestedLevels) {
        parent->addChildren(buildItems(rows, depth + 1, made));
    } else {
        // Beyond the nesting a folder's rows follow its last row among the rows beside it.
        QTreeWidgetItem *holder = parent->parent();
        const int last = holder->indexOfChild(itemAtRow(lastRowOfSubtree(row)));
        holder->insertChildren(last + 1, buildItems(rows, depth + 1, made));
    }
    rowsChanged();
}

void SearchPasswordsBox::setRowDragging(bool on)
{
    setDragEnabled(on);
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

bool SearchPasswordsBox::isRowDragging() const
{
    return dragEnabled();
}

void SearchPasswordsBox::setRowsExpandable(bool on)
{
    setItemsExpandable(on);
    setRootIsDecorated(on);
}

void SearchPasswordsBox::removeRowsBeneath(QTreeWidgetItem *item)
{
    qDeleteAll(item->takeChildren());
    if (!isBeyondNesting(item))
        return;
    QTreeWidgetItem *holder = item->parent();
    const int depth = depthOf(item);
    const int at = holder->indexOfChild(item);
    int end = at + 1;
    while (end < holder->childCount() && depthOf(holder->child(end)) > depth)
        ++end;
    // From the last one, so that each removal moves only the rows after them.
    for (int i = end - 1; i > at; --i)
        delete holder->takeChild(i);
}

void SearchPasswordsBox::expansionChanged(QTreeWidgetItem *item, bool expanded)
{
    if (!expanded)
        removeRowsBeneath(item);
    const int row = rowOfItem(item);
    const auto &handler = expanded ? ExpandRow : CollapseRow;
    if (handler && row >= 0)
        platform::guarded([&] { handler(row); });
}

// The tree view draws the arrow of an open row only while rows lie beneath it: an open folder
// without any (the current folder when it is empty) would lose its arrow at the next layout and
// look like a record row, although a click there still closes it. Its arrow is drawn here, as
// are the arrows of the folder rows beyond the nesting, which the tree view takes for rows
// without children.
void SearchPasswordsBox::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QTreeWidget::drawBranches(painter, rect, index);
    const QTreeWidgetItem *item = itemFromIndex(index);
    if (!item || !itemsExpandable() || !isOpenable(item))
        return;
    const bool beyond = isBeyondNesting(item);
    if (!beyond && (!item->isExpanded() || item->childCount() > 0))
        return;
    QStyleOption option;
    option.initFrom(this);
    const int indent = indentation();
    const bool reverse = isRightToLeft();
    option.rect = QRect(reverse ? rect.left() : rect.right() + 1 - indent, rect.top(), indent, rect.height());
    option.state |= QStyle::State_Item | QStyle::State_Children;
    if (isOpen(item))
        option.state |= QStyle::State_Open;
    if (selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}

// --- Keys and the mouse --------------------------------------------------------------------------

bool SearchPasswordsBox::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && KeyDown) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QString key = keyText(*keyEvent);
        m_shiftHeld = keyEvent->key() == Qt::Key_Backtab || (keyEvent->modifiers() & Qt::ShiftModifier);
        const bool consumed = platform::guarded([&] { return KeyDown(key); });
        m_shiftHeld = false;
        if (consumed) {
            event->accept();
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void SearchPasswordsBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *arrow = event->button() == Qt::LeftButton ? arrowAt(at) : nullptr;
    m_contextualClick = event->button() == Qt::RightButton;
    const bool consumed = !arrow && MouseDown && platform::guarded([&] { return MouseDown(at.x(), at.y()); });
    m_contextualClick = false;
    if (consumed) {
        event->accept();
        return;
    }
    // The arrow of a folder row beyond the nesting opens and closes it, as the tree view's own.
    if (arrow && isBeyondNesting(arrow)) {
        setRowExpanded(rowOfItem(arrow), !isOpen(arrow));
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void SearchPasswordsBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(at);
    const bool beyond = item && isBeyondNesting(item) && isOpenable(item);
    if (beyond && arrowRect(item).contains(at)) {
        // The first click of the two has opened or closed it.
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
    if (beyond && event->button() == Qt::LeftButton && itemsExpandable() && expandsOnDoubleClick()) {
        if (const int row = rowOfItem(item); row >= 0)
            setRowExpanded(row, !isRowExpanded(row));
    }
}

QRect SearchPasswordsBox::arrowRect(const QTreeWidgetItem *item) const
{
    const QRect cell = visualItemRect(item);
    const int indent = indentation();
    return QRect(isRightToLeft() ? cell.right() + 1 : cell.left() - indent, cell.top(), indent, cell.height());
}

QTreeWidgetItem *SearchPasswordsBox::arrowAt(const QPoint &point) const
{
    QTreeWidgetItem *item = itemAt(point);
    if (!item || !itemsExpandable() || !isOpenable(item) || !arrowRect(item).contains(point))
        return nullptr;
    return item;
}

void SearchPasswordsBox::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Left to itself, a view in single selection selects a row next to a current row that goes.
    const auto goes = [&](QModelIndex index) {
        for (; index.isValid(); index = index.parent()) {
            if (index.parent() == parent && index.row() >= start && index.row() <= end)
                return true;
        }
        return false;
    };
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (std::any_of(selected.cbegin(), selected.cend(), goes))
        selectionModel()->clearSelection();
    if (goes(selectionModel()->currentIndex()))
        selectionModel()->clearCurrentIndex();
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

// --- Drag and drop -------------------------------------------------------------------------------

QStringList SearchPasswordsBox::mimeTypes() const
{
    return {kDragMimeType};
}

void SearchPasswordsBox::startDrag(Qt::DropActions)
{
    const int row = selectedRow();
    if (row < 0 || !DragRow)
        return;
    const QString text = platform::guarded([&] { return DragRow(row); });
    if (text.isEmpty())
        return;
    auto *carried = new QMimeData;
    carried->setData(kDragMimeType, text.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(carried);
    const QRect place = visualItemRect(itemAtRow(row));
    drag->setPixmap(viewport()->grab(place));
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - place.topLeft());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

bool SearchPasswordsBox::isOwnDrag(const QDropEvent *event) const
{
    return isRowDragging() && event->source() == this && event->mimeData()
           && event->mimeData()->hasFormat(kDragMimeType);
}

void SearchPasswordsBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    QTreeWidget::dragEnterEvent(event);
}

void SearchPasswordsBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(event);
    // The tree view refuses a row dropped onto itself or into its own subtree. Such a drop still
    // reaches the move, which keeps a row dropped in its own place there and refuses a folder
    // dropped into itself with a message.
    event->accept();
    if (DragOverRow)
        platform::guarded(DragOverRow);
}

int SearchPasswordsBox::lastRowOfSubtree(int row) const
{
    const int depth = rowDepth(row);
    int last = row;
    while (last + 1 < rowCount() && rowDepth(last + 1) > depth)
        ++last;
    return last;
}

std::pair<int, int> SearchPasswordsBox::dropRows(int targetRow, DropPlace place) const
{
    const QTreeWidgetItem *target = itemAtRow(targetRow);
    if (!target || place == DropPlace::EmptyArea)
        return {rowCount() - 1, -1};
    const int parentRow = browser::parentRowIndex(*this, targetRow);
    if (place == DropPlace::Onto && isFolderRow(targetRow))
        return {targetRow, targetRow};
    if (place == DropPlace::Above)
        return {targetRow - 1, parentRow};
    return {lastRowOfSubtree(targetRow), parentRow};
}

SearchPasswordsBox::DropPlace SearchPasswordsBox::dropPlaceAt(const QPoint &point) const
{
    const int target = rowAt(point.x(), point.y());
    if (target < 0)
        return DropPlace::EmptyArea;
    // The edge band of the tree view's own drop indicator.
    const QRect rect = visualItemRect(itemAtRow(target));
    const int margin = std::clamp(static_cast<int>(rect.height() / 5.5), 2, 12);
    if (point.y() - rect.top() < margin)
        return DropPlace::Above;
    if (rect.bottom() - point.y() < margin)
        return DropPlace::Below;
    if (isFolderRow(target))
        return DropPlace::Onto;
    return point.y() < rect.center().y() ? DropPlace::Above : DropPlace::Below;
}

void SearchPasswordsBox::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag(event)) {
        event->ignore();
        return;
    }
    const QString text = QString::fromUtf8(event->mimeData()->data(kDragMimeType));
    const QPoint at = event->position().toPoint();
    const auto [dropRow, parentRow] = dropRows(rowAt(at.x(), at.y()), dropPlaceAt(at));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    // The list is rebuilt by the move: not while the drop event is still being delivered.
    platform::later(0, this, [this, text, dropRow, parentRow] {
        if (DropObjectOnRow)
            DropObjectOnRow(text, dropRow, parentRow);
    });
}

} // namespace ostrelle
