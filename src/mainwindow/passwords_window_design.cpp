// The main window's design: its properties and its controls in creation order, each at its
// design place with its caption, font, colours, locked edges, starting state and event
// hook-ups. Only the starting state: the record form's states, the form geometry and the colour
// state change it afterwards.
#include "mainwindow/passwords_window.h"

#include "app/hint_bubble.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "browser/search_passwords_box.h"
#include "mainwindow/form/property_row_design.h"
#include "mainwindow/colour_state.h"
#include "mainwindow/control_metrics.h"
#include "mainwindow/form_scroll.h"
#include "platform_gui/error_boundary.h"
#include "widgets/key_release_guard.h"

#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace ostrelle {

namespace {

// Every rectangle in this file is written as x, y, width and height against this size. The record
// list, for example, starts at y 29 and is 433 high, so it ends exactly at 462. A change here
// means checking the places of the controls locked to the right or bottom edge.
constexpr QSize kDesignSize(665, 462);
// Lower than the form's starting layout: SaveButton ends at y 400, so at a height of 200 it lies
// below the visible area. It is one of the controls moved to the scrolling page.
constexpr QSize kMinimumSize(600, 200);
constexpr QSize kMaximumSize(32000, 32000);

constexpr Locks kLeftTop = Lock::Left | Lock::Top;
constexpr Locks kTopRight = Lock::Top | Lock::Right;
constexpr Locks kRightBottom = Lock::Right | Lock::Bottom;
// Only the record list uses this set, as it runs from under the search field down to the window's
// bottom edge.
constexpr Locks kLeftTopBottom = Lock::Left | Lock::Top | Lock::Bottom;

// The larger text of the title and the folder title, and the small text of the bottom lines.
constexpr int kTitlePixels = 22;
constexpr int kSmallPixels = 10;

} // namespace

// Prepares the window and the canvas that all controls are children of, so it has to run before
// CreateControls. Event_Paint reads CancelButton and other controls without a null check, so
// CreateControls in turn has to finish before the first paint.
void PasswordsWindow::Layout()
{
    setWindowTitle(QStringLiteral("Password"));
    // A document window that can be closed, minimised and resized, but not zoomed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    m_canvas = new WindowCanvas(this, kDesignSize);
    m_canvas->setObjectName(QStringLiteral("PasswordsWindowContent"));
    m_canvas->setMinimumSize(kMinimumSize);
    m_canvas->setMaximumSize(kMaximumSize);
    // Only a starting value: the first Event_Paint that finds a new colour state switches the own
    // background on in light mode and leaves it off in dark mode.
    m_canvas->setOwnBackground(false, QColor(0xFF, 0xFF, 0xFF));
    setCentralWidget(m_canvas);
    // Hints are overlays of the content area, centred in it and above every control.
    m_hints = new HintBubbles(m_canvas);
    // The application's menu bar serves the window; it brings none of its own.
    MainMenuBar::instance().install(this);
    // The content area has the design size; the menu bar comes on top of it.
    layout()->activate();
    // The activation above has placed the menu bar, so the canvas's y is now the height the bar
    // takes. With a bar of 24 pixels the window becomes 665 by 486 and the canvas keeps 665 by
    // 462; read before the activation, y would not yet count the bar.
    resize(kDesignSize.width(), kDesignSize.height() + m_canvas->y());
    // A hidden window puts off laying out its contents after a resize. Forcing it here gives the
    // canvas its design size before the controls are placed and locked on it.
    layout()->invalidate();
    layout()->activate();

    // Set after the sizing above, so the resizes made in this function do not reach Event_Resizing
    // while no control exists yet.
    m_canvas->Paint = [this] { Event_Paint(); };
    m_canvas->Resized = [this] { Event_Resizing(); };
    m_canvas->MouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    m_canvas->MouseDrag = [this](int x, int y) { Event_MouseDrag(x, y); };
    m_canvas->MouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
}

// The order of the steps matters: a later child of the canvas is stacked above an earlier one, the
// height correction needs the finished controls, and the tab order needs both the controls and the
// property row templates.
void PasswordsWindow::CreateControls()
{
    // Below every control: what stands over the form (the handles, the folder form, the key
    // picture) stays above the controls that scroll.
    m_formScroll = new FormScroll(m_canvas);
    // The makeTemplate calls in the two functions below build the property row templates, so their
    // makers are installed first.
    property_row_design::installMakers(*this);
    _CreateControls0();
    _CreateControls1();
    // A desktop font larger than the design's needs taller controls. The title lines have a
    // font of their own that their design height holds.
    for (QWidget *control :
         {static_cast<QWidget *>(SearchInput), static_cast<QWidget *>(SaveButton), static_cast<QWidget *>(EditButton),
          static_cast<QWidget *>(CancelButton), static_cast<QWidget *>(DeleteButton),
          static_cast<QWidget *>(NewPasswordButton), static_cast<QWidget *>(CancelFolderButton),
          static_cast<QWidget *>(SaveFolderButton), static_cast<QWidget *>(DescriptionLabel),
          static_cast<QWidget *>(FolderParentTitleLabel)})
        control->resize(control->width(), mainwindow::heightForText(*control, control->height()));
    // Reparented before the window first shows, so their shown state is the design's.
    for (QWidget *control : {static_cast<QWidget *>(DescriptionLabel), static_cast<QWidget *>(DescriptionInput),
                             static_cast<QWidget *>(SaveButton), static_cast<QWidget *>(CancelButton)}) {
        // setParent moves a widget to the corner of its new parent, so the rectangle is saved
        // before and set again after. The numbers stay the same but now count from the scroll
        // page's corner, including any height added just above.
        const QRect geometry = control->geometry();
        control->setParent(m_formScroll->page());
        control->setGeometry(geometry);
    }
    // Reads element 0 of several property arrays, which exist only once the templates have been
    // made.
    applyTabOrder();
    // The two title fields open once all controls exist.
    TitleInput_Open(TitleInput);
    FolderTitleInput2_Open(FolderTitleInput2);
}

// --- Building blocks ---------------------------------------------------------------------------

QPushButton *PasswordsWindow::designButton(const char *name, const QString &caption, const QRect &geometry,
                                           Locks locks)
{
    // The canvas is the parent and deletes the button; the returned pointer and the member it goes
    // into do not own it. The same holds for the other three helpers.
    auto *button = new QPushButton(caption, m_canvas);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    // Buttons are reached by Tab only where the design gives them a place.
    button->setFocusPolicy(Qt::ClickFocus);
    // The lock call is given no rectangle, so the control already has to stand at its design place
    // when it is locked.
    m_canvas->locks().lock(button, locks);
    return button;
}

DesignLabel *PasswordsWindow::designLabel(const char *name, const QString &text, const QRect &geometry, Locks locks)
{
    auto *label = new DesignLabel(text, m_canvas);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    m_canvas->locks().lock(label, locks);
    return label;
}

DesignTextField *PasswordsWindow::designTextField(const char *name, const QRect &geometry, Locks locks)
{
    auto *field = new DesignTextField(m_canvas);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    // Click focus alone keeps the field out of the Tab chain. A field gets its tab stop from an
    // entry in m_tabIndexes, for which reorderTabs adds Qt::TabFocus to this policy.
    field->setFocusPolicy(Qt::ClickFocus);
    m_canvas->locks().lock(field, locks);
    return field;
}

PictureCanvas *PasswordsWindow::designCanvas(const char *name, const QPixmap &picture, const QRect &geometry,
                                             Locks locks)
{
    auto *canvas = new PictureCanvas(m_canvas);
    canvas->setObjectName(QString::fromLatin1(name));
    canvas->setBackdrop(picture);
    canvas->setGeometry(geometry);
    m_canvas->locks().lock(canvas, locks);
    return canvas;
}

// --- The first controls, up to the folder form's buttons -------------------------------------

void PasswordsWindow::_CreateControls0()
{
    SearchInput = designTextField("SearchInput", {1, 1, 178, 29}, kLeftTop);
    SearchInput->KeyUp = [this](const QString &key) { SearchInput_KeyUp(SearchInput, key); };
    // Key-down handlers return whether they dealt with the key, so the answer has to be passed on;
    // key-up handlers return nothing.
    SearchInput->KeyDown = [this](const QString &key) { return SearchInput_KeyDown(SearchInput, key); };
    SearchInput->GotFocus = [this] { SearchInput_GotFocus(SearchInput); };
    // Fields with no label beside them: an assistive tool reads these names instead.
    SearchInput->setAccessibleName(QStringLiteral("Search"));
    // Its key-up searches: the release of a key that brought the focus here is no search.
    skipReleasesOfKeysPressedElsewhere(SearchInput);

    // Covers y 113 to 313 and so overlaps the description area, which starts at y 213. It ends up
    // above that area although it is created first, because the description later moves to the
    // scroll page at the bottom of the stack.
    KeyGreyBig = designCanvas("KeyGreyBig", pictures::key_grey_big(), {357, 113, 200, 200}, kLeftTop);

    // Built without a helper and not entered in the canvas's locks, unlike the fields made by
    // designTextField.
    DescriptionInput = new DesignTextArea(m_canvas);
    DescriptionInput->setObjectName(QStringLiteral("DescriptionInput"));
    DescriptionInput->setGeometry(357, 213, 288, 120);
    DescriptionInput->setFocusPolicy(Qt::ClickFocus);
    DescriptionInput->KeyUp = [this](const QString &key) { DescriptionInput_KeyUp(DescriptionInput, key); };
    DescriptionInput->TextChange = [this] { DescriptionInput_TextChange(DescriptionInput); };
    DescriptionInput->GotFocus = [this] { DescriptionInput_GotFocus(DescriptionInput); };
    DescriptionInput->setAccessibleName(QStringLiteral("Description"));

    // The namespace is needed: inside the class the plain name means the member, which hides the
    // type of the same name.
    SearchPasswordsBox = new ostrelle::SearchPasswordsBox(m_canvas);
    SearchPasswordsBox->setObjectName(QStringLiteral("SearchPasswordsBox"));
    SearchPasswordsBox->setGeometry(0, 29, 232, 433);
    SearchPasswordsBox->setFocusPolicy(Qt::ClickFocus);
    m_canvas->locks().lock(SearchPasswordsBox, kLeftTopBottom);
    SearchPasswordsBox->setAccessibleName(QStringLiteral("Records"));
    SearchPasswordsBox->MouseDown = [this](int x, int y) { return SearchPasswordsBox_MouseDown(SearchPasswordsBox, x, y); };
    // Expansion from code relies on this handler too. After typeAhead or a Right key calls
    // setRowExpanded, the child rows are there only because ExpandRow read and inserted them.
    // BlockTriggers keeps the handler quiet while whole listings are appended.
    SearchPasswordsBox->ExpandRow = [this](int row) { SearchPasswordsBox_ExpandRow(SearchPasswordsBox, row); };
    SearchPasswordsBox->CollapseRow = [this](int row) { SearchPasswordsBox_CollapseRow(SearchPasswordsBox, row); };
    SearchPasswordsBox->KeyDown = [this](const QString &key) { return SearchPasswordsBox_KeyDown(SearchPasswordsBox, key); };
    // The text returned here comes back as the first argument of DropObjectOnRow, where
    // parseDragText turns it into a kind and an id again. Both ends have to keep to the same
    // format.
    SearchPasswordsBox->DragRow = [this](int row) { return SearchPasswordsBox_DragRow(SearchPasswordsBox, row); };
    SearchPasswordsBox->DragOverRow = [this] { SearchPasswordsBox_DragOverRow(SearchPasswordsBox); };
    // A parentRow below 0 means the item was dropped at the top level, which the handler stores as
    // parent folder 0.
    SearchPasswordsBox->DropObjectOnRow = [this](const QString &text, int dropRow, int parentRow) {
        SearchPasswordsBox_DropObjectOnRow(SearchPasswordsBox, text, dropRow, parentRow);
    };
    // Returns a plan of how the cell is to be drawn and draws nothing itself.
    SearchPasswordsBox->CellTextPaint = [this](const browser::CellContext &cell) {
        return SearchPasswordsBox_CellTextPaint(SearchPasswordsBox, cell);
    };

    TitleInput = designTextField("TitleInput", {447, 58, 196, 34}, kLeftTop);
    setFontPixelSize(TitleInput, kTitlePixels);
    TitleInput->setAccessibleName(QStringLiteral("Title"));
    TitleInput->KeyUp = [this](const QString &key) { TitleInput_KeyUp(TitleInput, key); };
    TitleInput->TextChange = [this] { TitleInput_TextChange(TitleInput); };
    TitleInput->KeyDown = [this](const QString &key) { return TitleInput_KeyDown(TitleInput, key); };

    // Connects a button to a member function that gets the button as its argument, run inside
    // platform::guarded. The inner lambda copies the button and the handler because it outlives
    // this function; the innermost may capture by reference as it is used during the click only.
    const auto onAction = [this](QPushButton *button, void (PasswordsWindow::*handler)(QPushButton *)) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] {
            platform::guarded([&] { (this->*handler)(button); });
        });
    };
    SaveButton = designButton("SaveButton", QStringLiteral("Save"), {569, 380, 80, 20}, kLeftTop);
    SaveButton->setEnabled(false);
    onAction(SaveButton, &PasswordsWindow::SaveButton_Action);
    EditButton = designButton("EditButton", QStringLiteral("Edit"), {587, 23, 57, 20}, kTopRight);
    EditButton->setEnabled(false);
    onAction(EditButton, &PasswordsWindow::EditButton_Action);
    // Event_Paint builds its colour key from this button's enabled and hidden state, so changing
    // either can recolour the description area at the next paint.
    CancelButton = designButton("CancelButton", QStringLiteral("Cancel"), {356, 375, 80, 20}, kLeftTop);
    CancelButton->setEnabled(false);
    onAction(CancelButton, &PasswordsWindow::CancelButton_Action);
    DeleteButton = designButton("DeleteButton", QStringLiteral("Delete"), {460, 23, 80, 20}, kTopRight);
    onAction(DeleteButton, &PasswordsWindow::DeleteButton_Action);

    SessionWillExpireLabel = designLabel("SessionWillExpireLabel", QStringLiteral("session will expire"),
                                         {436, 434, 209, 20}, kRightBottom);
    SyncedAtLabel = designLabel("SyncedAtLabel", QStringLiteral("Synced to remote Database"), {317, 412, 300, 20},
                                kRightBottom);
    for (DesignLabel *line : {SessionWillExpireLabel, SyncedAtLabel}) {
        setFontPixelSize(line, kSmallPixels);
        // A first colour only: Event_Paint works out the grey again when the background behind the
        // lines differs from the one it last used.
        line->setTextColour(window_colours::greyText());
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    SyncedAtCanva = designCanvas("SyncedAtCanva", pictures::minus_circle_disabled(), {626, 413, 18, 18}, kRightBottom);
    DescriptionLabel = designLabel("DescriptionLabel", QStringLiteral("Description"), {245, 212, 72, 20}, kLeftTop);

    // The templates lie above the window and are never shown: hidden, neither Tab nor an
    // assistive tool reaches them.
    PropertyValueInput.makeTemplate()->hide();
    // Each template is element 0 of its array, which is how applyTabOrder addresses it.
    PropertyCopyButton.makeTemplate()->hide();
    PropertyDropdownButton.makeTemplate()->hide();
    PropertyLabelInput.makeTemplate()->hide();

    NewPasswordButton = designButton("NewPasswordButton", QStringLiteral("+"), {245, 23, 25, 20}, kLeftTop);
    NewPasswordButton->setAccessibleName(QStringLiteral("New record"));
    onAction(NewPasswordButton, &PasswordsWindow::NewPasswordButton_Action);

    // Stands in the gap between the list's right edge at x 232 and the form's left edge at x 245.
    LayoutPartDragSearchBoxIcon = designCanvas("LayoutPartDragSearchBoxIcon", pictures::layout_drag_separator_icon(),
                                               {233, 191, 12, 72}, kLeftTop);
    LayoutPartDragSearchBoxIcon->setActsAsGrip(true);
    LayoutPartDragSearchBoxIcon->setAccessibleName(QStringLiteral("Resize record list"));
    LayoutPartDragSearchBoxIcon->MouseDown = [this](int x, int y) {
        return LayoutPartDragSearchBoxIcon_MouseDown(LayoutPartDragSearchBoxIcon, x, y);
    };
    LayoutPartDragFormLabelIcon = designCanvas("LayoutPartDragFormLabelIcon", pictures::layout_drag_separator_icon(),
                                               {342, 113, 12, 72}, kLeftTop);
    LayoutPartDragFormLabelIcon->hide();
    LayoutPartDragFormLabelIcon->setActsAsGrip(true);
    LayoutPartDragFormLabelIcon->setAccessibleName(QStringLiteral("Resize label column"));
    LayoutPartDragFormLabelIcon->MouseEnter = [this] { LayoutPartDragFormLabelIcon_MouseEnter(LayoutPartDragFormLabelIcon); };
    LayoutPartDragFormLabelIcon->MouseExit = [this] { LayoutPartDragFormLabelIcon_MouseExit(LayoutPartDragFormLabelIcon); };
    LayoutPartDragFormLabelIcon->MouseDown = [this](int x, int y) {
        return LayoutPartDragFormLabelIcon_MouseDown(LayoutPartDragFormLabelIcon, x, y);
    };

    PropertyRunButton.makeTemplate()->hide();

    TitleLabel = designLabel("TitleLabel", QStringLiteral("Title"), {244, 59, 184, 34}, kLeftTop);
    setFontPixelSize(TitleLabel, kTitlePixels);
    TitleLabel->setElided(true);

    PropertyLabelSeparatorLine.makeTemplate()->hide();
    PropertyValueSeparatorLine.makeTemplate()->hide();

    // Both folder buttons start hidden, as do the folder title controls in _CreateControls1. The
    // hidden state of this one also goes into Event_Paint's colour key.
    CancelFolderButton = designButton("CancelFolderButton", QStringLiteral("Cancel"), {357, 348, 80, 20}, kLeftTop);
    CancelFolderButton->hide();
    onAction(CancelFolderButton, &PasswordsWindow::CancelFolderButton_Action);
    SaveFolderButton = designButton("SaveFolderButton", QStringLiteral("Save"), {569, 348, 80, 20}, kLeftTop);
    SaveFolderButton->hide();
    onAction(SaveFolderButton, &PasswordsWindow::SaveFolderButton_Action);

    // Return presses the default button, Escape a button with the cancel flag; SaveButton
    // becomes a default button while the form has unsaved changes.
    SaveFolderButton->setDefault(true);
    m_defaultButtons = {SaveButton, SaveFolderButton};
    m_cancelButtons = {CancelButton, CancelFolderButton, NewPasswordButton, DeleteButton};
}

// --- The last controls ---------------------------------------------------------------------------

void PasswordsWindow::_CreateControls1()
{
    FolderTitleLabel = designLabel("FolderTitleLabel", QStringLiteral("Folder Title"), {245, 76, 112, 34}, kLeftTop);
    setFontPixelSize(FolderTitleLabel, kTitlePixels);
    FolderTitleLabel->setElided(true);
    FolderTitleLabel->hide();

    ResetFindButton = designCanvas("ResetFindButton", pictures::times_circle(), {186, 6, 18, 18}, kLeftTop);
    // The handler rebuilds the folder view, which empties the search field as part of the rebuild.
    ResetFindButton->MouseDown = [this](int x, int y) { return ResetFindButton_MouseDown(ResetFindButton, x, y); };
    ResetFindButton->setActsAsButton(true);
    ResetFindButton->setAccessibleName(QStringLiteral("Clear search"));

    // Gets no grey here: Event_Paint compares its colour with the current grey at every paint and
    // sets it when they differ.
    FolderParentTitleLabel = designLabel("FolderParentTitleLabel", QStringLiteral("parent folder title"),
                                         {282, 53, 153, 20}, kLeftTop);
    FolderParentTitleLabel->hide();

    FolderTitleInput2 = designTextField("FolderTitleInput2", {425, 64, 80, 34}, kLeftTop);
    setFontPixelSize(FolderTitleInput2, kTitlePixels);
    FolderTitleInput2->hide();
    FolderTitleInput2->setAccessibleName(QStringLiteral("Folder title"));
    FolderTitleInput2->TextChange = [this] { FolderTitleInput2_TextChange(FolderTitleInput2); };

    PropertyLabel.makeTemplate()->hide();

    TitleCopyButton = designCanvas("TitleCopyButton", pictures::copy(), {403, 76, 21, 22}, kTopRight);
    // A click may move the focus here, but without an entry in m_tabIndexes the button gets no tab
    // stop from reorderTabs.
    TitleCopyButton->setFocusPolicy(Qt::ClickFocus);
    TitleCopyButton->setActsAsButton(true);
    TitleCopyButton->setAccessibleName(QStringLiteral("Copy title"));
    TitleCopyButton->MouseDown = [this](int x, int y) { return TitleCopyButton_MouseDown(TitleCopyButton, x, y); };
    TitleCopyButton->MouseEnter = [this] { TitleCopyButton_MouseEnter(TitleCopyButton); };
    TitleCopyButton->MouseExit = [this] { TitleCopyButton_MouseExit(TitleCopyButton); };
}

// --- Tab order ---------------------------------------------------------------------------------

void PasswordsWindow::applyTabOrder()
{
    // The templates lie above the window's top edge: Tab never reaches them.
    for (QWidget *control : {static_cast<QWidget *>(PropertyLabelInput[0]), static_cast<QWidget *>(PropertyValueInput[0]),
                             static_cast<QWidget *>(PropertyCopyButton[0]), static_cast<QWidget *>(PropertyRunButton[0]),
                             static_cast<QWidget *>(PropertyDropdownButton[0])})
        control->setFocusPolicy(Qt::NoFocus);
    // Lower numbers come first and equal ones keep their order in the list, so Tab goes from the
    // title to the folder title, then to the description. The gaps leave room: a control given
    // index 2 through setTabIndex lands between the folder title and the description.
    m_tabIndexes = {{TitleInput, 0}, {FolderTitleInput2, 0}, {DescriptionInput, 3}, {SearchInput, 10},
                    {EditButton, 15}, {DeleteButton, 18}, {NewPasswordButton, 46}};
    reorderTabs();
}

// Gives a control its place in the Tab chain, or a new place if it has one, and relinks the whole
// chain at once. A control added with index 3 comes after DescriptionInput, which holds 3 already
// and stands earlier in the list.
void PasswordsWindow::setTabIndex(QWidget *control, int tabIndex)
{
    // The entries are guarded pointers that turn null when their widget is deleted, so a new
    // control cannot match the entry of a deleted one that had the same address.
    const auto found = std::find_if(m_tabIndexes.begin(), m_tabIndexes.end(),
                                    [control](const auto &entry) { return entry.first == control; });
    if (found != m_tabIndexes.end())
        found->second = tabIndex;
    else
        m_tabIndexes.append({control, tabIndex});
    reorderTabs();
}

// Rebuilds the chain from m_tabIndexes alone. It adds tab focus to the listed controls but takes
// it from none.
void PasswordsWindow::reorderTabs()
{
    // Has to come first: the loops below use each pointer without a check, and an entry whose
    // widget has been deleted would crash them.
    m_tabIndexes.removeIf([](const auto &entry) { return entry.first.isNull(); });
    // The sorting is done on a copy, so m_tabIndexes keeps the order of insertion that decides
    // between equal indexes.
    QList<std::pair<QPointer<QWidget>, int>> order = m_tabIndexes;
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    for (const auto &[widget, index] : order)
        widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() | Qt::TabFocus));
    // Each call puts the second widget right behind the first, so the pairs are linked from front
    // to back: a to b, then b to c. With fewer than two entries nothing is linked.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].first, order[i].first);
}

} // namespace ostrelle
