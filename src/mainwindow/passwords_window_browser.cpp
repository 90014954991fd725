// The record list on the main window: the folder view and its rebuild, expansion and collapse,
// the bold and selected marks, the title search, the folder-title search and the cell painting.
// The rows come from src/browser; the list only shows them.
#include "mainwindow/passwords_window.h"

#include "browser/find.h"
#include "browser/folder_view.h"
#include "browser/folders.h"
#include "browser/paint_plan.h"
#include "browser/search_passwords_box.h"
#include "browser/title_search.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "store/credential.h"
#include "store/sqlite.h"

namespace ostrelle {

namespace {

// Sets a flag for as long as it lives, and sets it back to false however the scope ends.
class RaisedFlag {
public:
    explicit RaisedFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~RaisedFlag() { m_flag = false; }
    RaisedFlag(const RaisedFlag &) = delete;
    RaisedFlag &operator=(const RaisedFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

browser::RecordListRows &PasswordsWindow::list()
{
    return *SearchPasswordsBox;
}

// A box opens centred over its parent, and a window not yet shown has no place on the screen:
// until the post-construction step the message waits.
void PasswordsWindow::showMessage(const QString &text, const QString &explanation)
{
    if (m_messagesBeforeShown) {
        m_messagesBeforeShown->append({text, explanation});
        return;
    }
    platform::Dialogs::message(this, text, explanation);
}

// Same result as a full read of the record: its folder, 0 at the top level, and 0 for an id
// that no row holds any more. The row is read without decrypting the record, so closing the
// window and opening a record cost no second key derivation.
void PasswordsWindow::constrain_current_folder_to_current_item()
{
    if (CurrentRecordID < 1)
        return;
    CurrentFolderID = CredentialInstance->record_folder_id(CurrentRecordID).value_or(0);
}

bool PasswordsWindow::connectionDamaged() const
{
    return LocalDBConnection && LocalDBConnection->isDamaged();
}

void PasswordsWindow::nameDamageGotPast(bool damagedBefore)
{
    if (!damagedBefore && connectionDamaged())
        showMessage(sql::Connection::damagedMessage(LocalDBConnection->path()));
}

// --- The folder view -----------------------------------------------------------------------------

// The rows come whole from the folder tree and the record rows, with exactly the current
// folder's path open and the marks set, so no expansion handler has to run while they go in.
void PasswordsWindow::refresh_folder_view()
{
    find->StringFormat.clear();
    folders->load();
    folders->clear_cache(false);
    SearchInput->setWholeText(QString());
    SearchPasswordsBox->setRowDragging(true);
    SearchPasswordsBox->setRowsExpandable(true);
    SearchPasswordsBox->removeAllRows();
    // Every unlocked store has its database open; a stand-in store without one lists nothing.
    if (!LocalDBConnection)
        return;
    const bool damagedBefore = connectionDamaged();
    const QList<browser::ListRow> rows = browser::folderViewRows(
        folders->tree(), browser::readFolderViewRecords(*LocalDBConnection, folders->tree(), CurrentFolderID),
        CurrentFolderID, CurrentRecordID);
    {
        RaisedFlag quiet(BlockTriggers);
        SearchPasswordsBox->appendRows(rows);
    }
    noteListedSearch();
    nameDamageGotPast(damagedBefore);
}

void PasswordsWindow::noteListedSearch()
{
    m_listedSearch = ListedSearch{SearchInput->wholeText(), SearchPasswordsBox->changeCount()};
}

void PasswordsWindow::load_folders()
{
    folders->load();
}

void PasswordsWindow::SearchPasswordsBox_ExpandRow(ostrelle::SearchPasswordsBox *control, int row)
{
    if (BlockTriggers)
        return;
    const qint64 id = control->row(row).id;
    if (!BlockTriggerCurrentFolderID)
        CurrentFolderID = id;
    // The rows below move: no highlight may stay keyed to a row index that now shows another row.
    find->StringFormat.clear();
    find->keyNavFormat.clear();
    const bool damagedBefore = connectionDamaged();
    const browser::FolderChildren children = browser::readFolderChildren(*LocalDBConnection, id);
    control->insertChildRows(row, browser::expansionRows(folders->tree(), id, children, control->rowDepth(row) + 1));
    folders_collapse(false);
    // The record in the form is lit again when its row is back and no other row is lit: a
    // collapse that hid its row left none.
    if (CurrentRecordID >= 1 && control->selectedRow() < 0)
        control->selectRow(browser::rowIndexOf(*control, browser::RowKind::Password, CurrentRecordID));
    nameDamageGotPast(damagedBefore);
    platform::later(20, this, [this] { highlight_parent_folder_row(); });
}

void PasswordsWindow::SearchPasswordsBox_CollapseRow(ostrelle::SearchPasswordsBox *control, int row)
{
    folders->clear_cache(false);
    const int parent = browser::parentRowIndex(*control, row);
    const qint64 folder = parent < 0 ? 0 : control->row(parent).id;
    if (BlockTriggerCurrentFolderID)
        return;
    CurrentFolderID = folder;
    highlight_parent_folder_row();
}

// Collapsing removes the rows beneath a folder, so the row count is read again at every step.
void PasswordsWindow::folders_collapse(bool all)
{
    RaisedFlag keepCurrentFolder(BlockTriggerCurrentFolderID);
    for (int i = 0; i < SearchPasswordsBox->rowCount(); ++i) {
        const qint64 id = SearchPasswordsBox->row(i).id;
        if (all || !folders->iam_in_path(CurrentFolderID, id))
            SearchPasswordsBox->setRowExpanded(i, false);
        if (all)
            SearchPasswordsBox->setRowBold(i, false);
    }
}

void PasswordsWindow::highlight_parent_folder_row()
{
    for (int i = 0; i < SearchPasswordsBox->rowCount(); ++i) {
        const browser::ListRow row = SearchPasswordsBox->row(i);
        SearchPasswordsBox->setRowBold(
            i, browser::rowIsBold(folders->tree(), row.kind, row.id, CurrentFolderID, CurrentRecordID));
    }
}

void PasswordsWindow::search_box_colors()
{
    for (int i = 0; i < SearchPasswordsBox->rowCount(); ++i) {
        const browser::ListRow row = SearchPasswordsBox->row(i);
        if (row.kind == browser::RowKind::Password)
            SearchPasswordsBox->setRowSelected(i, CurrentRecordID >= 1 && row.id == CurrentRecordID);
    }
}

// --- The title search ------------------------------------------------------------------------------

void PasswordsWindow::find_records(bool clear)
{
    const QString term = SearchInput->wholeText();
    if (term.isEmpty()) {
        refresh_folder_view();
        SearchInput->setFocus();
        return;
    }
    if (clear)
        SearchPasswordsBox->removeAllRows();
    const bool damagedBefore = connectionDamaged();
    const browser::SearchResult result = folders->path_json(browser::searchTitles(*LocalDBConnection, term));
    // Every row index changes: no earlier highlight stays.
    find->StringFormat.clear();
    find->keyNavFormat.clear();
    browser::SearchListing listing = browser::searchRows(folders->tree(), result, term, SearchPasswordsBox->rowCount());
    {
        RaisedFlag quiet(BlockTriggers);
        SearchPasswordsBox->appendRows(listing.rows);
    }
    find->StringFormat = std::move(listing.highlights);
    noteListedSearch();
    nameDamageGotPast(damagedBefore);
}

void PasswordsWindow::list_folders()
{
    if (!LocalDBConnection)
        return;
    SearchPasswordsBox->removeAllRows();
    try {
        sql::Statement query = LocalDBConnection->prepare(
            "SELECT ID, parent_id, position, title, description FROM Folders WHERE title LIKE ?;");
        query.bind(1, QStringLiteral("%") + SearchInput->wholeText() + QStringLiteral("%"));
        while (query.step()) {
            const browser::FolderRow folder = browser::folderRowAt(query);
            SearchPasswordsBox->appendRows({{folder.title, folder.id, browser::RowKind::Folder, 0}});
            SearchPasswordsBox->setRowExpandable(SearchPasswordsBox->rowCount() - 1, false);
        }
    } catch (const sql::DatabaseError &error) {
        showMessage(error.isDamage() ? error.message() : QStringLiteral("Error: ") + error.message());
    }
}

// --- Painting ---------------------------------------------------------------------------------------

browser::CellPaintPlan PasswordsWindow::SearchPasswordsBox_CellTextPaint(ostrelle::SearchPasswordsBox *,
                                                                         const browser::CellContext &cell)
{
    return browser::planCellPaint(cell, *find, folders->tree());
}

} // namespace ostrelle
