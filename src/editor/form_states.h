#pragma once
// The looks of the record form as data: for each state, which of the form's controls are shown,
// enabled and read-only, which background and picture they take, and what else the switch does.
// The window applies a look to its controls and then runs what the look asks for; it decides
// nothing itself. No widgets here.
#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ostrelle::editor {

// The form's looks: the three states that set_form_status names, the cleared form of
// clear_form, and any other state text, which changes only what every state changes.
enum class FormState { Empty, ViewOnly, Edit, Cleared, Other };

// set_form_status's state text ("edit", "view-only", "empty", ignoring letter case); Other for
// any other text. Cleared has no text: only clear_form makes it.
FormState formStateFromText(const QString &state);

// The controls of the record form that the looks drive, with the window design's names.
enum class FormControl {
    TitleLabel,
    TitleCopyButton,
    TitleInput,
    DescriptionLabel,
    DescriptionInput,
    SaveButton,
    EditButton,
    CancelButton,
    DeleteButton,
    NewPasswordButton,
    SyncedAtLabel,
    SyncedAtCanva,
    FolderParentTitleLabel,
    KeyGreyBig,
    FolderTitleLabel,
    FolderTitleInput2,
    SaveFolderButton,
    CancelFolderButton,
    LayoutPartDragFormLabelIcon,
};
inline constexpr int kFormControlCount = static_cast<int>(FormControl::LayoutPartDragFormLabelIcon) + 1;

// The light or dark appearance and the two input backgrounds of the light one. In the dark
// appearance the form leaves input backgrounds to the platform and the window's paint handler.
struct Appearance {
    bool dark = false;
    QColor enabledInput{255, 255, 255};   // the window's enabled_input_background_color
    QColor disabledInput{234, 234, 234};  // the window's disabled_input_background_color

    bool operator==(const Appearance &) const = default;
};

// What a look does to one control; an empty entry leaves that property as it is.
struct ControlLook {
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<bool> readOnly;
    std::optional<QColor> background;
    QString picture;         // a built-in picture's name; empty leaves the picture
    bool emptyText = false;  // the control's text is emptied
};

// How the description input's height changes.
enum class DescriptionHeight {
    Unchanged,
    AtLeast120ThenFit,  // raised to 120 when lower, then fitted to its text (set_text_area_height)
    Exactly120,
};

// What decides a look besides the state.
struct FormContext {
    bool recordSaved = false;         // CurrentRecordID > 0: the record can be deleted
    bool descriptionPresent = false;  // description_present() of the description as it is now
    bool remoteEnabled = false;       // the store's api_enabled: the sync-time line is shown
    // False for a record whose properties could not all be read: "view-only" offers no Edit,
    // since a save would drop what was not read, and shows Delete instead.
    bool recordEditable = true;
    Appearance appearance;
};

struct FormLook {
    std::array<ControlLook, kFormControlCount> controls;

    const ControlLook &operator[](FormControl control) const { return controls[static_cast<int>(control)]; }
    ControlLook &operator[](FormControl control) { return controls[static_cast<int>(control)]; }

    DescriptionHeight descriptionHeight = DescriptionHeight::Unchanged;
    // Focus the title input now and again 10 ms later (set_focus_titleinput).
    bool focusTitle = false;
    // After applying: the layout pass of the rows, then the change check (whose result sets
    // Save and "+", see changeCheckLook). Every state runs both; the cleared form runs neither.
    bool layoutAndChangeCheck = true;
    // The cleared form: no record is current (CurrentRecordID 0), there is no fingerprint
    // (PreviousAttributes empty) and every property row is hidden (clear_properties).
    bool clearsRecord = false;
};

// The look that the state gives, applied once in place of the Part's nested switch ("empty"
// applies "view-only" first; the result is the same). The Save button's and "+"'s enabled
// state in the three named states are left to the change check that follows.
FormLook formLook(FormState state, const FormContext &context);

// What the change check's result does: Save enabled and the window's default button exactly
// when the form changed, "+" enabled exactly when it did not.
struct ChangeCheckLook {
    bool saveEnabled = false;
    bool saveIsDefault = false;
    bool newPasswordEnabled = true;
};
ChangeCheckLook changeCheckLook(bool changed);

// True when the description holds more than space characters (code 32; tabs and line breaks
// count as content).
bool description_present(const QString &description);

// The problems that keep the form from being saved: "Missing Input: Title" for an empty title
// (a title of spaces is not empty); nothing else is checked.
QStringList recordInputProblems(const QString &title);
// The problems as the one alert hint shows them, joined by line ends.
QString recordProblemsMessage(const QStringList &problems);

} // namespace ostrelle::editor
