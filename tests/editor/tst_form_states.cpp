/*
 * Checks what each state of the record form does to its controls, as plain values and without
 * building a widget. formLook turns a state and a FormContext into one ControlLook per control
 * plus a few follow-up flags, and describe() puts a ControlLook into words, so that expectations
 * can be written as short strings. The tests start from fullContext() and alter the fields they
 * are about. Whether Save and "+" are enabled after a state is a second step, taken through
 * formChanged and changeCheckLook.
 */
#include "editor/form_states.h"
#include "editor/properties_json.h"
#include "test_registry.h"

#include <QHash>
#include <QTest>

using namespace ostrelle;
using editor::FormContext;
using editor::FormControl;
using editor::FormLook;
using editor::FormState;

// Lets the data tables hold the two enums as column types for addColumn and QFETCH. The macro has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FormState)
Q_DECLARE_METATYPE(FormControl)

namespace {

using C = FormControl;

// The controls that the loops below go through, with names for row titles and failure messages. A
// control left out here is skipped by looks, by the dark appearance test and by the test of the
// other state. The order matters too: otherStateTextRunsOnlyTheCommonSteps expects its list in
// this order.
const QList<std::pair<FormControl, const char *>> kControls{
    {C::TitleLabel, "TitleLabel"},
    {C::TitleCopyButton, "TitleCopyButton"},
    {C::TitleInput, "TitleInput"},
    {C::DescriptionLabel, "DescriptionLabel"},
    {C::DescriptionInput, "DescriptionInput"},
    {C::SaveButton, "SaveButton"},
    {C::EditButton, "EditButton"},
    {C::CancelButton, "CancelButton"},
    {C::DeleteButton, "DeleteButton"},
    {C::NewPasswordButton, "NewPasswordButton"},
    {C::SyncedAtLabel, "SyncedAtLabel"},
    {C::SyncedAtCanva, "SyncedAtCanva"},
    {C::FolderParentTitleLabel, "FolderParentTitleLabel"},
    {C::KeyGreyBig, "KeyGreyBig"},
    {C::FolderTitleLabel, "FolderTitleLabel"},
    {C::FolderTitleInput2, "FolderTitleInput2"},
    {C::SaveFolderButton, "SaveFolderButton"},
    {C::CancelFolderButton, "CancelFolderButton"},
    {C::LayoutPartDragFormLabelIcon, "LayoutPartDragFormLabelIcon"},
};

// What a look does to a control, in words: shown/hidden, on/off (enabled), ro/rw (read-only),
// bgN (grey level of the background), emptied, and a picture's name; empty when it leaves it.
QString describe(const editor::ControlLook &look)
{
    // The parts are added in a fixed order, and expected strings must follow it: visibility,
    // enabled, read-only, background, emptied, picture. A hidden, read-only, grey and emptied
    // title input reads "hidden ro bg234 emptied".
    QStringList parts;
    // The outer test asks whether the look sets the property at all, the inner one to what. An
    // unset value adds no word, while a set false adds "hidden"; the same goes for the next two.
    if (look.visible)
        parts << (*look.visible ? "shown" : "hidden");
    if (look.enabled)
        parts << (*look.enabled ? "on" : "off");
    if (look.readOnly)
        parts << (*look.readOnly ? "ro" : "rw");
    // Only the red channel is printed, which is enough to tell greys apart. Whole colours are
    // compared in lightBackgroundsComeFromTheWindow.
    if (look.background)
        parts << QStringLiteral("bg%1").arg(look.background->red());
    if (look.emptyText)
        parts << QStringLiteral("emptied");
    if (!look.picture.isEmpty())
        parts << look.picture;
    return parts.join(QLatin1Char(' '));
}

// A stored record with a description, the remote-database flag on, the light appearance.
FormContext fullContext()
{
    // The appearance and recordEditable keep their defaults. The table in looks_data relies on
    // those: light backgrounds of 255 and 234, and a Delete button that stays hidden in view-only.
    FormContext context;
    context.recordSaved = true;
    context.descriptionPresent = true;
    context.remoteEnabled = true;
    return context;
}

// True when the look shows the title as label or as input. A visibility the look leaves unset
// counts as not shown. View-only passes through its label, Edit through its input, and Empty hides
// both.
bool titleShown(const FormLook &look)
{
    return look[C::TitleLabel].visible.value_or(false) || look[C::TitleInput].visible.value_or(false);
}

} // namespace

class FormStatesTest : public QObject {
    Q_OBJECT

private slots:
    // The four looks of the form, control by control; an empty cell leaves the control as it is,
    // and Save's and "+"'s enabled state in the three states come from the change check.
    void looks_data()
    {
        QTest::addColumn<FormState>("state");
        QTest::addColumn<FormControl>("control");
        QTest::addColumn<QString>("expected");

        // Holds only the controls a state touches. A control missing from a state's map gives an
        // empty string in the lookup below, which is what describe() returns for an untouched
        // control.
        const QHash<FormState, QHash<FormControl, QString>> table{
            {FormState::Edit,
             {{C::TitleLabel, "hidden"}, {C::TitleCopyButton, "hidden"}, {C::TitleInput, "shown rw bg255"},
              {C::DescriptionLabel, "shown"}, {C::DescriptionInput, "shown rw"}, {C::SaveButton, "shown"},
              {C::EditButton, "shown off"}, {C::CancelButton, "shown on"}, {C::DeleteButton, "shown on"},
              {C::SyncedAtLabel, "shown"}, {C::SyncedAtCanva, "shown"}}},
            {FormState::ViewOnly,
             {{C::TitleLabel, "shown"}, {C::TitleCopyButton, "shown"}, {C::TitleInput, "hidden ro bg234"},
              {C::DescriptionLabel, "shown"}, {C::DescriptionInput, "shown ro"}, {C::SaveButton, "hidden"},
              {C::EditButton, "shown on"}, {C::CancelButton, "hidden off"}, {C::DeleteButton, "hidden off"},
              {C::SyncedAtLabel, "shown"}, {C::SyncedAtCanva, "shown"}, {C::FolderParentTitleLabel, "hidden"}}},
            {FormState::Empty,
             {{C::TitleLabel, "hidden"}, {C::TitleCopyButton, "hidden"}, {C::TitleInput, "hidden ro bg234 emptied"},
              {C::DescriptionLabel, "shown"}, {C::DescriptionInput, "shown ro emptied"}, {C::SaveButton, "hidden"},
              {C::EditButton, "shown off"}, {C::CancelButton, "hidden off"}, {C::DeleteButton, "hidden off"},
              {C::NewPasswordButton, "on"}, {C::SyncedAtLabel, "shown"}, {C::SyncedAtCanva, "shown"},
              {C::FolderParentTitleLabel, "hidden"}}},
            {FormState::Cleared,
             {{C::TitleLabel, "hidden"}, {C::TitleCopyButton, "hidden"}, {C::TitleInput, "hidden"},
              {C::DescriptionLabel, "hidden"}, {C::DescriptionInput, "hidden"}, {C::SaveButton, "hidden off"},
              {C::EditButton, "hidden"}, {C::CancelButton, "hidden off"}, {C::DeleteButton, "hidden"},
              {C::NewPasswordButton, "on"}, {C::SyncedAtLabel, "hidden"}, {C::SyncedAtCanva, "hidden"},
              {C::FolderParentTitleLabel, "hidden"}, {C::KeyGreyBig, "shown key_grey_big"},
              {C::FolderTitleLabel, "hidden"}, {C::FolderTitleInput2, "hidden"}, {C::SaveFolderButton, "hidden"},
              {C::CancelFolderButton, "hidden"}, {C::LayoutPartDragFormLabelIcon, "hidden"}}},
        };
        const QHash<FormState, const char *> names{{FormState::Edit, "edit"},
                                                   {FormState::ViewOnly, "view-only"},
                                                   {FormState::Empty, "empty"},
                                                   {FormState::Cleared, "cleared"}};
        // Every state is crossed with every control in kControls, 4 times 19 or 76 rows, and not
        // just with the cells of the table. A look that starts to touch another listed control
        // therefore fails its row.
        for (const FormState state : {FormState::Empty, FormState::ViewOnly, FormState::Edit, FormState::Cleared}) {
            for (const auto &[control, name] : kControls) {
                // The row's name joins both, as in "edit SaveButton", so a failure tells the state
                // and the control.
                QTest::addRow("%s %s", names.value(state), name)
                    << state << control << table.value(state).value(control);
            }
        }
    }

    void looks()
    {
        QFETCH(FormState, state);
        QFETCH(FormControl, control);
        QFETCH(QString, expected);
        QCOMPARE(describe(editor::formLook(state, fullContext())[control]), expected);
    }

    // Covers the parts of a look that belong to no single control: the description's height, the
    // focus, the layout and change check, and whether the record is dropped.
    void whatEachLookRunsAfterwards()
    {
        const FormLook edit = editor::formLook(FormState::Edit, fullContext());
        QCOMPARE(edit.descriptionHeight, editor::DescriptionHeight::AtLeast120ThenFit);
        QVERIFY(edit.focusTitle);
        QVERIFY(edit.layoutAndChangeCheck);
        QVERIFY(!edit.clearsRecord);
        // View-only and Empty share these values and differ from Edit in two: the height is
        // exactly 120 instead of at least 120, and the title doesn't take the focus.
        for (const FormState state : {FormState::ViewOnly, FormState::Empty}) {
            const FormLook look = editor::formLook(state, fullContext());
            QCOMPARE(look.descriptionHeight, editor::DescriptionHeight::Exactly120);
            QVERIFY(!look.focusTitle);
            QVERIFY(look.layoutAndChangeCheck);
            QVERIFY(!look.clearsRecord);
        }
        // Cleared is the one state here that drops the record and skips the change check. Its look
        // must therefore set Save off and "+" on itself, as the table in looks_data expects.
        const FormLook cleared = editor::formLook(FormState::Cleared, fullContext());
        QCOMPARE(cleared.descriptionHeight, editor::DescriptionHeight::Unchanged);
        QVERIFY(!cleared.focusTitle);
        QVERIFY(!cleared.layoutAndChangeCheck);
        QVERIFY(cleared.clearsRecord);
    }

    // The change check that ends every state sets Save and "+": after a load, and right after Edit
    // on an unchanged record, Save is off and "+" on; the first change turns both round; a form
    // without a title control never counts as changed.
    void saveAndNewFollowTheChangeCheck_data()
    {
        QTest::addColumn<FormState>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saveEnabled");

        QTest::newRow("view-only, as loaded") << FormState::ViewOnly << "mail" << false;
        QTest::newRow("edit, as loaded") << FormState::Edit << "mail" << false;
        QTest::newRow("edit, title changed") << FormState::Edit << "Mail" << true;
        // The same difference as in the row above, "Mail" against "mail", yet it doesn't count:
        // Empty hides both title controls, so the form is not seen as changed.
        QTest::newRow("empty, hidden inputs differ") << FormState::Empty << "Mail" << false;
    }

    void saveAndNewFollowTheChangeCheck()
    {
        QFETCH(FormState, state);
        QFETCH(QString, title);
        QFETCH(bool, saveEnabled);
        // The state of the record as it was loaded: title "mail", no properties and no
        // description. Only the title varies between the rows, so it alone decides whether the
        // form differs, and a change of case is enough.
        const QString previous = editor::attributes_string(QStringLiteral("mail"), QStringLiteral("[]"), {});
        const FormLook look = editor::formLook(state, fullContext());
        const bool changed = editor::formChanged(titleShown(look), {title, QStringLiteral("[]"), {}}, previous);
        const editor::ChangeCheckLook check = editor::changeCheckLook(changed);
        QCOMPARE(check.saveEnabled, saveEnabled);
        // Save is the default button exactly when it is enabled, and "+" is enabled exactly when
        // Save is not.
        QCOMPARE(check.saveIsDefault, saveEnabled);
        QCOMPARE(check.newPasswordEnabled, !saveEnabled);
    }

    void deleteOnlyForASavedRecord_data()
    {
        QTest::addColumn<FormState>("state");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("expected");

        QTest::newRow("edit, saved") << FormState::Edit << true << true << "shown on";
        // A new record has nothing to delete yet, so Edit still shows the button but turns it off.
        QTest::newRow("edit, new record") << FormState::Edit << false << true << "shown off";
        QTest::newRow("view-only, saved") << FormState::ViewOnly << true << true << "hidden off";
        // A record that offers no Edit offers its Delete at once: Edit is the only other way.
        QTest::newRow("view-only, saved, not editable") << FormState::ViewOnly << true << false << "shown on";
        QTest::newRow("empty") << FormState::Empty << true << true << "hidden off";
        // Being not editable brings Delete forward in view-only alone; in Empty it stays hidden
        // and off.
        QTest::newRow("empty, not editable") << FormState::Empty << true << false << "hidden off";
        // No "off" here: the cleared look hides the button and leaves its enabled state as it was.
        QTest::newRow("cleared") << FormState::Cleared << true << true << "hidden";
    }

    void deleteOnlyForASavedRecord()
    {
        QFETCH(FormState, state);
        QFETCH(bool, saved);
        QFETCH(bool, editable);
        QFETCH(QString, expected);
        // Both fields are set in every row, so the result doesn't depend on the defaults of
        // FormContext.
        FormContext context = fullContext();
        context.recordSaved = saved;
        context.recordEditable = editable;
        QCOMPARE(describe(editor::formLook(state, context)[C::DeleteButton]), expected);
    }

    // The dark appearance colours no input, and the cleared form shows the dark key.
    void darkAppearanceLeavesBackgrounds()
    {
        FormContext context = fullContext();
        context.appearance.dark = true;
        // Takes in Other as well, so that no state, known or not, sets a background in the dark.
        // The background must be unset, not merely dark: an unset one leaves the control's colour
        // alone.
        for (const FormState state :
             {FormState::Empty, FormState::ViewOnly, FormState::Edit, FormState::Cleared, FormState::Other}) {
            const FormLook look = editor::formLook(state, context);
            for (const auto &[control, name] : kControls)
                QVERIFY2(!look[control].background, name);
        }
        QCOMPARE(editor::formLook(FormState::Cleared, context)[C::KeyGreyBig].picture,
                 QStringLiteral("key_grey_big_for_darkmode"));
    }

    // The light backgrounds are the window's two input colours, whatever they are.
    void lightBackgroundsComeFromTheWindow()
    {
        // The two colours differ from each other and from the defaults in every channel, so
        // neither a fixed grey nor a swap of the two would pass. Edit takes the enabled colour for
        // its title input, view-only the disabled one.
        FormContext context = fullContext();
        context.appearance.enabledInput = QColor(1, 2, 3);
        context.appearance.disabledInput = QColor(4, 5, 6);
        QCOMPARE(editor::formLook(FormState::Edit, context)[C::TitleInput].background, QColor(1, 2, 3));
        QCOMPARE(editor::formLook(FormState::ViewOnly, context)[C::TitleInput].background, QColor(4, 5, 6));
    }

    void descriptionShownWhenPresent_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("present");

        // Only plain spaces count as nothing. A tab, a line break or a no-break space makes the
        // description present, so a check that trims all white space would fail three of these
        // rows.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("tab") << "\t" << true;
        QTest::newRow("line break") << " \n " << true;
        QTest::newRow("no-break space") << "\u00a0" << true;
        QTest::newRow("text") << "  x " << true;
    }

    void descriptionShownWhenPresent()
    {
        QFETCH(QString, description);
        QFETCH(bool, present);
        // Checks the rule itself first, then feeds its answer into the context, as formLook takes
        // the flag and not the text.
        QCOMPARE(editor::description_present(description), present);

        FormContext context = fullContext();
        context.descriptionPresent = present;
        const QString expected = present ? "shown" : "hidden";
        for (const FormState state : {FormState::ViewOnly, FormState::Empty}) {
            const FormLook look = editor::formLook(state, context);
            QVERIFY(describe(look[C::DescriptionLabel]) == expected);
            // Compares only the start, because the input's description goes on after the
            // visibility: "shown ro" in view-only, "shown ro emptied" in Empty.
            QVERIFY(describe(look[C::DescriptionInput]).startsWith(expected));
        }
        // Editing shows the description whatever it holds.
        QCOMPARE(describe(editor::formLook(FormState::Edit, context)[C::DescriptionInput]), QStringLiteral("shown rw"));
    }

    void syncLineFollowsTheRemoteFlag()
    {
        FormContext context = fullContext();
        context.remoteEnabled = false;
        // Cleared is left out because it hides both controls even with the flag on, as looks_data
        // shows, so it couldn't tell whether the flag is followed.
        for (const FormState state : {FormState::Empty, FormState::ViewOnly, FormState::Edit, FormState::Other}) {
            const FormLook look = editor::formLook(state, context);
            QCOMPARE(describe(look[C::SyncedAtLabel]), QStringLiteral("hidden"));
            QCOMPARE(describe(look[C::SyncedAtCanva]), QStringLiteral("hidden"));
        }
    }

    // Another state text changes only what every state changes first.
    void otherStateTextRunsOnlyTheCommonSteps()
    {
        const FormLook look = editor::formLook(FormState::Other, fullContext());
        QStringList changed;
        // Collects the controls the look touches, in the order of kControls, and passes over those
        // with an empty description. The comparison thus also proves that the title, "+" and the
        // folder controls are left as they are.
        for (const auto &[control, name] : kControls) {
            const QString description = describe(look[control]);
            if (!description.isEmpty())
                changed << QStringLiteral("%1 %2").arg(name, description);
        }
        // Each entry says "shown" and no more: the common steps set visibility, while enabled,
        // read-only, background and text are left to the named states.
        QCOMPARE(changed, (QStringList{"DescriptionLabel shown", "DescriptionInput shown", "SaveButton shown",
                                       "EditButton shown", "CancelButton shown", "DeleteButton shown",
                                       "SyncedAtLabel shown", "SyncedAtCanva shown"}));
        QVERIFY(look.layoutAndChangeCheck);
    }

    // Case is ignored but the spelling is not: "View-Only" is known, "view only" without its
    // hyphen is not. "cleared" also gives Other, so the Cleared state can't be reached through a
    // text.
    void stateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FormState>("state");

        QTest::newRow("edit") << "edit" << FormState::Edit;
        QTest::newRow("EDIT") << "EDIT" << FormState::Edit;
        QTest::newRow("View-Only") << "View-Only" << FormState::ViewOnly;
        QTest::newRow("empty") << "empty" << FormState::Empty;
        QTest::newRow("view only") << "view only" << FormState::Other;
        QTest::newRow("cleared") << "cleared" << FormState::Other;
        QTest::newRow("nothing") << "" << FormState::Other;
    }

    void stateTexts()
    {
        QFETCH(QString, text);
        QFETCH(FormState, state);
        QCOMPARE(editor::formStateFromText(text), state);
    }

    // An empty title stores nothing; a title of one space saves.
    void titleCheck()
    {
        // The title is not trimmed before the check, so one space is enough to pass it.
        QCOMPARE(editor::recordInputProblems(QString()), QStringList{"Missing Input: Title"});
        QVERIFY(editor::recordInputProblems(QStringLiteral(" ")).isEmpty());
        // With a single problem the message is that problem's text, with nothing added around it.
        QCOMPARE(editor::recordProblemsMessage(editor::recordInputProblems(QString())),
                 QStringLiteral("Missing Input: Title"));
    }
};

// The macro names its static object after the class, so a class can be registered only once in a
// file. The name is also what OSTRELLE_TEST_CLASS is compared with to run this class alone.
OSTRELLE_REGISTER_TEST(FormStatesTest)
#include "tst_form_states.moc"
