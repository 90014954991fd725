#pragma once
// The main window of an unlocked session: the record list on the left, the record form on the
// right and the frame around both. It owns the unlocked store, its settings file "w", the
// session countdown that ends the program, and the colours of its two appearances.
//
// The window is the hub: its methods are the entry points that the record list, the record
// form, the geometry and the tool windows call, and each hands over to the part that does the
// work (src/browser, the rules in src/editor, the record form's widgets in form/, ...). The code
// is split by concern:
//   passwords_window.cpp          construction, post-construction step, close, resize, keys, menus
//   passwords_window_design.cpp   the window's properties and its controls with their hook-ups
//   passwords_window_state.cpp    the settings file "w" and the content area's geometry
//   passwords_window_session.cpp  the session countdown, its renewal and the expiry
//   passwords_window_colours.cpp  the colour state of dark and light mode
//   passwords_window_hints.cpp    the hint bubbles
//   passwords_window_browser.cpp  the record list: folder view, expansion, search, painting
//   passwords_window_browser_input.cpp  the record list's and the search field's keys and mouse,
//                                 the list focus commands
//   passwords_window_browser_drag.cpp  moving rows by drag and drop
//   passwords_window_editor.cpp   the record form's entry points and handlers
//   passwords_window_row_menu.cpp the property rows' menu, hover highlight, show and hide, and
//                                 the generator's link to a row
//   passwords_window_geometry.cpp the form geometry's, the separators' and the fitting's entry points
//   passwords_window_folder_info.cpp  the folder information panel
// The width fitting and the drag state live in Positions (positions.h), the rules of both
// layout passes in form_geometry.h and width_fitting.h.
#include "browser/browser_host.h"
#include "generator/generator_host.h"
#include "mainwindow/form_geometry.h"
#include "editor/folder_form.h"
#include "editor/properties_json.h"
#include "widgets/control_array.h"
#include "widgets/design_controls.h"
#include "mainwindow/session_countdown.h"
#include "store/json.h"
#include "transfer/import_host.h"

#include <QMainWindow>
#include <QMargins>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace ostrelle {

class Credential;
class FormScroll;
class HintBubbles;
class Positions;
class Preferences;
class RecordForm;
class SearchPasswordsBox;
class img;
struct MainWindowSettings;

namespace sql {
class Connection;
}

namespace browser {
class Find;
class Folders;
struct CellContext;
struct CellPaintPlan;
}

namespace platform {
class TextMeasurer;
}

namespace mainwindow {
struct FormEdges;
}

// The window is the record browser's host (browser::BrowserHost): the record form's entry points
// below that the list calls (load_record, clear_form, new_login, ..., show_folder_info,
// show_hint) implement it. The password generator reaches a row through GeneratorHost, the
// import sheet rebuilds the folder view through ImportHost.
class PasswordsWindow : public QMainWindow,
                        public browser::BrowserHost,
                        public GeneratorHost,
                        public ImportHost {
    Q_OBJECT

public:
    // --- Construction and lifecycle --------------------------------------------------------------

    // Builds the window from the unlocked store, restores "w" (or centres itself) and schedules
    // the post-construction step 10 ms later. A store that is missing or not authenticated is
    // refused: a message, then the program quits with exit code 1; the refused window never
    // shows and deletes itself.
    explicit PasswordsWindow(std::unique_ptr<Credential> credential);
    ~PasswordsWindow() override;

    // The deferred second half of the construction: widths, the last record (or the cleared
    // form), the folder view, the focus in the search field.
    void post_constructor();
    // Whether that second half has run.
    bool postConstructed() const { return !m_messagesBeforeShown; }
    // The close step: the folder of the record in the form becomes the current folder, then
    // "w" is written. A failure is written to the debug log; the window closes all the same.
    void Event_Close();
    void Event_Resizing();
    void Event_Restore();
    // Shows the window; `dictionary` must hold an object under "result" (std::invalid_argument
    // otherwise), of which nothing is used.
    void Open(const Json &dictionary);
    // Forgets the remote-database texts, marks the session as closing, shows the login window.
    void ClearCredentials();

    // The file "w" in the data folder, whether or not it exists.
    static QString settings_file();

    // Whether the constructor refused the store. A refused window never shows.
    bool isRefused() const { return m_refused; }
    void setVisible(bool visible) override;

    // --- State: the fields that the frame, the record list and the record form share ---------

    QString ApiUrl;
    QString ApiUsername;
    QString ApiPassword;
    std::shared_ptr<sql::Connection> LocalDBConnection;
    qint64 CurrentRecordID = 0;      // the record in the form; below 1 means none
    editor::Fingerprint PreviousAttributes;  // the change fingerprint of the record in the form
    bool SessionIsClosing = false;
    std::unique_ptr<Credential> CredentialInstance;
    // Written by the record form only, as its rows change; the rows themselves are
    // recordForm().rows().rows().
    QMap<qint64, QString> PropertyTypes;    // property row (control index) -> property type
    QList<qint64> PropertiesOrder;          // property rows' control indexes in display order
    double search_passwords_box_percent = 30;
    double FormLabelsPercent = 30;
    QString previous_description;
    qint64 method_integer_param = 0;        // the row whose password was last shown in the clear
    std::unique_ptr<Preferences> PreferencesInstance;
    qint64 CurrentFolderID = 0;             // below 1 means none
    qint64 CurrentParentFolderID = 0;       // parent of the folder in the folder form
    std::unique_ptr<browser::Folders> folders; // the folder tree model
    bool BlockTriggers = false;             // the list's expansion handler does nothing
    bool BlockTriggerCurrentFolderID = false; // expansions leave CurrentFolderID alone
    qint64 CurrentPropertyIndex = 0;
    // The row last clicked on its copy or run button; -1 for none. No row is clicked when the
    // window opens: a pointer that rests where the window comes up enters a copy button, and
    // releasing a clicked row there would take the keyboard from the search field.
    qint64 ClickedPropertyIndex = -1;
    Json LastUsedPropertyPosition = Json::object(); // record id as text -> display position
    std::unique_ptr<browser::Find> find;       // type-ahead and match highlighting
    std::unique_ptr<ostrelle::img> img;
    std::unique_ptr<Positions> pos;
    bool highlight_property_lock = false;
    QString window_color_trigger;           // the colour-state key applied last

    // --- Controls, in creation order (later ones lie above earlier ones) --------------------------

    DesignTextField *SearchInput = nullptr;
    PictureCanvas *KeyGreyBig = nullptr;
    DesignTextArea *DescriptionInput = nullptr;
    ostrelle::SearchPasswordsBox *SearchPasswordsBox = nullptr;
    DesignTextField *TitleInput = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *EditButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    DesignLabel *SessionWillExpireLabel = nullptr;
    DesignLabel *SyncedAtLabel = nullptr;
    PictureCanvas *SyncedAtCanva = nullptr;
    DesignLabel *DescriptionLabel = nullptr;
    ControlArray<DesignTextField> PropertyValueInput;
    ControlArray<PictureCanvas> PropertyCopyButton;
    ControlArray<PictureCanvas> PropertyDropdownButton;
    ControlArray<DesignTextField> PropertyLabelInput;
    QPushButton *NewPasswordButton = nullptr;
    PictureCanvas *LayoutPartDragSearchBoxIcon = nullptr;
    PictureCanvas *LayoutPartDragFormLabelIcon = nullptr;
    ControlArray<PictureCanvas> PropertyRunButton;
    DesignLabel *TitleLabel = nullptr;
    ControlArray<DesignLine> PropertyLabelSeparatorLine;
    ControlArray<DesignLine> PropertyValueSeparatorLine;
    QPushButton *CancelFolderButton = nullptr;
    QPushButton *SaveFolderButton = nullptr;
    DesignLabel *FolderTitleLabel = nullptr;
    PictureCanvas *ResetFindButton = nullptr;
    DesignLabel *FolderParentTitleLabel = nullptr;
    DesignTextField *FolderTitleInput2 = nullptr;
    ControlArray<DesignLabel> PropertyLabel;
    PictureCanvas *TitleCopyButton = nullptr;

    // The content area that carries the controls; its size is the window's width and height.
    WindowCanvas *canvas() const { return m_canvas; }
    // The band of the form that scrolls, and the parent of the controls in it (the property
    // rows, the description and the record buttons); see form_scroll.h.
    FormScroll *formScroll() const { return m_formScroll; }
    QWidget *formPage() const;
    // Where the property-row makers put a new control: the form page, or while the record form
    // makes a row, the band that row stands in (which spares each control a move there).
    QWidget *newRowControlsParent() const { return m_newRowControlsParent ? m_newRowControlsParent.data() : formPage(); }
    void setNewRowControlsParent(QWidget *parent) { m_newRowControlsParent = parent; }
    // Gives a control its place in the Tab order: lower first, equal ones in creation order.
    // Only the controls given a place here are reached by Tab.
    void setTabIndex(QWidget *control, int tabIndex);

    // --- Session ----------------------------------------------------------------------------------

    // Renews the session end: the preferences' wall-clock end and the monotonic deadline.
    void ActionPerformed();
    // One tick of the countdown: the line's text, the expiry, the next tick 1000 ms later.
    void CloseSessionCheck();
    // The monotonic half of the session end (tests replace its clock).
    SessionDeadline &sessionDeadline() { return m_sessionDeadline; }

    // Notes a key or a mouse press that reached the window or one of its controls.
    void noteUserInput() { ++m_userInputs; }
    // A focus step for `milliseconds` from now, dropped with `context`, and dropped too when a
    // key or a mouse press reaches the window meanwhile: a user who types ahead has moved on,
    // and the keys stay where they went.
    void focusLater(int milliseconds, QObject *context, std::function<void()> step);

    // The window's own input events; each renews the session end.
    bool Event_MouseDown(int x, int y);
    bool Event_KeyDown(const QString &key);
    void Event_MouseEnter();
    void Event_MouseExit();
    void Event_Deactivate();

    // --- Colours ----------------------------------------------------------------------------------

    // Recolours the window and the description area when the colour-state key has changed, and
    // keeps the folder path grey.
    void Event_Paint();
    static QColor window_background_color();
    static QColor enabled_input_background_color();
    static QColor disabled_input_background_color();

    // --- Record form (the record editor; RecordForm does the work) -------------------------------

    void set_form_status(const QString &state);
    void clear_form();
    bool description_present() const;
    void set_inputs_width(DesignTextField *field);
    void set_focus_titleinput();
    static QString attributes_string(const QString &title, const QString &properties, const QString &description);
    void load_record(qint64 id);
    bool form_status_changed() override;
    void SetSyncedAt();
    bool validate_inputs(bool show);
    // Property rows, by control index. PropertyTypes and PropertiesOrder above follow them.
    void create_property(const QString &type, qint64 position, const QString &label, const QString &value);
    void order_properties();
    // direction: "up" or "down".
    void move_property(qint64 index, const QString &direction);
    void delete_property(qint64 index);
    void clear_properties();
    qint64 properties_position(qint64 index) const;
    qint64 property_order_position_from_index(qint64 index) const;
    void create_properties_set(const Json &properties);
    QString properties_json() const;
    // Focuses the label input of the row CurrentPropertyIndex.
    void focus_on_property_label_input();
    // Focuses the value input of the row CurrentPropertyIndex.
    void focus_on_property_value_input();
    RecordForm &recordForm() { return *m_recordForm; }
    const RecordForm &recordForm() const { return *m_recordForm; }
    // New records from a template, in the given folder (-1: the top level).
    void new_login(qint64 folderId);
    void new_password(qint64 folderId);
    void new_credit_card(qint64 folderId);
    void new_emailaddress(qint64 folderId);
    // The folder form: a folder id of 1 or more edits it, -1 starts a new one under parentId
    // (-1: the top level).
    void folder_form_show(qint64 folderId, qint64 parentId);
    // Closes the folder form; the inputs keep their texts.
    void folder_form_hide();
    // Highlights the record's last used property and focuses its button.
    void key_naviagtion_last_property();

    void DescriptionInput_KeyUp(DesignTextArea *control, const QString &key);
    void DescriptionInput_TextChange(DesignTextArea *control);
    void DescriptionInput_GotFocus(DesignTextArea *control);
    void TitleInput_KeyUp(DesignTextField *control, const QString &key);
    void TitleInput_Open(DesignTextField *control);
    void TitleInput_TextChange(DesignTextField *control);
    bool TitleInput_KeyDown(DesignTextField *control, const QString &key);
    void SaveButton_Action(QPushButton *control);
    void EditButton_Action(QPushButton *control);
    void CancelButton_Action(QPushButton *control);
    void DeleteButton_Action(QPushButton *control);
    void NewPasswordButton_Action(QPushButton *control);
    void CancelFolderButton_Action(QPushButton *control);
    void SaveFolderButton_Action(QPushButton *control);
    void FolderTitleInput2_TextChange(DesignTextField *control);
    void FolderTitleInput2_Open(DesignTextField *control);
    bool TitleCopyButton_MouseDown(PictureCanvas *control, int x, int y);
    void TitleCopyButton_MouseEnter(PictureCanvas *control);
    void TitleCopyButton_MouseExit(PictureCanvas *control);
    // Property rows: the control's Index tells the row.
    void PropertyValueInput_KeyUp(DesignTextField *control, const QString &key);
    void PropertyLabelInput_KeyUp(DesignTextField *control, const QString &key);
    bool PropertyLabelInput_KeyDown(DesignTextField *control, const QString &key);
    bool PropertyCopyButton_MouseDown(PictureCanvas *control, int x, int y);
    void PropertyCopyButton_MouseEnter(PictureCanvas *control);
    void PropertyCopyButton_MouseExit(PictureCanvas *control);
    bool PropertyCopyButton_KeyDown(PictureCanvas *control, const QString &key);
    bool PropertyDropdownButton_MouseDown(PictureCanvas *control, int x, int y);
    void PropertyDropdownButton_MouseEnter(PictureCanvas *control);
    void PropertyDropdownButton_MouseExit(PictureCanvas *control);

    // --- Property row menu, highlight, show and hide (passwords_window_row_menu.cpp) ------------

    // The row menu's items for row I, read now: "-" is a separator line.
    QStringList property_menu_items(qint64 index) const;
    // Carries out the menu item `item` chosen on row I (an empty text: the menu was dismissed).
    void property_menu_choice(qint64 index, const QString &item);
    // Opens the generator sheet for password row I: the row highlighted and the highlight locked
    // until the sheet closes.
    void generate_password_for(qint64 index);
    // Gives row I the look of a highlighted or plain row; while highlight_property_lock is set
    // only a debug line is written.
    void highlight_property(qint64 index, bool on) override;
    // Unmasks row I's value; in view mode it is masked again 3000 ms later (hide_pw).
    void show_password(qint64 index);
    void hide_pw();
    void hide_the_password(qint64 index);
    // The generator's way into the window (GeneratorHost).
    void setPropertyValue(qint64 index, const QString &value) override;
    void setHighlightPropertyLock(bool locked) override;

    bool PropertyRunButton_MouseDown(PictureCanvas *control, int x, int y);
    void PropertyRunButton_MouseEnter(PictureCanvas *control);
    void PropertyRunButton_MouseExit(PictureCanvas *control);
    bool PropertyRunButton_KeyDown(PictureCanvas *control, const QString &key);

    // --- Record list (the record browser) ---------------------------------------------------------

    // Rebuilds the list with the folder tree, the current folder's path opened and bold, the
    // current record's row bold and selected. Both highlight tables are emptied.
    void refresh_folder_view() override;
    // Selects the current record's row and deselects the other record rows.
    void search_box_colors();
    // Marks the folder rows on the current folder's path and the current record's row bold.
    void highlight_parent_folder_row();
    // Closes every folder row off the current folder's path; with `all`, every folder row, and
    // no row stays bold. The current folder stays as it is.
    void folders_collapse(bool all);
    // Reloads the folder tree model; the list stays as it is.
    void load_folders();
    // CurrentFolderID becomes the folder of the record in the form (0 at the top level), read
    // from its row without decrypting the record; unchanged when no record is in the form.
    void constrain_current_folder_to_current_item();
    // Runs the title search again (clear: empty the list first), or shows the folder tree when
    // the search field is empty.
    void find_records(bool clear);
    // The folder-title search that the folder form's save runs.
    void list_folders();
    // The folder's title and description, read-only, in the form area.
    void show_folder_info(qint64 folderId);

    void SearchInput_KeyUp(DesignTextField *control, const QString &key);
    bool SearchInput_KeyDown(DesignTextField *control, const QString &key);
    void SearchInput_GotFocus(DesignTextField *control);
    bool SearchPasswordsBox_MouseDown(ostrelle::SearchPasswordsBox *control, int x, int y);
    // A folder row was expanded: it becomes the current folder (unless BlockTriggerCurrentFolderID)
    // and its children are read beneath it; every other branch closes. Nothing while BlockTriggers.
    void SearchPasswordsBox_ExpandRow(ostrelle::SearchPasswordsBox *control, int row);
    // A folder row was collapsed: its parent becomes the current folder (0 at the top level)
    // unless BlockTriggerCurrentFolderID.
    void SearchPasswordsBox_CollapseRow(ostrelle::SearchPasswordsBox *control, int row);
    bool SearchPasswordsBox_KeyDown(ostrelle::SearchPasswordsBox *control, const QString &key);
    // The drag text of a row: "pw-" or "fd-" and its id.
    QString SearchPasswordsBox_DragRow(ostrelle::SearchPasswordsBox *control, int row);
    void SearchPasswordsBox_DragOverRow(ostrelle::SearchPasswordsBox *control);
    // Moves the dragged record or folder among the children of the parent row (-1: the top
    // level), after the drop row, then rebuilds the folder view.
    void SearchPasswordsBox_DropObjectOnRow(ostrelle::SearchPasswordsBox *control, const QString &dragText,
                                            int dropRow, int parentRow);
    // How a cell of the list is painted.
    browser::CellPaintPlan SearchPasswordsBox_CellTextPaint(ostrelle::SearchPasswordsBox *control,
                                                            const browser::CellContext &cell);
    bool ResetFindButton_MouseDown(PictureCanvas *control, int x, int y);

    // --- The record browser's host ---
    qint64 currentFolderId() const override { return CurrentFolderID; }
    void setCurrentFolderId(qint64 id) override { CurrentFolderID = id; }
    qint64 currentRecordId() const override { return CurrentRecordID; }
    browser::RecordListRows &list() override;
    browser::Find &finder() override { return *find; }
    void showMessage(const QString &text, const QString &explanation = {}) override;

    // --- Form geometry, width fitting and separator drags -----------------------------------------

    // The horizontal layout pass of list and form: the list's width, both separator handles,
    // and the left edges and widths of the form's controls and property rows. It ends every
    // change of the window's width, of the two percentages or of the form's contents.
    void set_form_widths();
    // The horizontal pass for the one row at display `position`, whose controls were made after
    // the pass ran; the whole pass runs again when it was not run for the rows as they stand.
    void place_row_widths(qint64 position);
    // The vertical pass below the property rows: the description (fitted to its text first),
    // the buttons, the label handle, the window's minimum height, and its height when the form
    // no longer fits. While BlockTriggers is set and the description shows, it does nothing.
    void properties_window_size();
    // Fits the area's height to its text (at least 50 px while the form is edited, at most 150
    // px, beyond which it scrolls), then runs the vertical pass.
    void set_text_area_height(DesignTextArea *area);
    // The computed edges of list and form, from the window's width and the two percentages,
    // read anew at every use; form_top is the top of the first property row.
    mainwindow::FormEdges formEdges() const;
    int search_passwords_box_right() const;
    int Form_left() const;
    int form_right() const;
    int form_labels_right() const;
    int form_values_left() const;
    int form_top() const;
    // Every text the window measures for its layout and its hints goes through `measurer`
    // (tests give one of fixed widths); it must outlive the window.
    void setTextMeasurer(const platform::TextMeasurer *measurer);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    // Lets go of the mouse that a press on a separator handle took for its drag.
    void releaseSeparatorGrab();
    bool LayoutPartDragSearchBoxIcon_MouseDown(PictureCanvas *control, int x, int y);
    void LayoutPartDragFormLabelIcon_MouseEnter(PictureCanvas *control);
    void LayoutPartDragFormLabelIcon_MouseExit(PictureCanvas *control);
    bool LayoutPartDragFormLabelIcon_MouseDown(PictureCanvas *control, int x, int y);

    // --- Hints --------------------------------------------------------------------------------------

    // A hint bubble centred over the window, hidden a second later together with every other
    // hint still shown. The message is plain text; the number has no effect.
    void show_hint(const QString &message, bool alert, qint64 number) override;
    // The hints on screen, in the order shown.
    QList<qint64> HintLabelIndexes() const;
    HintBubbles &hintBubbles() { return *m_hints; }

    // --- Menu handlers (true when handled), bound by AddMenuHandlers -----------------------------

    bool _WindowToFront_Action();
    bool _MinimizeWindow_Action();
    bool _Preferences_Action();
    bool _PasswordsExport_Action();
    bool _PasswordsImport_Action();
    bool _HelpTipps_Action();
    bool _PasswordsNewPassword_Action();
    bool _PasswordsNewFolder_Action();
    bool _EditCopy_Action();
    bool _WindowsAdjustWidth_Action();
    bool _PasswordsNewEmailaddress_Action();
    bool _PasswordsSelectListBox_Action();
    bool _PasswordsPasswordgenerator_Action();
    bool _PasswordsFind_Action();
    bool _EditSelectAll_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // --- Design ---
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void applyTabOrder();
    void reorderTabs();
    QPushButton *designButton(const char *name, const QString &caption, const QRect &geometry, Locks locks);
    DesignLabel *designLabel(const char *name, const QString &text, const QRect &geometry, Locks locks);
    DesignTextField *designTextField(const char *name, const QRect &geometry, Locks locks);
    PictureCanvas *designCanvas(const char *name, const QPixmap &picture, const QRect &geometry, Locks locks);
    void AddMenuHandlers();

    // --- Construction steps ---
    void refuse();
    // Restores "w", or centres the window when there is none; the window is placed by its
    // content area, a size too large for its screen reduced.
    void restoreSettings();
    QMargins chrome() const;
    static QRect availableAreaFor(const QRect &content);

    // --- State ---
    // The fitting reads and sets the content area's place on the screen.
    friend class Positions;
    QRect contentGeometry() const;
    void setContentGeometry(const QRect &geometry);
    MainWindowSettings currentSettings() const;

    // --- Session ---
    void installActivityWatch();
    qint64 sessionSecondsLeft() const;
    bool sessionPassed() const;
    void expireSession();

    // --- Form geometry ---
    // The scrolling band follows the window's size, the form's left edge and its bottom.
    void placeFormScroll();
    int maximumContentHeight() const;

    // --- Keys ---
    bool pressFirst(const QList<QPushButton *> &buttons, bool defaultOnly);

    // --- Record list ---
    void typeAhead(ostrelle::SearchPasswordsBox *control, const QString &key);
    // A list read gets past a damaged page along another way to the rows; the first damage the
    // connection meets is named all the same, since the connection writes nothing from then on.
    void nameDamageGotPast(bool damagedBefore);
    bool connectionDamaged() const;
    // Notes that the list now shows what the search field's text gives.
    void noteListedSearch();
    // The search field's text whose result the list shows, with the list's change count then;
    // while both hold, a key release that changed nothing searches no more.
    struct ListedSearch {
        QString text;
        quint64 listChanges = 0;
    };
    std::optional<ListedSearch> m_listedSearch;

    void hide_hint();

    WindowCanvas *m_canvas = nullptr;
    // The grey of the small lines and of the folder path, and the background it was made for.
    QColor m_greyText;
    QColor m_greyTextBehind;
    FormScroll *m_formScroll = nullptr;
    int m_formBottom = 0;  // the form's bottom after the last vertical pass
    QPointer<QWidget> m_newRowControlsParent;
    void placeRowWidths(const mainwindow::RowWidths &row);
    // The rows' places the last horizontal pass set, while no resize of the canvas has moved
    // them since (EdgeLocks::moves): a pass that would set the same leaves the rows alone.
    std::vector<mainwindow::RowWidths> m_placedRows;
    quint64 m_placedRowsMoves = 0;
    // The width the last pass gave the description under its label, from the design's on.
    std::optional<int> m_descriptionWidthUnderLabel;
    HintBubbles *m_hints = nullptr;
    QObject *m_activityWatch = nullptr;
    quint64 m_userInputs = 0;
    std::unique_ptr<RecordForm> m_recordForm;
    editor::FolderFormTarget m_folderForm;  // the folder and parent the folder form was opened with
    SessionDeadline m_sessionDeadline;
    QList<std::pair<QPointer<QWidget>, int>> m_tabIndexes;
    // Return presses the first of these that is the default button, shown and enabled; Escape
    // the first of the others that is shown and enabled.
    QList<QPushButton *> m_defaultButtons;
    QList<QPushButton *> m_cancelButtons;
    // While Escape presses one of them: "+" then opens its menu only under the pointer.
    bool m_escapePress = false;
    bool m_refused = false;
    bool m_closed = false;
    bool m_expired = false;
    // Messages raised before the window is on the screen (the first folder load runs in the
    // constructor); the post-construction step shows them over the window. Empty after it.
    struct WaitingMessage {
        QString text;
        QString explanation;
    };
    std::optional<QList<WaitingMessage>> m_messagesBeforeShown = QList<WaitingMessage>();
};

} // namespace ostrelle
