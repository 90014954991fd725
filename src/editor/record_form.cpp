/*
 * Moves the record form between viewing, editing and empty, fills it from a stored record and
 * tells whether its content differs from what was loaded. Loading clears the form first, keeps a
 * fingerprint of the record, then fills the controls and switches to viewing. Each switch of state
 * ends with a layout of the rows and a comparison of the present fingerprint with the kept one.
 * The controls, the current id and the kept fingerprint live in the window, while the loaded
 * properties are held here.
 */
#include "editor/record_form.h"

#include "app/pictures.h"
#include "mainwindow/passwords_window.h"
#include "platform/gui/error_boundary.h"
#include "platform/gui/screen.h"
#include "store/credential.h"

#include <QPushButton>

namespace ostrelle {

namespace {

constexpr int kDescriptionHeight = 120;

// Works on a copy of the input's own palette, so its other colours stay as they are; Base is the
// background role of text inputs.
void setInputBackground(QWidget *input, const QColor &colour)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, colour);
    input->setPalette(palette);
}

// A template because each control array holds its own control type. The clones are hidden, not
// destroyed, and stay in their array.
template <typename Control>
void hideAll(const ControlArray<Control> &array)
{
    for (Control *control : array.clones())
        control->hide();
}

} // namespace

RecordForm::RecordForm(PasswordsWindow &window)
    : w(window)
{
}

void RecordForm::set_form_status(const QString &state)
{
    // Common beginning.
    for (QWidget *control : {static_cast<QWidget *>(w.DescriptionLabel), static_cast<QWidget *>(w.DescriptionInput),
                             static_cast<QWidget *>(w.CancelButton), static_cast<QWidget *>(w.SaveButton),
                             static_cast<QWidget *>(w.EditButton), static_cast<QWidget *>(w.DeleteButton)})
        control->show();
    // The instance pointer is tested first, so a window without a credential store counts as not
    // synced instead of dereferencing null.
    const bool remote = w.CredentialInstance && w.CredentialInstance->api_enabled;
    w.SyncedAtLabel->setVisible(remote);
    w.SyncedAtCanva->setVisible(remote);

    // Must follow the loop above: "view-only" and "empty" hide again some of the controls that the
    // loop has just shown.
    setState(state.toLower());

    // Common ending: the rows take the look of the new mode, and Save follows the change check.
    w.order_properties();
    w.form_status_changed();
}

// Expects lower-case text, as set_form_status passes it. A text that matches no branch changes
// nothing here.
void RecordForm::setState(const QString &state)
{
    const bool light = !platform::isDarkMode();
    if (state == QLatin1String("edit")) {
        w.TitleLabel->hide();
        w.TitleCopyButton->hide();
        w.TitleInput->show();
        w.NewPasswordButton->setEnabled(false);
        w.EditButton->setEnabled(false);
        // A record that was never saved cannot be deleted.
        w.DeleteButton->setEnabled(w.CurrentRecordID > 0);
        w.CancelButton->setEnabled(true);
        w.TitleInput->setReadOnly(false);
        if (light)
            setInputBackground(w.TitleInput, PasswordsWindow::enabled_input_background_color());
        w.DescriptionInput->setReadOnly(false);
        w.DescriptionLabel->show();
        // Only ever enlarges: a height of 90 becomes 120, while 200 stays. The "view-only" branch
        // sets 120 in either case.
        if (w.DescriptionInput->height() < kDescriptionHeight)
            w.DescriptionInput->resize(w.DescriptionInput->width(), kDescriptionHeight);
        w.TitleInput->setFocus();
        w.set_text_area_height(w.DescriptionInput);
        PasswordsWindow *window = &w;
        // Asks for the focus a second time, once events already waiting have had time to run. The
        // lambda holds the window's pointer because naming `w` inside it would capture this form
        // object instead.
        platform::later(10, &w, [window] { window->TitleInput->setFocus(); });
        return;
    }
    if (state == QLatin1String("view-only")) {
        w.TitleLabel->show();
        w.TitleCopyButton->show();
        w.TitleInput->hide();
        w.NewPasswordButton->setEnabled(true);
        w.EditButton->setEnabled(true);
        w.DeleteButton->setEnabled(false);
        w.CancelButton->setEnabled(false);
        w.DeleteButton->hide();
        w.CancelButton->hide();
        w.SaveButton->hide();
        w.FolderParentTitleLabel->hide();
        w.TitleInput->setReadOnly(true);
        w.DescriptionInput->setReadOnly(true);
        // A blank description hides its label and input, although the common beginning has shown
        // both.
        const bool described = description_present();
        w.DescriptionLabel->setVisible(described);
        w.DescriptionInput->setVisible(described);
        w.DescriptionInput->resize(w.DescriptionInput->width(), kDescriptionHeight);
        if (light)
            setInputBackground(w.TitleInput, PasswordsWindow::disabled_input_background_color());
        return;
    }
    if (state == QLatin1String("empty")) {
        // This nested call runs a complete "view-only" switch, its beginning and ending included.
        // It has to come first, since it shows the title label and enables Edit, which the lines
        // below undo. The outer call then runs the common ending once more, now with both title
        // controls hidden.
        set_form_status(QStringLiteral("view-only"));
        w.TitleLabel->hide();
        w.TitleCopyButton->hide();
        w.TitleInput->hide();
        w.EditButton->setEnabled(false);
        w.NewPasswordButton->setEnabled(true);
        w.DeleteButton->hide();
        w.CancelButton->hide();
        w.SaveButton->hide();
        w.TitleInput->clear();
        w.DescriptionInput->clear();
        w.CancelButton->setEnabled(false);
    }
}

void RecordForm::clear_form()
{
    for (QWidget *control :
         {static_cast<QWidget *>(w.FolderParentTitleLabel), static_cast<QWidget *>(w.FolderTitleInput2),
          static_cast<QWidget *>(w.SaveFolderButton), static_cast<QWidget *>(w.CancelFolderButton),
          static_cast<QWidget *>(w.FolderTitleLabel), static_cast<QWidget *>(w.TitleLabel),
          static_cast<QWidget *>(w.TitleCopyButton), static_cast<QWidget *>(w.SyncedAtLabel),
          static_cast<QWidget *>(w.SyncedAtCanva), static_cast<QWidget *>(w.LayoutPartDragFormLabelIcon),
          static_cast<QWidget *>(w.DescriptionLabel), static_cast<QWidget *>(w.DescriptionInput),
          static_cast<QWidget *>(w.CancelButton), static_cast<QWidget *>(w.SaveButton),
          static_cast<QWidget *>(w.TitleInput)})
        control->hide();
    // The picture is chosen again at each clearing, so a change between light and dark appearance
    // shows from the next one on.
    showKeyPicture();
    w.NewPasswordButton->setEnabled(true);
    // An empty text equals no fingerprint, which is at least a JSON object. The form still counts
    // as unchanged, because both title controls were hidden above and form_status_changed then
    // skips the comparison.
    w.PreviousAttributes.clear();
    w.CurrentRecordID = 0;
    w.previous_description.clear();
    w.SaveButton->setEnabled(false);
    w.CancelButton->setEnabled(false);
    w.EditButton->hide();
    w.DeleteButton->hide();
    clear_properties();
}

void RecordForm::showKeyPicture()
{
    w.KeyGreyBig->setBackdrop(platform::isDarkMode() ? pictures::key_grey_big_for_darkmode()
                                                     : pictures::key_grey_big());
    w.KeyGreyBig->show();
}

void RecordForm::clear_properties()
{
    hideAll(w.PropertyLabelInput);
    hideAll(w.PropertyValueInput);
    hideAll(w.PropertyLabel);
    hideAll(w.PropertyCopyButton);
    hideAll(w.PropertyRunButton);
    hideAll(w.PropertyDropdownButton);
    hideAll(w.PropertyLabelSeparatorLine);
    hideAll(w.PropertyValueSeparatorLine);
    w.PropertiesOrder.clear();
    // Resets the kept properties together with the order, so that properties_json gives "[]" for a
    // form without rows.
    m_properties = Json::array();
}

// The properties go in as text, not as nested JSON: an empty list is stored as the string "[]".
// Both sides of the comparison must be built here, because they are compared character by
// character.
QString RecordForm::attributes_string(const QString &title, const QString &properties, const QString &description)
{
    Json fingerprint = Json::object();
    fingerprint["title"] = toStd(title);
    fingerprint["properties"] = toStd(properties);
    fingerprint["description"] = toStd(description);
    return compactJsonText(fingerprint);
}

void RecordForm::load_record(qint64 id)
{
    // Read before clear_form, which sets CurrentRecordID to 0; otherwise a reload with id 0 would
    // have no record to return to.
    const qint64 current = w.CurrentRecordID;
    clear_form();
    w.CurrentRecordID = id >= 1 ? id : current;
    const FoundPassword record = w.CredentialInstance->find_password(w.CurrentRecordID);
    if (record.id < 1) {
        w.CurrentRecordID = 0;
        clear_form();
        return;
    }

    // Must be set before set_form_status below, whose ending compares the form with it. With the
    // empty text left by clear_form, a freshly loaded record would count as changed and enable
    // Save.
    w.PreviousAttributes = attributes_string(record.title, compactJsonText(record.properties), record.description);
    w.TitleInput->setText(record.title);
    w.TitleLabel->setText(record.title);
    w.DescriptionInput->setPlainText(record.description);
    // The rows' data must be in place before the switch to "view-only", which lays the rows out
    // and reads the properties for the comparison.
    w.create_properties_set(record.properties);
    w.set_form_status(QStringLiteral("view-only"));
    w.set_form_widths();
    w.SetSyncedAt();
    w.constrain_current_folder_to_current_item();

    PasswordsWindow *window = &w;
    platform::later(10, &w, [window] { window->properties_window_size(); });
    platform::later(20, &w, [window] { window->search_box_colors(); });
    platform::later(10, &w, [window] { window->highlight_parent_folder_row(); });
}

bool RecordForm::form_status_changed()
{
    bool changed = false;
    // isHidden reports only an explicit hide, so the check also works while the window itself is
    // not on screen; isVisible would be false then.
    if (!w.TitleInput->isHidden() || !w.TitleLabel->isHidden()) {
        const QString present = attributes_string(w.TitleInput->text(), w.properties_json(),
                                                  w.DescriptionInput->toPlainText());
        changed = present != w.PreviousAttributes;
    }
    w.SaveButton->setEnabled(changed);
    w.SaveButton->setDefault(changed);
    // Overrides what setState chose for this button, since the check runs after it.
    w.NewPasswordButton->setEnabled(!changed);
    return changed;
}

bool RecordForm::description_present() const
{
    QString text = w.DescriptionInput->toPlainText();
    // Only the space character is removed, so a description made of a tab or a line break still
    // counts as present.
    text.remove(QLatin1Char(' '));
    return !text.isEmpty();
}

void RecordForm::create_properties_set(const Json &properties)
{
    clear_properties();
    w.KeyGreyBig->hide();
    w.LayoutPartDragFormLabelIcon->show();
    // Assigned after clear_properties, which empties the same field. Anything but an array is kept
    // as an empty one.
    m_properties = properties.is_array() ? properties : Json::array();
}

QString RecordForm::properties_json() const
{
    return compactJsonText(m_properties);
}

} // namespace ostrelle
