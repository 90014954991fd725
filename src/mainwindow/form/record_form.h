#pragma once
// The record form, the right half of the main window: its states ("empty", "view-only",
// "edit"), the cleared form, the change fingerprint, the loading of a record into the title, the
// description and the property rows, and the save, edit, cancel and delete actions. It applies
// the looks and rules of form_states.h and properties_json.h to the window's controls and
// fields; the window's methods of the same names hand over to it.
//   record_form.cpp          states, loading, the change check, the title and description
//   record_form_actions.cpp  save, edit, cancel, delete, the title's copy button
#include "mainwindow/form/property_row_actions.h"
#include "mainwindow/form/property_row_controls.h"
#include "mainwindow/form/property_row_highlight.h"
#include "mainwindow/width_fitting.h"
#include "store/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ostrelle {

class DesignTextField;
class PasswordsWindow;

namespace editor {
struct FormContext;
struct FormLook;
struct PropertiesReading;
}

class RecordForm {
public:
    explicit RecordForm(PasswordsWindow &window);

    // Switches the form to "edit", "view-only" or "empty" (letter case ignored); any other text
    // runs only the common beginning and ending. "empty" applies "view-only" first. In
    // "view-only" every value shows its first characters.
    void set_form_status(const QString &state);

    // The cleared form: no record, the key picture shown, the folder form and every property
    // row hidden. Texts stay in the hidden title and description until the next load fills them.
    void clear_form();

    // The change fingerprint: the compact JSON object {"title", "properties", "description"}.
    static QString attributes_string(const QString &title, const QString &properties, const QString &description);

    // Loads a record into the form in "view-only"; an id below 1 reloads the current record. A
    // record that no row holds leaves the form cleared and CurrentRecordID 0. Reading the record
    // derives its key once; errors of the read pass to the caller with the form cleared. Of
    // stored properties that cannot all be read, the form shows the rows that can be, and a
    // message over the record names the rest (editor::unreadPropertiesMessage); the record then
    // offers no Edit.
    void load_record(qint64 id);

    // Compares the form with PreviousAttributes; enables Save (as the default button) and
    // disables "+" when they differ, the other way round when not. A form that shows no record
    // (both title controls hidden) never differs.
    bool form_status_changed();

    // True when the description holds more than spaces.
    bool description_present() const;

    // Replaces the rows with those of a parsed properties array that can be read
    // (editor::readProperties) and places the title and the description.
    void create_properties_set(const Json &properties);
    QString properties_json() const { return m_rows.properties_json(); }

    // The title input's width follows its text: 12 px wider, between 52 px and the form's width
    // + 12 px.
    void set_inputs_width(DesignTextField *field);
    // The sync-time line of the current record; read errors leave it as it was.
    void SetSyncedAt();

    // The common start of every record template: an empty record in "edit", with the
    // fingerprint of an empty record, the title focused. The kind is not read.
    void new_password_form(const QString &kind);

    // --- Actions (record_form_actions.cpp) ---

    // True when the form may be saved; with `show`, the problems as one alert hint.
    bool validate_inputs(bool show);
    // Stores the form. A save that stores nothing (refused, or a database error: a file locked by
    // another program, a damaged page) stays in "edit" with the input, and a message names the
    // failure and says that the record was not saved.
    void save();
    void edit();
    // Reloads a stored record, or drops a new one.
    void cancel();
    // Asks, notes the deletion in DeletedPasswords, deletes the record and clears the form. A
    // database error deletes nothing, and its message says that the record was not deleted.
    void remove();
    // The title as stored onto the clipboard, and the hint "title copied".
    void copyTitle();

    // --- The label column in edit mode ---

    // The list's and the label column's shares as the user set them, which "w" stores: while
    // edit mode shows the labels wider than the user's shares allow (fitLabelColumnToInputs),
    // the shares from before that widening; otherwise the window's own.
    mainwindow::Percentages chosenShares() const;
    // The user has set shares that the window now shows (a separator dragged, the width
    // fitting): `list` and `labels` name which. They stay when the edit ends.
    void sharesSetByUser(bool list, bool labels);

    PropertyRowActions &actions() { return m_actions; }
    PropertyRowHighlight &highlight() { return m_highlight; }
    PropertyRowControls &rows() { return m_rows; }
    const PropertyRowControls &rows() const { return m_rows; }

private:
    editor::FormContext context() const;
    void createPropertyRows(const editor::PropertiesReading &reading);
    void applyLook(const editor::FormLook &look);
    // set_form_status; with `rowsJustLaidOut` right after a layout pass that nothing undid (a
    // load), whose rows then stay as they are when the new mode gives them the same look.
    void applyFormStatus(const QString &state, bool rowsJustLaidOut);
    void showValuesFromStart();
    // Widens the label column, where the window allows, until each label input shows its text
    // whole, clear of the column's handle: a larger desktop font makes the labels wider than
    // the column's usual share.
    void fitLabelColumnToInputs();
    // Ends that widening: the window shows the user's shares again.
    void restoreChosenShares();
    // The user's shares while the window shows them widened for editing; none otherwise.
    std::optional<mainwindow::Percentages> m_sharesBeforeWidening;

    // Of a record whose description was read only in part: the record and the stored start the
    // description area was given, which a save of that record hands back to the store.
    struct DescriptionStartOf {
        qint64 record = 0;
        QByteArray bytes;
    };
    std::optional<DescriptionStartOf> m_descriptionStart;
    // False while the form shows a record whose properties could not all be read.
    bool m_recordEditable = true;
    const QByteArray *descriptionStartToKeep() const;
    // The stored description after that start, read whole as a save reads it, for a command
    // that reaches past the start (the end, all of the text); nothing, with a hint, when the
    // stored description no longer begins with that start or cannot be read.
    std::optional<QString> readDescriptionRest();

    PasswordsWindow &w;
    PropertyRowControls m_rows;
    PropertyRowActions m_actions;
    PropertyRowHighlight m_highlight;
};

} // namespace ostrelle
