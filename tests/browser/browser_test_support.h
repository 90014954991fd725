#pragma once
// Shared by the browser's tests: a store built at small costs with helpers that write folders
// and records through it (and the odd parent link that the store itself never writes), a list
// of plain rows, a host window, and the fixed-width text measurer.
#include "store_builder.h"
#include "browser/browser_host.h"
#include "browser/find.h"
#include "browser/folder_tree.h"
#include "browser/list_rows.h"
#include "fixed_width_measurer.h"
#include "store/credential.h"
#include "store/sqlite.h"

#include <QTest>

#include <memory>
#include <optional>

namespace ostrelle::test {

// The fixed-width measurer of the browser's tests: 7 pixels a UTF-16 unit, 10.5 in bold.
inline const platform::TextMeasurer &fixedWidth()
{
    static const FixedWidthMeasurer measurer(7);
    return measurer;
}

class VectorList : public browser::RecordListRows {
public:
    int rowCount() const override { return static_cast<int>(rows.size()); }
    browser::ListRow row(int index) const override { return rows.at(index); }
    int selectedRow() const override { return selected; }
    void selectRow(int index) override { selected = index; }

    QList<browser::ListRow> rows;
    int selected = -1;
};

class TestHost : public browser::BrowserHost {
public:
    qint64 currentFolderId() const override { return currentFolder; }
    void setCurrentFolderId(qint64 id) override { currentFolder = id; }
    qint64 currentRecordId() const override { return currentRecord; }
    browser::RecordListRows &list() override { return rows; }
    browser::Find &finder() override { return typeAhead; }
    void showMessage(const QString &text, const QString &explanation = {}) override
    {
        messages.append(text);
        explanations.append(explanation);
    }
    void show_hint(const QString &message, bool alert, qint64) override
    {
        hints.append((alert ? QStringLiteral("alert: ") : QString()) + message);
    }
    void refresh_folder_view() override { ++refreshes; }
    // The record form is not this host's: the entry points only note that they were called.
    void load_record(qint64 id) override { calls.append(QStringLiteral("load_record %1").arg(id)); }
    void clear_form() override { calls.append(QStringLiteral("clear_form")); }
    void new_login(qint64 folder) override { calls.append(QStringLiteral("new_login %1").arg(folder)); }
    void new_password(qint64 folder) override { calls.append(QStringLiteral("new_password %1").arg(folder)); }
    void new_credit_card(qint64 folder) override { calls.append(QStringLiteral("new_credit_card %1").arg(folder)); }
    void new_emailaddress(qint64 folder) override { calls.append(QStringLiteral("new_emailaddress %1").arg(folder)); }
    void folder_form_show(qint64 folder, qint64 parent) override
    {
        calls.append(QStringLiteral("folder_form_show %1 %2").arg(folder).arg(parent));
    }
    void key_naviagtion_last_property() override { calls.append(QStringLiteral("key_naviagtion_last_property")); }
    void show_folder_info(qint64 folder) override { calls.append(QStringLiteral("show_folder_info %1").arg(folder)); }

    qint64 currentFolder = 0;
    qint64 currentRecord = 0;
    VectorList rows;
    browser::Find typeAhead{&rows, {}, fixedWidth()};
    QStringList messages;
    QStringList explanations; // one per message, empty where it has none
    QStringList hints;
    QStringList calls;
    int refreshes = 0;
};

// Rows as "title|kind|depth" followed by the marks that are set: "+" expanded, "b" bold,
// "s" selected; easy to read in a failed comparison.
inline QStringList describeRows(const QList<browser::ListRow> &rows)
{
    QStringList texts;
    for (const browser::ListRow &row : rows) {
        QString text = QStringLiteral("%1|%2|%3").arg(row.title, browser::kindText(row.kind)).arg(row.depth);
        if (row.expanded)
            text += QStringLiteral("|+");
        if (row.bold)
            text += QStringLiteral("|b");
        if (row.selected)
            text += QStringLiteral("|s");
        texts.append(text);
    }
    return texts;
}

// Folders 1 to `depth`, each inside the one before it, folder 1 at the top level, titled
// "Level <id>".
inline QList<browser::FolderRow> folderChain(qint64 depth)
{
    QList<browser::FolderRow> rows;
    rows.reserve(depth);
    for (qint64 id = 1; id <= depth; ++id)
        rows.append({id, id - 1, id, QStringLiteral("Level %1").arg(id), QString()});
    return rows;
}

// One store for a test class; each case empties its tables and writes its own small tree.
class BrowserStore {
public:
    BrowserStore()
    {
        if (m_built.isBuilt())
            m_store = m_built.unlock();
    }

    bool isOpen() const { return m_store && m_store->authenticated; }
    // Another unlock of the same store, for a window of its own.
    std::unique_ptr<Credential> unlockAgain() const { return m_built.unlock(); }
    sql::Connection &db() { return *m_store->database_connection; }
    std::shared_ptr<sql::Connection> connection() { return m_store->database_connection; }

    void clear()
    {
        db().exec("DELETE FROM Folders;");
        db().exec("DELETE FROM Passwords;");
    }

    // A folder with that id, written by the store; a parent below 1 is stored as NULL.
    void folder(qint64 id, const QString &title, qint64 parent, qint64 position, const QString &description = {})
    {
        const qint64 made = m_store->create_folder(title, description, parent, position, std::nullopt, id, std::nullopt);
        QCOMPARE(made, id);
    }

    // A record written by the store (its folder below 1 is stored as NULL), then given its
    // position as a move in the list gives it; returns its id.
    qint64 record(const QString &title, qint64 folder, qint64 position)
    {
        const auto saved = m_store->save_password(0, title, QStringLiteral("[]"), QString(), folder, -1, std::nullopt,
                                                  -1, std::nullopt);
        if (!saved.success)
            return -1;
        db().prepare("UPDATE Passwords SET position = ? WHERE ID = ?;").bind(1, position).bind(2, saved.id).run();
        return saved.id;
    }

    // Parent links and folder ids that the store never writes itself (NULL for nothing).
    void setFolderParent(qint64 id, std::optional<qint64> parent)
    {
        db().prepare("UPDATE Folders SET parent_id = ? WHERE ID = ?;").bind(1, parent).bind(2, id).run();
    }
    void setRecordFolder(qint64 id, std::optional<qint64> folder)
    {
        db().prepare("UPDATE Passwords SET folder_id = ? WHERE ID = ?;").bind(1, folder).bind(2, id).run();
    }

private:
    BuiltStore m_built;
    std::unique_ptr<Credential> m_store;
};

} // namespace ostrelle::test
