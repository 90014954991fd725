#pragma once
// The record form, the right half of the main window: its states ("empty", "view-only",
// "edit"), the cleared form, the change fingerprint and the loading of a record. It applies the
// looks and rules of form_states.h and properties_json.h to the window's controls and fields;
// the window's methods of the same names hand over to it.
#include "store/json.h"

#include <QString>

namespace ostrelle {

class PasswordsWindow;

namespace editor {
struct FormContext;
struct FormLook;
}

class RecordForm {
public:
    explicit RecordForm(PasswordsWindow &window);

    // Switches the form to "edit", "view-only" or "empty" (letter case ignored); any other text
    // runs only the common beginning and ending. "empty" applies "view-only" first.
    void set_form_status(const QString &state);

    // The cleared form: no record, the key picture shown, the folder form and every property
    // row hidden. Texts stay in the hidden inputs until the next load fills them.
    void clear_form();
    // Hides every property row and empties PropertiesOrder.
    void clear_properties();

    // The change fingerprint: the compact JSON object {"title", "properties", "description"}.
    static QString attributes_string(const QString &title, const QString &properties, const QString &description);

    // Loads a record into the form in "view-only"; an id below 1 reloads the current record. A
    // record that no row holds leaves the form cleared and CurrentRecordID 0. Reading the record
    // derives its key; errors of the read pass to the caller with the form cleared.
    void load_record(qint64 id);

    // Compares the form with PreviousAttributes; enables Save (as the default button) and
    // disables "+" when they differ, the other way round when not. A form that shows no record
    // (both title controls hidden) never differs.
    bool form_status_changed();

    // True when the description holds more than spaces.
    bool description_present() const;

    // The property rows of a loaded record (the key picture gives way to them), and the
    // properties JSON of the rows in the form. Until the rows are built, the form keeps the
    // loaded properties as they are, so that a loaded record compares as unchanged.
    void create_properties_set(const Json &properties);
    QString properties_json() const;

private:
    editor::FormContext context() const;
    void applyLook(const editor::FormLook &look);

    PasswordsWindow &w;
    Json m_properties = Json::array();
};

} // namespace ostrelle
