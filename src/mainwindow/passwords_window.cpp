// The main window's construction, its post-construction step, closing, resizing, restoring, the
// window-level Return and Escape keys, and the menu handlers.
#include "mainwindow/passwords_window.h"

#include "app/app.h"
#include "app/img.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/preferences.h"
#include "app/preferences_window.h"
#include "app/tipps_window.h"
#include "browser/find.h"
#include "browser/folders.h"
#include "browser/search_passwords_box.h"
#include "mainwindow/form/record_form.h"
#include "generator/password_generator_window.h"
#include "widgets/key_text.h"
#include "mainwindow/positions.h"
#include "platform_gui/application_quit.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "store/credential.h"
#include "transfer/export_window.h"
#include "transfer/import_window.h"
#include "unlock/login_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include <stdexcept>
#include <utility>

namespace ostrelle {

PasswordsWindow::PasswordsWindow(std::unique_ptr<Credential> credential)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_recordForm = std::make_unique<RecordForm>(*this);
    Layout();
    CreateControls();

    if (!credential || !credential->authenticated) {
        refuse();
        return;
    }
    LocalDBConnection = credential->database_connection;
    CredentialInstance = std::move(credential);
    folders = std::make_unique<browser::Folders>(CredentialInstance->database_connection, *this);
    folders->load();
    PreferencesInstance = std::make_unique<Preferences>(this);
    find = std::make_unique<browser::Find>(SearchPasswordsBox, [this] { return PreferencesInstance->now(); });
    img = std::make_unique<ostrelle::img>();
    pos = std::make_unique<Positions>();
    pos->win = this;
    ResetFindButton->setCursor(Qt::PointingHandCursor);
    TitleCopyButton->setCursor(Qt::PointingHandCursor);
    BlockTriggers = false;
    BlockTriggerCurrentFolderID = false;
    LastUsedPropertyPosition = Json::object();

    set_form_status(QStringLiteral("empty"));
    SyncedAtCanva->hide();
    setTabIndex(TitleInput, 1);
    setTabIndex(DescriptionInput, 5);
    SaveButton->setEnabled(false);
    EditButton->hide();
    DeleteButton->hide();
    KeyGreyBig->setBackdrop(platform::isDarkMode() ? pictures::key_grey_big_for_darkmode() : pictures::key_grey_big());

    ActionPerformed();
    installActivityWatch();
    platform::later(5, this, [this] { CloseSessionCheck(); });

    PreviousAttributes = editor::Fingerprint::ofParts(QString(), QStringLiteral("[]"), QString(), std::vector<editor::PropertyEntry>());
    PropertyTypes.clear();
    set_form_widths();
    LayoutPartDragFormLabelIcon->setCursor(Qt::SplitHCursor);
    LayoutPartDragFormLabelIcon->hide();
    LayoutPartDragSearchBoxIcon->setCursor(Qt::SplitHCursor);
    if (!platform::isDarkMode())
        m_canvas->setOwnBackground(true, window_background_color());

    restoreSettings();
    platform::later(10, this, [this] { post_constructor(); });
    platform::constrainWindowToScreen(this);
    AddMenuHandlers();
}

// The controls and the activity watch call into the window's fields: they go before the fields.
PasswordsWindow::~PasswordsWindow()
{
    delete m_activityWatch;
    delete takeCentralWidget();
}

// The store cannot be used: the program ends, and no half-built window stays behind.
void PasswordsWindow::refuse()
{
    m_refused = true;
    platform::Dialogs::message(nullptr, QStringLiteral("System Error: You are not authenticated!"));
    platform::quitApplication(1);
    deleteLater();
}

void PasswordsWindow::setVisible(bool visible)
{
    if (visible && m_refused)
        return;
    QMainWindow::setVisible(visible);
}

void PasswordsWindow::post_constructor()
{
    // The messages of the first record and the first list wait with the earlier ones, so that
    // none opens over a list that is still empty; from the end of this step on they open at once.
    if (!m_messagesBeforeShown)
        m_messagesBeforeShown.emplace();
    set_form_widths();
    if (CurrentRecordID >= 1) {
        // A last record that can no longer be read is named over a list that is there all the
        // same: the rest of the store does not go with it.
        try {
            load_record(CurrentRecordID);
        } catch (const std::exception &error) {
            CurrentRecordID = 0;
            clear_form();
            showMessage(QString::fromUtf8(error.what()));
        }
    } else {
        clear_form();
    }
    try {
        refresh_folder_view();
    } catch (const std::exception &error) {
        showMessage(QString::fromUtf8(error.what()));
    }
    SearchInput->setFocus();
    const QList<WaitingMessage> waiting =
        std::exchange(m_messagesBeforeShown, std::nullopt).value_or(QList<WaitingMessage>());
    for (const WaitingMessage &message : waiting)
        showMessage(message.text, message.explanation);
}

void PasswordsWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closed && !m_refused) {
        m_closed = true;
        Event_Close();
    }
    QMainWindow::closeEvent(event);
}

void PasswordsWindow::Event_Resizing()
{
    set_form_widths();
}

void PasswordsWindow::Event_Restore()
{
    SearchInput->setFocus();
}

void PasswordsWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        platform::guarded([this] { Event_Restore(); });
}

void PasswordsWindow::Open(const Json &dictionary)
{
    const auto result = dictionary.is_object() ? dictionary.find("result") : dictionary.end();
    if (!dictionary.is_object() || result == dictionary.end() || !result->is_object())
        throw std::invalid_argument("The window was opened without a result.");
    show();
}

void PasswordsWindow::ClearCredentials()
{
    ApiUrl.clear();
    ApiUsername.clear();
    ApiPassword.clear();
    SessionIsClosing = true;
    LoginWindow::instance()->show();
}

// --- Return and Escape -------------------------------------------------------------------------

// A window has no default or cancel button of its own: keys that no control consumed end here.
void PasswordsWindow::keyPressEvent(QKeyEvent *event)
{
    platform::guarded([&] { return Event_KeyDown(keyText(*event)); });
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escapeKey = event->key() == Qt::Key_Escape;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        const QWidget *focused = QApplication::focusWidget();
        if ((returnKey && pressFirst(m_defaultButtons, true)) || (escapeKey && pressFirst(m_cancelButtons, false))) {
            // A button that closes a form hides the control with the focus, and the focus moves
            // on, often into the search field; the key's release there is no search.
            auto *field = qobject_cast<DesignTextField *>(QApplication::focusWidget());
            if (field && field != focused)
                field->skipReleaseOf(event->key());
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

bool PasswordsWindow::pressFirst(const QList<QPushButton *> &buttons, bool defaultOnly)
{
    for (QPushButton *button : buttons) {
        if ((!defaultOnly || button->isDefault()) && button->isVisible() && button->isEnabled()) {
            const QScopedValueRollback escape(m_escapePress, !defaultOnly);
            button->click();
            return true;
        }
    }
    return false;
}

// --- Menu handlers -------------------------------------------------------------------------------

void PasswordsWindow::AddMenuHandlers()
{
    MainMenuBar &menuBar = MainMenuBar::instance();
    menuBar.bind(this, QStringLiteral("WindowToFront"), &PasswordsWindow::_WindowToFront_Action);
    menuBar.bind(this, QStringLiteral("MinimizeWindow"), &PasswordsWindow::_MinimizeWindow_Action);
    menuBar.bind(this, QStringLiteral("Preferences"), &PasswordsWindow::_Preferences_Action);
    menuBar.bind(this, QStringLiteral("PasswordsExport"), &PasswordsWindow::_PasswordsExport_Action);
    menuBar.bind(this, QStringLiteral("PasswordsImport"), &PasswordsWindow::_PasswordsImport_Action);
    menuBar.bind(this, QStringLiteral("HelpTipps"), &PasswordsWindow::_HelpTipps_Action);
    menuBar.bind(this, QStringLiteral("PasswordsNewPassword"), &PasswordsWindow::_PasswordsNewPassword_Action);
    menuBar.bind(this, QStringLiteral("PasswordsNewFolder"), &PasswordsWindow::_PasswordsNewFolder_Action);
    menuBar.bind(this, QStringLiteral("EditCopy"), &PasswordsWindow::_EditCopy_Action);
    menuBar.bind(this, QStringLiteral("WindowsAdjustWidth"), &PasswordsWindow::_WindowsAdjustWidth_Action);
    menuBar.bind(this, QStringLiteral("PasswordsNewEmailaddress"), &PasswordsWindow::_PasswordsNewEmailaddress_Action);
    menuBar.bind(this, QStringLiteral("PasswordsSelectListBox"), &PasswordsWindow::_PasswordsSelectListBox_Action);
    menuBar.bind(this, QStringLiteral("PasswordsPasswordgenerator"),
                 &PasswordsWindow::_PasswordsPasswordgenerator_Action);
    menuBar.bind(this, QStringLiteral("PasswordsFind"), &PasswordsWindow::_PasswordsFind_Action);
    menuBar.bind(this, QStringLiteral("EditSelectAll"), &PasswordsWindow::_EditSelectAll_Action);
}

bool PasswordsWindow::_HelpTipps_Action()
{
    TippsWindow::instance()->showInFront();
    return true;
}

// A new sheet each time; the window goes on running behind it.
bool PasswordsWindow::_Preferences_Action()
{
    PreferencesWindow::openSheet(this);
    return true;
}

bool PasswordsWindow::_MinimizeWindow_Action()
{
    showMinimized();
    return true;
}

// Copy takes the highlighted property row; without one the focused text field's own command
// applies.
bool PasswordsWindow::_EditCopy_Action()
{
    const qint64 index = m_recordForm->highlight().current_property_index();
    if (index < 1)
        return false;
    m_recordForm->actions().copy_property(index, true);
    return true;
}

// With the list focused, Select All ends a search; in a text field it selects the field's text.
bool PasswordsWindow::_EditSelectAll_Action()
{
    const QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->objectName() != QLatin1String("SearchPasswordsBox"))
        return false;
    SearchInput->setWholeText(QString());
    refresh_folder_view();
    SearchInput->setFocus();
    return true;
}

bool PasswordsWindow::_PasswordsFind_Action()
{
    SearchInput->setFocus();
    return true;
}

bool PasswordsWindow::_PasswordsSelectListBox_Action()
{
    SearchPasswordsBox->setFocus();
    return true;
}

// A new folder goes into the folder of the list's selection.
// Back to a known place; the next close writes "w" again.
bool PasswordsWindow::_WindowToFront_Action()
{
    QRect content = contentGeometry();
    content.moveTopLeft(QPoint(100, 100));
    setContentGeometry(content);
    QFile::remove(settings_file());
    return true;
}

// The generator in menu mode: it generates and copies, and fills no row.
bool PasswordsWindow::_PasswordsPasswordgenerator_Action()
{
    PasswordGeneratorWindow::openSheet(this, -1);
    return true;
}

// The open export sheet, or a new one with a new key.
bool PasswordsWindow::_PasswordsExport_Action()
{
    ExportWindow::openSheet(this);
    return true;
}

// A new import sheet each time, over a cleared form: unsaved changes are never dropped here.
bool PasswordsWindow::_PasswordsImport_Action()
{
    if (form_status_changed()) {
        platform::Dialogs::message(this, QStringLiteral("you have unsaved changes"));
        return false;
    }
    clear_form();
    auto *sheet = new ImportWindow(this);
    sheet->PasswordsWindowInstance = this;
    sheet->open();
    return true;
}

} // namespace ostrelle
