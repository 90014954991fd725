#pragma once
// The record list of the main window: the folder tree with its records, or the results of a
// title search. Each row has three cells, read by column number: the shown title (0), the
// row's id as decimal text (1) and its kind, "folder" or "password" (2). Only the title is seen,
// as the list's one column; the id and the kind ride with it, out of sight of assistive tools.
//
// The list is read and changed by row numbers: every row in pre-order, a folder's rows beneath
// it, one level deeper, before its next sibling; 0 is the top row. A collapsed folder row has no
// rows beneath it: collapsing removes them, and an expansion's handler adds them afresh. So the
// rows are exactly the rows on screen.
#include "browser/list_rows.h"
#include "browser/paint_plan.h"
#include "widgets/design_controls.h"

#include <QTreeWidget>

#include <functional>
#include <utility>

namespace ostrelle {

class SearchPasswordsBox : public QTreeWidget, public browser::RecordListRows {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 22;
    // The tree view lays out, draws and deletes its rows with one call per level of nesting, so
    // a chain of folders a hundred thousand deep would overflow the stack. It holds rows up to
    // this depth nested; deeper rows stand one after the other beneath their ancestor at this
    // depth, in their order, each keeping its own depth, expansion and arrow. Only their
    // indentation stops growing, thousands of pixels to the right of any list's width.
    static constexpr int kNestedLevels = 256;
    // The type under which a row dragged in this list carries its drag text; no other program
    // offers it, and drops of anything else are refused.
    static const QString kDragMimeType;

    explicit SearchPasswordsBox(QWidget *parent);
    ~SearchPasswordsBox() override;

    // --- Rows ------------------------------------------------------------------------------

    int rowCount() const override;
    browser::ListRow row(int index) const override;
    // The selected row, -1 when none.
    int selectedRow() const override;
    // Selects the row (the only selected one) and scrolls to it; -1 leaves no row selected.
    void selectRow(int index) override;

    // The row's item; nullptr outside 0 .. rowCount() - 1.
    QTreeWidgetItem *itemAtRow(int index) const;
    // The item's row; -1 for an item not in the list.
    int rowOfItem(const QTreeWidgetItem *item) const;
    int rowOfIndex(const QModelIndex &index) const;
    // The row under a point of the viewport; -1 in the empty area below the last row.
    int rowAt(int x, int y) const;

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    int rowDepth(int row) const;
    bool isFolderRow(int row) const;
    bool isRowExpanded(int row) const;
    // Expands or collapses a folder row. The list's handlers (ExpandRow, CollapseRow) run before
    // this returns; a record row, or a folder row already in that state, changes nothing.
    void setRowExpanded(int row, bool expanded);
    // Whether a collapsed folder row offers to be opened (every folder row does when added).
    void setRowExpandable(int row, bool expandable);
    bool isRowBold(int row) const;
    void setRowBold(int row, bool bold);
    void setRowSelected(int row, bool selected);

    // Grows whenever rows are added, removed or moved, by code or by the user.
    quint64 changeCount() const { return m_changes; }

    void removeAllRows();
    // Adds rows at the end, in pre-order with their depths: a row one level deeper than the row
    // before goes beneath it. Rows marked expanded are expanded, which raises ExpandRow for each;
    // bold and selected marks are applied as given.
    void appendRows(const QList<browser::ListRow> &rows);
    // Puts rows beneath the folder row `row`, after the rows already there, one level deeper.
    void insertChildRows(int row, const QList<browser::ListRow> &rows);

    // Row dragging and reordering (the drop of a dragged row) on or off; expandable rows on or
    // off (collapsed folders show no disclosure arrow and cannot be opened by the user).
    void setRowDragging(bool on);
    bool isRowDragging() const;
    void setRowsExpandable(bool on);

    // Where a drop lands, given the row under the pointer and where the drop indicator stands
    // against it (above, below or on the row, or in the empty area below the last row): the row after which the dragged row lands (-1: before the first row) and the
    // folder row among whose children it lands (-1: the top level). A drop onto a folder row
    // lands first inside that folder; a drop below an open folder lands after its last row.
    enum class DropPlace { Above, Below, Onto, EmptyArea };
    std::pair<int, int> dropRows(int targetRow, DropPlace place) const;
    // Where a drop at a point of the viewport stands against the row under it: near its top
    // or bottom edge above or below it, in between onto it (a folder row only; a record row
    // counts as above or below by its halves), and below the last row the empty area.
    DropPlace dropPlaceAt(const QPoint &point) const;

    // --- Events, hooked by the window's design ------------------------------------------------

    // Before the list's own handling; true ends it. A press is a contextual click when its
    // button is the secondary one (isContextualClick tells while MouseDown runs). A plain press
    // on a folder's arrow only opens or closes the folder: it is no click on the row, and
    // MouseDown does not hear of it.
    MouseDownHandler MouseDown;
    bool isContextualClick() const { return m_contextualClick; }
    // Before the list's own handling, Tab included; true ends it. isShiftHeld tells whether the
    // key came with Shift (Shift+Tab comes as the key text of Tab).
    KeyDownHandler KeyDown;
    bool isShiftHeld() const { return m_shiftHeld; }
    // A folder row was expanded, by the user or by code; the rows beneath it are for the
    // handler to add.
    std::function<void(int row)> ExpandRow;
    // A folder row was collapsed; the rows beneath it are gone already.
    std::function<void(int row)> CollapseRow;
    // The text that the row carries while it is dragged.
    std::function<QString(int row)> DragRow;
    // A dragged row moves over the list.
    std::function<void()> DragOverRow;
    // A dragged row was dropped; runs once the drop has ended.
    std::function<void(const QString &dragText, int dropRow, int parentRow)> DropObjectOnRow;
    // How a cell is painted; the list's own drawing when the plan says so or when unset.
    std::function<browser::CellPaintPlan(const browser::CellContext &cell)> CellTextPaint;

protected:
    bool event(QEvent *event) override;
    // A row that goes takes its selection with it: the list selects no other row in its place.
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QStringList mimeTypes() const override;

private:
    const QList<QTreeWidgetItem *> &rows() const;
    void rowsChanged()
    {
        m_rowsValid = false;
        ++m_changes;
    }
    bool isOwnDrag(const QDropEvent *event) const;
    int lastRowOfSubtree(int row) const;
    void expansionChanged(QTreeWidgetItem *item, bool expanded);
    void removeRowsBeneath(QTreeWidgetItem *item);
    // Where the row's expansion arrow is drawn: the last step of its indentation.
    QRect arrowRect(const QTreeWidgetItem *item) const;
    // The folder row whose arrow lies under a point of the viewport; nullptr where no arrow is.
    QTreeWidgetItem *arrowAt(const QPoint &point) const;

    mutable QList<QTreeWidgetItem *> m_rows;
    mutable QHash<const QTreeWidgetItem *, int> m_rowOfItem;
    mutable bool m_rowsValid = false;
    quint64 m_changes = 0;
    bool m_contextualClick = false;
    bool m_shiftHeld = false;
};

} // namespace ostrelle
