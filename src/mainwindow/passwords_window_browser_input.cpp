// The record list's and the search field's keys and mouse: the search on every key release, the
// keys that hand the focus between field, list and form, the list's keyboard navigation with its
// type-ahead, a click on a row and the list's pop-up menu.
#include "mainwindow/passwords_window.h"

#include "browser/context_menu.h"
#include "browser/find.h"
#include "browser/folders.h"
#include "browser/key_navigation.h"
#include "browser/search_passwords_box.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/popup_menu.h"

#include <QDebug>

namespace ostrelle {

using browser::NavigationKey;

// --- The search field ------------------------------------------------------------------------------

bool PasswordsWindow::SearchInput_KeyDown(DesignTextField *control, const QString &key)
{
    const NavigationKey pressed = browser::navigationKey(key);
    if (pressed == NavigationKey::Down || (pressed == NavigationKey::Space && control->wholeText().isEmpty())) {
        SearchPasswordsBox->setFocus();
        SearchPasswordsBox->selectRow(-1);
        return true;
    }
    if (pressed == NavigationKey::Return || pressed == NavigationKey::Enter) {
        SearchPasswordsBox->setFocus();
        if (CurrentRecordID >= 1) {
            refresh_folder_view();
            folders->select_box_row(CurrentRecordID, QStringLiteral("password"));
        }
        return true;
    }
    if (pressed == NavigationKey::Right || pressed == NavigationKey::Tab) {
        SearchPasswordsBox->setFocus();
        return true;
    }
    if (pressed == NavigationKey::Left) {
        key_naviagtion_last_property();
        return false;
    }
    if (pressed == NavigationKey::Up) {
        SearchPasswordsBox->setFocus();
        SearchPasswordsBox->selectRow(SearchPasswordsBox->rowCount() - 1);
        return false;
    }
    return false;
}

// A key release searches when the text has changed since the list was filled with its hits: the
// second key of a paste, a modifier or an arrow key leave the hits as they are. When the list has
// changed meanwhile (a folder opened or closed) or a type-ahead highlight shows, the text is
// searched again. With the field empty every release rebuilds the folder view, which then
// follows the current folder and record.
void PasswordsWindow::SearchInput_KeyUp(DesignTextField *control, const QString &)
{
    if (!control->wholeText().isEmpty())
        SearchPasswordsBox->setRowDragging(false);
    if (!control->wholeText().isEmpty() && m_listedSearch && m_listedSearch->text == control->wholeText()
        && m_listedSearch->listChanges == SearchPasswordsBox->changeCount() && find->keyNavFormat.isEmpty())
        return;
    find->StringFormat.clear();
    find_records(true);
}

void PasswordsWindow::SearchInput_GotFocus(DesignTextField *)
{
    platform::later(1, this, [this] { load_folders(); });
}

bool PasswordsWindow::ResetFindButton_MouseDown(PictureCanvas *, int, int)
{
    refresh_folder_view();
    return false;
}

// --- The list's keys ----------------------------------------------------------------------------------

bool PasswordsWindow::SearchPasswordsBox_KeyDown(ostrelle::SearchPasswordsBox *control, const QString &key)
{
    // A modifier pressed alone gives no key text: it is no key of the list's own.
    if (key.isEmpty())
        return false;
    const int selected = control->selectedRow();
    const browser::ListRow row = selected >= 0 ? control->row(selected) : browser::ListRow{};
    const bool folder = selected >= 0 && row.kind == browser::RowKind::Folder;
    const bool expanded = folder && row.expanded;
    const NavigationKey pressed = browser::navigationKey(key);
    const bool shift = control->isShiftHeld();

    if (pressed == NavigationKey::Right || (pressed == NavigationKey::Tab && !shift)) {
        if (selected < 0) {
            if (CurrentRecordID >= 1)
                key_naviagtion_last_property();
        } else if (folder && !expanded) {
            control->setRowExpanded(selected, true);
        } else if (folder) {
            if (selected + 1 < control->rowCount() && control->rowDepth(selected + 1) == row.depth + 1)
                control->selectRow(selected + 1);
        } else {
            load_record(row.id);
            key_naviagtion_last_property();
        }
        return true;
    }
    if (pressed == NavigationKey::Tab) {
        if (expanded)
            control->setRowExpanded(selected, false);
        else if (selected >= 0 && row.depth >= 1)
            control->selectRow(browser::rowAboveAtOtherDepth(*control, selected));
        else
            SearchInput->setFocus();
        return true;
    }
    if (pressed == NavigationKey::Return || pressed == NavigationKey::Enter) {
        if (selected >= 0 && !folder) {
            load_record(row.id);
            key_naviagtion_last_property();
        } else if (folder) {
            control->setRowExpanded(selected, !expanded);
        }
        return true;
    }
    if (pressed == NavigationKey::Space) {
        find->typedString.clear();
        find->keyNavFormat.clear();
        control->selectRow(-1);
        folders_collapse(true);
        control->viewport()->update();
        return false;
    }
    if (pressed == NavigationKey::Left) {
        if (selected < 0 || row.depth == 0) {
            SearchInput->setFocus();
        } else {
            control->selectRow(-1);
            control->selectRow(browser::parentRowIndex(*control, selected));
        }
        return true;
    }
    if (pressed == NavigationKey::Up) {
        if (selected == 0)
            SearchInput->setFocus();
        return false;
    }
    if (pressed == NavigationKey::Down) {
        if (selected == control->rowCount() - 1)
            SearchInput->setFocus();
        return false;
    }
    typeAhead(control, key);
    return true;
}

// Selects the first row at the selected row's depth whose title begins with the keys typed in
// quick succession; a folder that is the only match opens and its first row is selected.
void PasswordsWindow::typeAhead(ostrelle::SearchPasswordsBox *control, const QString &key)
{
    const QString typed = find->typing(key);
    const int selected = control->selectedRow();
    const int depth = control->rowDepth(selected >= 0 ? selected : 0);
    const browser::TypeAheadMatches matches = browser::typeAheadMatches(*control, depth, typed);
    int index = matches.first;
    const browser::ListRow match = control->row(index);
    const bool onlyFolder = matches.count == 1 && match.kind == browser::RowKind::Folder;
    if (onlyFolder && !match.expanded) {
        // Opening it closes other folders above it, which moves it.
        control->setRowExpanded(index, true);
        index = static_cast<int>(find->row_index(QStringLiteral("folder"), match.id));
        qDebug().noquote() << QStringLiteral("index new: %1").arg(index);
    }
    if (matches.count >= 1)
        find->keyNavFormat = {{index, browser::Find::highlight_middle(match.title, find->typedString, true)}};
    if (onlyFolder) {
        if (index >= 0 && index + 1 < control->rowCount() && control->rowDepth(index + 1) == depth + 1)
            control->selectRow(index + 1);
    } else if (matches.count >= 1) {
        control->selectRow(index);
    } else {
        show_hint(QStringLiteral("not found: \"%1\"").arg(find->typedString), true, 10);
        control->setFocus();
    }
    control->viewport()->update();
}

// --- The mouse ------------------------------------------------------------------------------------------

bool PasswordsWindow::SearchPasswordsBox_MouseDown(ostrelle::SearchPasswordsBox *control, int x, int y)
{
    const int row = control->rowAt(x, y);
    if (!control->isContextualClick()) {
        if (row < 0)
            return false;
        const browser::ListRow clicked = control->row(row);
        if (clicked.kind == browser::RowKind::Password) {
            load_record(clicked.id);
        } else {
            const std::optional<browser::FolderRow> folder = folders->find(clicked.id);
            if (folder && !folder->description.isEmpty())
                show_folder_info(clicked.id);
            else
                clear_form();
        }
        return false;
    }

    browser::ContextClick click;
    if (row >= 0) {
        control->selectRow(row);
        const browser::ListRow clicked = control->row(row);
        click = {clicked.kind, clicked.id};
    }
    const bool folderIsEmpty = click.isFolderMenu() && folders->children_count(click.id).total == 0;
    const QString chosen = platform::PopupMenu::choose(this, control->viewport()->mapToGlobal(QPoint(x, y)),
                                                       browser::contextMenuItems(click, folderIsEmpty));
    switch (browser::contextMenuAction(chosen)) {
    case browser::ContextAction::None: break;
    case browser::ContextAction::Show: load_record(click.recordToShow()); break;
    case browser::ContextAction::AddLogin: new_login(click.targetFolder()); break;
    case browser::ContextAction::AddPassword: new_password(click.targetFolder()); break;
    case browser::ContextAction::AddCreditCard: new_credit_card(click.targetFolder()); break;
    case browser::ContextAction::AddEmailaddress: new_emailaddress(click.targetFolder()); break;
    case browser::ContextAction::AddSubfolder: folder_form_show(-1, click.targetFolder()); break;
    case browser::ContextAction::CreateFolder: folder_form_show(-1, -1); break;
    case browser::ContextAction::Edit: folder_form_show(click.id, -1); break;
    case browser::ContextAction::Remove:
        if (folders->remove_folder(click.id))
            show_hint(QStringLiteral("folder removed"), false, 400);
        break;
    }
    return true;
}

} // namespace ostrelle
