#pragma once
// Paints the record list's cells: each row 22 pixels high; a cell whose paint plan takes it over
// is drawn from the plan (the pieces as plain text, the information icon), every other cell the
// list's default way. The selection and focus marks are the style's in both cases.
#include <QStyledItemDelegate>

namespace ostrelle {
class SearchPasswordsBox;
}

namespace ostrelle::browser {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(SearchPasswordsBox *list);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // The cell's options, with a very long title handed on only as far as the cell can show it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    SearchPasswordsBox *m_list;
};

} // namespace ostrelle::browser
