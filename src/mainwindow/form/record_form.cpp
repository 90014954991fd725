#include "mainwindow/form/record_form.h"

#include "app/pictures.h"
#include "browser/folders.h"
#include "editor/folder_form.h"
#include "editor/form_states.h"
#include "editor/properties_json.h"
#include "editor/row_layout.h"
#include "mainwindow/form_geometry.h"
#include "mainwindow/passwords_window.h"
#include "mainwindow/width_fitting.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/text_measurer.h"
#include "store/credential.h"
#include "store/sqlite.h"
#include "widgets/text_part.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrelle {

namespace {

using editor::FormControl;

constexpr int kDescriptionHeight = 120;

// The description area holds at most kAreaPartLength characters. Each is at most three bytes of
// UTF-8, six hex digits and eight Base64 characters: the first 2 MiB of the stored text give more
// than the area holds, also with a line break after every 64 characters. Up to 12 MiB a
// description is read whole; beyond, reading its start alone keeps the open quick, where
// reading all of a description of tens of megabytes took seconds.
constexpr qint64 kDescriptionStartBytes = 2 * 1024 * 1024;
static_assert(kAreaPartLength * 8 * 65 / 64 < kDescriptionStartBytes);
constexpr DescriptionRead kDescriptionReadOnOpen{12 * 1024 * 1024, kDescriptionStartBytes};

QWidget *formControl(PasswordsWindow &w, FormControl control)
{
    switch (control) {
    case FormControl::TitleLabel: return w.TitleLabel;
    case FormControl::TitleCopyButton: return w.TitleCopyButton;
    case FormControl::TitleInput: return w.TitleInput;
    case FormControl::DescriptionLabel: return w.DescriptionLabel;
    case FormControl::DescriptionInput: return w.DescriptionInput;
    case FormControl::SaveButton: return w.SaveButton;
    case FormControl::EditButton: return w.EditButton;
    case FormControl::CancelButton: return w.CancelButton;
    case FormControl::DeleteButton: return w.DeleteButton;
    case FormControl::NewPasswordButton: return w.NewPasswordButton;
    case FormControl::SyncedAtLabel: return w.SyncedAtLabel;
    case FormControl::SyncedAtCanva: return w.SyncedAtCanva;
    case FormControl::FolderParentTitleLabel: return w.FolderParentTitleLabel;
    case FormControl::KeyGreyBig: return w.KeyGreyBig;
    case FormControl::FolderTitleLabel: return w.FolderTitleLabel;
    case FormControl::FolderTitleInput2: return w.FolderTitleInput2;
    case FormControl::SaveFolderButton: return w.SaveFolderButton;
    case FormControl::CancelFolderButton: return w.CancelFolderButton;
    case FormControl::LayoutPartDragFormLabelIcon: return w.LayoutPartDragFormLabelIcon;
    }
    return nullptr;
}

void applyControlLook(QWidget *control, const editor::ControlLook &look)
{
    auto *field = qobject_cast<QLineEdit *>(control);
    auto *area = qobject_cast<QPlainTextEdit *>(control);
    if (look.visible)
        control->setVisible(*look.visible);
    if (look.enabled)
        control->setEnabled(*look.enabled);
    if (look.readOnly && field)
        field->setReadOnly(*look.readOnly);
    if (look.readOnly && area)
        area->setReadOnly(*look.readOnly);
    if (look.background) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, *look.background);
        control->setPalette(palette);
    }
    if (auto *canvas = qobject_cast<PictureCanvas *>(control); canvas && !look.picture.isEmpty())
        canvas->setBackdrop(PictureStore::shared().picture(look.picture));
    if (look.emptyText && field)
        field->clear();
    if (look.emptyText && area)
        area->clear();
}

// A control's font as the text measurement takes it.
platform::FontSpec fontOf(const QWidget *control)
{
    const QFont font = control->font();
    return {font.family(), font.pixelSize() > 0 ? double(font.pixelSize()) : 0.0, font.bold()};
}

// The folders from the top level down to the current folder, each followed by "/".
QString folderPath(const PasswordsWindow &w)
{
    return w.folders ? w.folders->current_folder_path(w.CurrentFolderID) : QString();
}

} // namespace

RecordForm::RecordForm(PasswordsWindow &window)
    : w(window)
    , m_rows(window)
    , m_actions(window)
    , m_highlight(window)
{
}

editor::FormContext RecordForm::context() const
{
    editor::FormContext context;
    context.recordSaved = w.CurrentRecordID > 0;
    context.descriptionPresent = description_present();
    context.remoteEnabled = w.CredentialInstance && w.CredentialInstance->api_enabled;
    context.recordEditable = m_recordEditable;
    context.appearance = windowAppearance();
    return context;
}

void RecordForm::applyLook(const editor::FormLook &look)
{
    for (int index = 0; index < editor::kFormControlCount; ++index)
        applyControlLook(formControl(w, FormControl(index)), look.controls[index]);

    const bool raiseAndFit = look.descriptionHeight == editor::DescriptionHeight::AtLeast120ThenFit;
    const int height = w.DescriptionInput->height();
    if ((raiseAndFit && height < kDescriptionHeight) || look.descriptionHeight == editor::DescriptionHeight::Exactly120)
        w.DescriptionInput->resize(w.DescriptionInput->width(), kDescriptionHeight);
    if (look.focusTitle)
        w.TitleInput->setFocus();
    if (raiseAndFit)
        w.set_text_area_height(w.DescriptionInput);
    if (look.focusTitle) {
        PasswordsWindow *window = &w;
        w.focusLater(10, &w, [window] { window->set_focus_titleinput(); });
    }
}

void RecordForm::set_form_status(const QString &state)
{
    applyFormStatus(state, false);
}

void RecordForm::applyFormStatus(const QString &state, bool rowsJustLaidOut)
{
    const editor::FormState formState = editor::formStateFromText(state);
    const editor::FormLook look = editor::formLook(formState, context());
    // The labels are widened for editing only: any other mode shows the user's shares, before
    // its rows are laid out.
    if (formState != editor::FormState::Edit)
        restoreChosenShares();
    applyLook(look);
    // The rows take the look of the new mode, and Save follows the change check.
    if (look.layoutAndChangeCheck) {
        if (rowsJustLaidOut)
            m_rows.order_properties_again();
        else
            w.order_properties();
        w.form_status_changed();
    }
    if (formState == editor::FormState::ViewOnly)
        showValuesFromStart();
    if (formState == editor::FormState::Edit)
        fitLabelColumnToInputs();
}

void RecordForm::fitLabelColumnToInputs()
{
    // A window not yet laid out has no columns to widen.
    if (w.PropertiesOrder.isEmpty() || w.canvas()->width() <= 0)
        return;
    // Every row's input is a clone of the template: same font, frame and margins.
    const QLineEdit &field = *w.PropertyLabelInput[0];
    const platform::FontSpec font = fontOf(&field);
    double widest = 0;
    for (const qint64 index : w.PropertiesOrder)
        widest = std::max(widest, platform::textMeasurer().lineWidth(m_rows.labelText(index), font));
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    // The field draws its text 2 px in from each side of its contents, and the handle covers
    // the column's last pixel.
    const int around = field.width() - contents.width() + margins.left() + margins.right() + 2 * 2 + 1;
    // Widened from the user's shares, also when an earlier edit widened them already.
    const mainwindow::Percentages chosen = chosenShares();
    const mainwindow::Percentages next = mainwindow::shownColumnsPercentages(
        w.canvas()->width(), chosen, int(std::ceil(widest)) + around, editor::kFolderFormMinValueWidth);
    const bool widened = next.searchBox != chosen.searchBox || next.formLabels != chosen.formLabels;
    m_sharesBeforeWidening = widened ? std::optional(chosen) : std::nullopt;
    if (next.searchBox == w.search_passwords_box_percent && next.formLabels == w.FormLabelsPercent)
        return;
    w.search_passwords_box_percent = next.searchBox;
    w.FormLabelsPercent = next.formLabels;
    w.set_form_widths();
}

mainwindow::Percentages RecordForm::chosenShares() const
{
    return m_sharesBeforeWidening.value_or(mainwindow::Percentages{w.search_passwords_box_percent, w.FormLabelsPercent});
}

void RecordForm::sharesSetByUser(bool list, bool labels)
{
    if (!m_sharesBeforeWidening)
        return;
    if (list)
        m_sharesBeforeWidening->searchBox = w.search_passwords_box_percent;
    if (labels)
        m_sharesBeforeWidening->formLabels = w.FormLabelsPercent;
}

void RecordForm::restoreChosenShares()
{
    const std::optional<mainwindow::Percentages> chosen = std::exchange(m_sharesBeforeWidening, std::nullopt);
    if (!chosen || (chosen->searchBox == w.search_passwords_box_percent && chosen->formLabels == w.FormLabelsPercent))
        return;
    w.search_passwords_box_percent = chosen->searchBox;
    w.FormLabelsPercent = chosen->formLabels;
    w.set_form_widths();
}

// A text field shows the part of its text around the cursor, which setText and typing leave at
// the end: a value longer than its field would show its last characters.
void RecordForm::showValuesFromStart()
{
    for (const qint64 index : w.PropertiesOrder) {
        if (!w.PropertyValueInput.waiting(index))
            w.PropertyValueInput[index]->moveToTextStart();
    }
}

void RecordForm::clear_form()
{
    restoreChosenShares();
    const editor::FormLook look = editor::formLook(editor::FormState::Cleared, context());
    applyLook(look);
    if (!look.clearsRecord)
        return;
    w.PreviousAttributes.clear();
    w.CurrentRecordID = 0;
    m_recordEditable = true;
    w.previous_description.clear();
    m_rows.clear_properties();
}

QString RecordForm::attributes_string(const QString &title, const QString &properties, const QString &description)
{
    return editor::attributes_string(title, properties, description);
}

void RecordForm::load_record(qint64 id)
{
    const qint64 current = w.CurrentRecordID;
    clear_form();
    w.CurrentRecordID = id >= 1 ? id : current;
    m_descriptionStart.reset();
    const FoundPassword record = w.CredentialInstance->find_password(w.CurrentRecordID, kDescriptionReadOnOpen);
    if (record.id < 1) {
        w.CurrentRecordID = 0;
        clear_form();
        return;
    }

    editor::PropertiesReading reading;
    if (record.propertiesUnread.isEmpty())
        reading = editor::readProperties(record.properties);
    else
        reading = {{}, false, {record.propertiesUnread}};
    // Properties that could not all be read: the record offers no Edit, so that a save cannot
    // drop the rest of the stored properties. What it shows counts as unchanged, so that "+" and
    // the import stay open while it is on screen.
    m_recordEditable = reading.complete;
    if (reading.complete)
        w.PreviousAttributes = editor::Fingerprint::ofStored(record.title, record.properties, record.description);
    else
        w.PreviousAttributes = editor::Fingerprint::ofParts(record.title, editor::properties_json(reading.entries),
                                                            record.description, reading.entries);
    w.TitleInput->setWholeText(record.title);
    w.TitleLabel->setText(record.title);
    if (record.descriptionStart) {
        w.DescriptionInput->setTextStart(record.description, record.descriptionStart->restBytes);
        m_descriptionStart = DescriptionStartOf{record.id, record.descriptionStart->bytes};
        w.DescriptionInput->ReadRest = [this] { return readDescriptionRest(); };
    } else {
        w.DescriptionInput->setWholeText(record.description);
    }
    createPropertyRows(reading);
    applyFormStatus(QStringLiteral("view-only"), true);
    w.set_form_widths();
    w.SetSyncedAt();
    w.constrain_current_folder_to_current_item();

    PasswordsWindow *window = &w;
    platform::later(10, &w, [window] { window->properties_window_size(); });
    platform::later(20, &w, [window] { window->search_box_colors(); });
    platform::later(10, &w, [window] { window->highlight_parent_folder_row(); });
    if (!reading.complete)
        w.showMessage(editor::unreadPropertiesMessage(reading));
}

void RecordForm::new_password_form(const QString &)
{
    w.clear_form();
    w.CurrentRecordID = 0;
    w.TitleInput->setWholeText(QString());
    w.DescriptionInput->setWholeText(QString());
    w.PreviousAttributes = editor::Fingerprint::ofParts(QString(), QStringLiteral("[]"), QString(), std::vector<editor::PropertyEntry>());
    w.set_form_status(QStringLiteral("edit"));
    w.TitleInput->setFocus();
}

bool RecordForm::form_status_changed()
{
    const bool titleShown = !w.TitleInput->isHidden() || !w.TitleLabel->isHidden();
    // The description is compared in place: after each key of a long one, a joined copy of it
    // would cost more than the key.
    const DesignTextArea::TextPieces description = w.DescriptionInput->textPieces();
    const bool changed = editor::formChanged(titleShown, w.TitleInput->wholeText(), m_rows.entries(),
                                             editor::PiecedText({description.before, description.shown, description.after}),
                                             w.PreviousAttributes);
    const editor::ChangeCheckLook look = editor::changeCheckLook(changed);
    w.SaveButton->setEnabled(look.saveEnabled);
    // Return presses the default button: a hidden Save (view mode, the folder form) never is one.
    w.SaveButton->setDefault(look.saveIsDefault && !w.SaveButton->isHidden());
    w.NewPasswordButton->setEnabled(look.newPasswordEnabled);
    return changed;
}

bool RecordForm::description_present() const
{
    // What the area holds but does not show counts too: a user who cleared the shown part of a
    // long description still has its rest, and view mode must not hide it.
    const DesignTextArea &area = *w.DescriptionInput;
    return editor::description_present(area.toPlainText()) || area.isStartOnly()
           || (area.isHeldInPart() && editor::description_present(area.wholeText()));
}

void RecordForm::create_properties_set(const Json &properties)
{
    createPropertyRows(editor::readProperties(properties));
}

void RecordForm::createPropertyRows(const editor::PropertiesReading &reading)
{
    m_rows.clear_properties();
    w.KeyGreyBig->hide();
    w.LayoutPartDragFormLabelIcon->show();

    const editor::TitlePlacement placement = editor::titlePlacement(w.CurrentFolderID >= 1 && w.CurrentRecordID < 1);
    if (placement.folderPathShown) {
        w.FolderParentTitleLabel->setText(folderPath(w));
        const double textWidth = platform::textMeasurer().lineWidth(w.FolderParentTitleLabel->text(), fontOf(w.FolderParentTitleLabel));
        w.FolderParentTitleLabel->setGeometry(w.FolderParentTitleLabel->x(), placement.folderPathTop,
                                              editor::folderPathWidth(textWidth), w.FolderParentTitleLabel->height());
        w.FolderParentTitleLabel->show();
    } else {
        w.FolderParentTitleLabel->hide();
    }
    w.TitleLabel->move(w.TitleLabel->x(), placement.titleTop);
    w.TitleInput->move(w.TitleInput->x(), placement.titleTop);

    m_rows.create_properties(reading.entries);
    w.DescriptionInput->move(w.DescriptionInput->x(),
                             editor::descriptionTopAfterLoading(placement.titleTop, reading.entries.size(),
                                                                editor::rowPitch(rowInputHeight(w))));
    w.properties_window_size();
    // A new record's template opens in edit mode.
    if (!w.SaveButton->isHidden())
        fitLabelColumnToInputs();
}

void RecordForm::set_inputs_width(DesignTextField *field)
{
    const mainwindow::FormEdges edges =
        mainwindow::formEdges(w.canvas()->width(), w.search_passwords_box_percent, w.FormLabelsPercent);
    const double textWidth = platform::textMeasurer().lineWidth(field->wholeText(), fontOf(field));
    // Where the field stands while it shows: the folder title in the value column.
    const int left = field == w.FolderTitleInput2 ? edges.form_values_left : edges.Form_left;
    field->resize(editor::titleInputWidth(textWidth, edges.form_right - edges.Form_left, edges.form_right + 12 - left),
                  field->height());
}

// The sync-time line is a courtesy: a row that cannot be read leaves it as it was.
void RecordForm::SetSyncedAt()
{
    if (w.CurrentRecordID < 1 || !w.LocalDBConnection)
        return;
    try {
        sql::Statement query = w.LocalDBConnection->prepare("SELECT synced_at FROM Passwords WHERE ID = ?;");
        query.bind(1, w.CurrentRecordID);
        if (!query.step())
            return;
        w.SyncedAtLabel->setText(QStringLiteral("Synced to remote Database: ") + query.text(0));
        w.SyncedAtCanva->setBackdrop(pictures::minus_circle_disabled());
    } catch (const std::exception &) {
    }
}

} // namespace ostrelle
