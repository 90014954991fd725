/*
 * Builds a FormLook, a plain description of control changes, from a state and a context.
 * formLook() starts with an empty look, lets applyCommonBeginning() write the shared entries and
 * then one apply function write its own over them; the cleared form takes a separate path. Because
 * the steps write to the same look, the last write to an entry wins, and an entry that no step
 * writes stays unset. The remaining functions are small rules about the change check, the
 * description and the messages, and keep no state.
 */
#include "editor/form_states.h"

namespace ostrelle::editor {

namespace {

using C = FormControl;

// Writes only the visible entry, so an enabled or background entry made earlier for the same
// control survives.
void show(FormLook &look, std::initializer_list<FormControl> controls, bool visible = true)
{
    for (const FormControl control : controls)
        look[control].visible = visible;
}

void hide(FormLook &look, std::initializer_list<FormControl> controls)
{
    show(look, controls, false);
}

// The light appearance colours an input; the dark one leaves it.
std::optional<QColor> lightBackground(const Appearance &appearance, const QColor &colour)
{
    // nullopt leaves the background entry unset, so the look asks for no change of colour.
    if (appearance.dark)
        return std::nullopt;
    return colour;
}

// What every named state does first.
void applyCommonBeginning(FormLook &look, const FormContext &context)
{
    show(look, {C::DescriptionLabel, C::DescriptionInput, C::CancelButton, C::SaveButton, C::EditButton,
                C::DeleteButton});
    show(look, {C::SyncedAtLabel, C::SyncedAtCanva}, context.remoteEnabled);
}

void applyEdit(FormLook &look, const FormContext &context)
{
    hide(look, {C::TitleLabel, C::TitleCopyButton});
    show(look, {C::TitleInput, C::DescriptionLabel});
    look[C::EditButton].enabled = false;
    // A record that was never saved cannot be deleted.
    look[C::DeleteButton].enabled = context.recordSaved;
    look[C::CancelButton].enabled = true;
    look[C::TitleInput].readOnly = false;
    look[C::TitleInput].background = lightBackground(context.appearance, context.appearance.enabledInput);
    look[C::DescriptionInput].readOnly = false;
    look.descriptionHeight = DescriptionHeight::AtLeast120ThenFit;
    look.focusTitle = true;
}

void applyViewOnly(FormLook &look, const FormContext &context)
{
    show(look, {C::TitleLabel, C::TitleCopyButton});
    // Takes back the Delete, Cancel and Save that applyCommonBeginning() showed, so it has to run
    // after it; Delete may return below.
    hide(look, {C::TitleInput, C::DeleteButton, C::CancelButton, C::SaveButton, C::FolderParentTitleLabel});
    look[C::EditButton].enabled = context.recordEditable;
    // Delete is otherwise reached through Edit: a record that offers no Edit offers it at once,
    // so that a damaged record can still be removed.
    const bool deletable = !context.recordEditable && context.recordSaved;
    // A saved record that is not editable gets Delete visible and enabled; with recordEditable
    // true or recordSaved false both entries become false.
    show(look, {C::DeleteButton}, deletable);
    look[C::DeleteButton].enabled = deletable;
    look[C::CancelButton].enabled = false;
    look[C::TitleInput].readOnly = true;
    look[C::DescriptionInput].readOnly = true;
    // Overwrites the visibility set at the beginning: without a description both the label and the
    // input disappear.
    show(look, {C::DescriptionLabel, C::DescriptionInput}, context.descriptionPresent);
    look[C::TitleInput].background = lightBackground(context.appearance, context.appearance.disabledInput);
    look.descriptionHeight = DescriptionHeight::Exactly120;
}

// "empty" is "view-only" without a title: the form of a window that shows nothing yet.
void applyEmpty(FormLook &look, const FormContext &context)
{
    applyViewOnly(look, context);
    // Names Delete again because applyViewOnly() may just have shown it for a saved, uneditable
    // record, so this has to come second.
    hide(look, {C::TitleLabel, C::TitleCopyButton, C::TitleInput, C::DeleteButton, C::CancelButton,
                C::SaveButton});
    look[C::EditButton].enabled = false;
    look[C::DeleteButton].enabled = false;
    look[C::NewPasswordButton].enabled = true;
    look[C::TitleInput].emptyText = true;
    look[C::DescriptionInput].emptyText = true;
    look[C::CancelButton].enabled = false;
}

void applyCleared(FormLook &look, const FormContext &context)
{
    hide(look, {C::FolderParentTitleLabel, C::FolderTitleInput2, C::SaveFolderButton, C::CancelFolderButton,
                C::FolderTitleLabel, C::TitleLabel, C::TitleCopyButton, C::SyncedAtLabel, C::SyncedAtCanva,
                C::LayoutPartDragFormLabelIcon, C::DescriptionLabel, C::DescriptionInput, C::CancelButton,
                C::SaveButton, C::TitleInput, C::EditButton, C::DeleteButton});
    // The other states write no entry for this picture, so hiding it again is not part of their
    // looks.
    look[C::KeyGreyBig].visible = true;
    look[C::KeyGreyBig].picture = context.appearance.dark ? QStringLiteral("key_grey_big_for_darkmode")
                                                          : QStringLiteral("key_grey_big");
    // No change check follows this look, so the values of changeCheckLook(false) for "+" and Save
    // are written here.
    look[C::NewPasswordButton].enabled = true;
    look[C::SaveButton].enabled = false;
    look[C::CancelButton].enabled = false;
    look.layoutAndChangeCheck = false;
    look.clearsRecord = true;
}

} // namespace

// Whole texts are compared without trimming: "EDIT" gives Edit, while "edit" followed by a space
// gives Other.
FormState formStateFromText(const QString &state)
{
    if (state.compare(QLatin1String("edit"), Qt::CaseInsensitive) == 0)
        return FormState::Edit;
    if (state.compare(QLatin1String("view-only"), Qt::CaseInsensitive) == 0)
        return FormState::ViewOnly;
    if (state.compare(QLatin1String("empty"), Qt::CaseInsensitive) == 0)
        return FormState::Empty;
    return FormState::Other;
}

FormLook formLook(FormState state, const FormContext &context)
{
    FormLook look;
    // Returns before the common beginning, so the Cleared case in the switch below has nothing to
    // do.
    if (state == FormState::Cleared) {
        applyCleared(look, context);
        return look;
    }
    applyCommonBeginning(look, context);
    switch (state) {
    case FormState::Edit:
        applyEdit(look, context);
        break;
    case FormState::ViewOnly:
        applyViewOnly(look, context);
        break;
    case FormState::Empty:
        applyEmpty(look, context);
        break;
    case FormState::Cleared:
    case FormState::Other:
        break;
    }
    return look;
}

ChangeCheckLook changeCheckLook(bool changed)
{
    return {changed, changed, !changed};
}

bool description_present(const QString &description)
{
    // An empty text skips the loop and counts as absent, as three spaces do; two spaces and an "a"
    // return true at the third character.
    for (const QChar character : description) {
        if (character != QLatin1Char(' '))
            return true;
    }
    return false;
}

QStringList recordInputProblems(const QString &title)
{
    QStringList problems;
    if (title.isEmpty())
        problems << QStringLiteral("Missing Input: Title");
    return problems;
}

QString recordProblemsMessage(const QStringList &problems)
{
    return problems.join(QLatin1Char('\n'));
}

} // namespace ostrelle::editor
