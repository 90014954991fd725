#pragma once
// The rows of the record list as the browser's logic builds and reads them. The list shows them
// in pre-order: a folder's rows follow its own row, one level deeper, before its next sibling.
// Row numbers are indexes into that order, 0 for the top row.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ostrelle::browser {

enum class RowKind { Folder, Password };

// The kind as the list's third column holds it: "folder" or "password".
inline QString kindText(RowKind kind)
{
    return kind == RowKind::Folder ? QStringLiteral("folder") : QStringLiteral("password");
}

// The kind that a text names, ignoring case; nothing for any other text.
inline std::optional<RowKind> kindFromText(const QString &text)
{
    if (text.compare(QLatin1String("folder"), Qt::CaseInsensitive) == 0)
        return RowKind::Folder;
    if (text.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
        return RowKind::Password;
    return std::nullopt;
}

// One row of the list. Folder rows are expandable, record rows never are.
struct ListRow {
    QString title;                     // column 0: the folder's or the record's title
    qint64 id = 0;                     // column 1, as decimal text in the list
    RowKind kind = RowKind::Password;  // column 2
    int depth = 0;                     // 0 at the top level
    bool expanded = false;             // folder rows only
    bool bold = false;
    bool selected = false;

    bool operator==(const ListRow &) const = default;
};

// A row of table Passwords as the browser reads it (titles are stored in the clear; nothing is
// decrypted).
struct RecordRow {
    qint64 id = 0;
    QString title;       // NULL reads as ""
    qint64 folder_id = 0; // NULL reads as 0; below 1 means no folder
    qint64 position = 0;

    bool operator==(const RecordRow &) const = default;
};

// The record list as the browser's operations read and select it. The main window's list is the
// real one; tests hand in rows of their own.
class RecordListRows {
public:
    virtual ~RecordListRows() = default;
    virtual int rowCount() const = 0;
    // Row `index`, 0 to rowCount() - 1, as the list shows it now.
    virtual ListRow row(int index) const = 0;
    // The selected row, -1 when none.
    virtual int selectedRow() const = 0;
    virtual void selectRow(int index) = 0;
};

// The index of the first row of that kind and id; -1 when no row is.
int rowIndexOf(const RecordListRows &list, RowKind kind, qint64 id);

// The nearest row above `index` whose depth is smaller than that row's: the folder row that the
// row lies in. -1 for a top-level row.
int parentRowIndex(const RecordListRows &list, int index);

} // namespace ostrelle::browser
