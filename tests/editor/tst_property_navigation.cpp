/*
 * Checks the keyboard and pointer rules of the property rows by asking functions with plain values
 * such as positions, kinds and key codes. navigationTarget finds the row to highlight, first over
 * a bare list of kinds and then over the rows of a form, where the answer is a control index
 * instead of a position. Further tests cover the button that acts for a kind, the colour and
 * picture names of a row, the current row among several highlighted ones, and the action and
 * consumed flag of a key press on the copy or run button.
 */
#include "editor/property_navigation.h"
#include "editor_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::ActingButton;
using editor::ButtonKeyAction;
using editor::ButtonKeyResult;
using editor::NavigationDirection;
using editor::PropertyButton;
using editor::PropertyKind;

// These enums are column types in the tables below, so the meta-type system has to know them; the
// macro must stand in the global namespace.
Q_DECLARE_METATYPE(NavigationDirection)
Q_DECLARE_METATYPE(ButtonKeyAction)
Q_DECLARE_METATYPE(PropertyButton)
Q_DECLARE_METATYPE(ActingButton)

namespace {

// "name,separator,password" as the kinds of the rows, top first.
QList<PropertyKind> kinds(const QString &types)
{
    QList<PropertyKind> result;
    // Splitting an empty text would give one empty type and so a list of one row, but the
    // navigation table needs "" to mean no rows.
    if (types.isEmpty())
        return result;
    for (const QString &type : types.split(QLatin1Char(',')))
        result << editor::propertyKind(type);
    return result;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per table row; the others run once.
class PropertyNavigationTest : public QObject {
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void navigationOverTheWindowsRows();
    void actingButton_data();
    void actingButton();
    void highlightLook_data();
    void highlightLook();
    void currentPropertyIsTheFirstHighlighted();
    void buttonKeys_data();
    void buttonKeys();
    void labelInputTab();
    void hover();
};

void PropertyNavigationTest::navigation_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<NavigationDirection>("direction");
    QTest::addColumn<qint64>("target");  // -1: nothing is highlighted

    // Position 0 is name, 1 the separator and 2 password, so 1 is never the target where this list
    // is used.
    const QString nsp = QStringLiteral("name,separator,password");
    // The step from 0 lands on the separator at 1 and goes on to 2.
    QTest::newRow("down over a separator") << nsp << qint64(0) << NavigationDirection::Down << qint64(2);
    QTest::newRow("down wraps to the top") << nsp << qint64(2) << NavigationDirection::Down << qint64(0);
    QTest::newRow("up wraps to the bottom") << nsp << qint64(0) << NavigationDirection::Up << qint64(2);
    QTest::newRow("up over a separator") << nsp << qint64(2) << NavigationDirection::Up << qint64(0);
    // Without a direction the position itself is looked at first, so a row that can be highlighted
    // stays.
    QTest::newRow("no direction stays") << nsp << qint64(2) << NavigationDirection::None << qint64(2);
    // A separator cannot be highlighted, so the search without a direction goes on downwards, from
    // 1 to 2.
    QTest::newRow("no direction on a separator looks down") << nsp << qint64(1) << NavigationDirection::None << qint64(2);
    QTest::newRow("no direction, first row a separator") << "separator,url" << qint64(0) << NavigationDirection::None
                                                         << qint64(1);
    QTest::newRow("no direction wraps past the bottom") << "url,name,separator" << qint64(2)
                                                        << NavigationDirection::None << qint64(0);
    QTest::newRow("two separators in a row, down") << "name,separator,separator,url" << qint64(0)
                                                   << NavigationDirection::Down << qint64(3);
    QTest::newRow("two separators in a row, up") << "name,separator,separator,url" << qint64(3)
                                                 << NavigationDirection::Up << qint64(0);
    // Skipping and wrapping combine: 1 steps to the separator at 2, passes the end and stops at 0.
    QTest::newRow("down onto a bottom separator wraps") << "name,password,separator" << qint64(1)
                                                        << NavigationDirection::Down << qint64(0);
    // Wrapping leads back to the same row, which is a valid target and not -1.
    QTest::newRow("only one row, down") << "password" << qint64(0) << NavigationDirection::Down << qint64(0);
    // Two rows have the positions 0 and 1, so 2 is just outside. Without a direction it is neither
    // clamped nor wrapped, and nothing is highlighted.
    QTest::newRow("remembered past the rows") << "name,password" << qint64(2) << NavigationDirection::None
                                              << qint64(-1);
    QTest::newRow("negative, no direction") << "name,password" << qint64(-1) << NavigationDirection::None << qint64(-1);
    // With a direction a position outside the rows can still lead to a row: -4 with Up gives the
    // bottom row 1, 9 with Down the top row 0.
    QTest::newRow("up from below the top goes to the bottom") << "name,password" << qint64(-4)
                                                              << NavigationDirection::Up << qint64(1);
    QTest::newRow("down from past the bottom goes to the top") << "name,password" << qint64(9)
                                                               << NavigationDirection::Down << qint64(0);
    // Up from 9 finds nothing, although the rows lie in that direction; being outside is not the
    // same as wrapping.
    QTest::newRow("up from far past the bottom") << "name,password" << qint64(9) << NavigationDirection::Up
                                                 << qint64(-1);
    QTest::newRow("no rows") << "" << qint64(0) << NavigationDirection::None << qint64(-1);
    QTest::newRow("no rows, down") << "" << qint64(0) << NavigationDirection::Down << qint64(-1);
    // With nothing but separators the search has to end without a target; a loop that ran until it
    // met another kind would not return.
    QTest::newRow("all separators, no direction") << "separator,separator" << qint64(0) << NavigationDirection::None
                                                  << qint64(-1);
    QTest::newRow("all separators, down") << "separator,separator" << qint64(1) << NavigationDirection::Down
                                          << qint64(-1);
    QTest::newRow("all separators, up") << "separator" << qint64(0) << NavigationDirection::Up << qint64(-1);
}

void PropertyNavigationTest::navigation()
{
    QFETCH(QString, types);
    QFETCH(qint64, position);
    QFETCH(NavigationDirection, direction);
    QFETCH(qint64, target);
    // No target is an empty optional, which value_or turns into the table's -1; a found position
    // is 0 or more, so the two can't be confused.
    QCOMPARE(editor::navigationTarget(kinds(types), position, direction).value_or(-1), target);
}

// Over the window's rows the answer is a control index, in display order after a move.
void PropertyNavigationTest::navigationOverTheWindowsRows()
{
    test::FormRows form;
    const editor::ControlIndex name = form.add(QStringLiteral("name"), QStringLiteral("login"), {});
    form.add(QStringLiteral("separator"), {}, {});
    const editor::ControlIndex url = form.add(QStringLiteral("url"), QStringLiteral("link"), {});
    // The start is a display position, the result a control index: from 0 over the separator at 1
    // to the url row at 2.
    QCOMPARE(editor::navigationTarget(form.rows, 0, NavigationDirection::Down), std::optional(url));
    // Two moves bring url from position 2 to 0, and the order to url, name, separator.
    QVERIFY(form.rows.move_property(url, editor::MoveDirection::Up));
    QVERIFY(form.rows.move_property(url, editor::MoveDirection::Up));
    // The same call as before the moves has another answer, since position 1 now holds name.
    QCOMPARE(editor::navigationTarget(form.rows, 0, NavigationDirection::Down), std::optional(name));
    QCOMPARE(editor::navigationTarget(form.rows, 0, NavigationDirection::None), std::optional(url));
    QCOMPARE(editor::navigationTarget(editor::PropertyRows(), 0, NavigationDirection::None), std::nullopt);
}

void PropertyNavigationTest::actingButton_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<ActingButton>("button");
    QTest::newRow("password") << "password" << ActingButton::Copy;
    QTest::newRow("name") << "name" << ActingButton::Copy;
    QTest::newRow("url") << "url" << ActingButton::Run;
    QTest::newRow("shell") << "shell" << ActingButton::Run;
    QTest::newRow("hidden-shell") << "hidden-shell" << ActingButton::Run;
    QTest::newRow("separator") << "separator" << ActingButton::None;
    // A type that is not known has no acting button, just like a separator.
    QTest::newRow("unknown") << "note" << ActingButton::None;
}

void PropertyNavigationTest::actingButton()
{
    QFETCH(QString, type);
    QFETCH(ActingButton, button);
    QCOMPARE(editor::actingButton(editor::propertyKind(type)), button);
}

void PropertyNavigationTest::highlightLook_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("dark");
    // The last three columns hold picture names; an empty text is the expected value where the row
    // has no such picture.
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("menu");
    // A password row has the menu chevron in view mode too, while name and url rows get it in edit
    // mode.
    QTest::newRow("password on") << "password" << true << false << false << "copy_highlighted" << ""
                                 << "chevron_down_blue";
    QTest::newRow("password off") << "password" << false << false << false << "copy" << "" << "chevron_down";
    // The dark flag changes the chevron of a plain row, but not its copy picture.
    QTest::newRow("password off, dark") << "password" << false << false << true << "copy" << ""
                                        << "chevron_down_darkmode";
    QTest::newRow("name on, view mode") << "name" << true << false << false << "copy_highlighted" << "" << "";
    QTest::newRow("name on, edit mode") << "name" << true << true << false << "copy_highlighted" << ""
                                        << "chevron_down_blue";
    QTest::newRow("url on") << "url" << true << false << false << "copy_highlighted" << "link_highlighted" << "";
    QTest::newRow("url off, edit, dark") << "url" << false << true << true << "copy" << "link"
                                         << "chevron_down_darkmode";
    // The highlight goes before the dark flag: the chevron is the same blue one as in the light
    // appearance.
    QTest::newRow("url on, edit, dark") << "url" << true << true << true << "copy_highlighted" << "link_highlighted"
                                        << "chevron_down_blue";
    QTest::newRow("shell on") << "shell" << true << false << false << "copy_highlighted" << "play_highlighted" << "";
    QTest::newRow("hidden-shell off") << "hidden-shell" << false << false << false << "copy" << "play" << "";
    QTest::newRow("separator on") << "separator" << true << false << false << "copy_highlighted" << "" << "";
}

void PropertyNavigationTest::highlightLook()
{
    QFETCH(QString, type);
    QFETCH(bool, on);
    QFETCH(bool, editMode);
    QFETCH(bool, dark);
    QFETCH(QString, copy);
    QFETCH(QString, run);
    QFETCH(QString, menu);
    const editor::HighlightLook look = editor::highlightLook(type, on, editMode, dark);
    // The dark appearance's blue is lighter: the light one reads at 2:1 on a dark field.
    const QColor blue = dark ? QColor(0x8A, 0xB4, 0xF8) : QColor(0x24, 0x65, 0xD9);
    // A plain row yields an empty optional, not a default colour, so the dark flag matters to the
    // text colour just while the row is highlighted.
    QCOMPARE(look.textColour, on ? std::optional<QColor>(blue) : std::nullopt);
    QCOMPARE(look.copyPicture, copy);
    QCOMPARE(look.runPicture, run);
    QCOMPARE(look.menuPicture, menu);
}

// Two rows can be highlighted at once (one clicked, one under the pointer): the current one is
// the first in display order.
void PropertyNavigationTest::currentPropertyIsTheFirstHighlighted()
{
    test::FormRows form;
    form.add(QStringLiteral("name"), {}, {});
    const editor::ControlIndex second = form.add(QStringLiteral("password"), {}, {});
    const editor::ControlIndex third = form.add(QStringLiteral("url"), {}, {});
    // A set has no order of its own, so the answer has to come from the row order passed in beside
    // the function.
    QSet<editor::ControlIndex> highlighted{third, second};
    // Captures by reference, so the later clear() is seen without building the function again.
    const auto isHighlighted = [&](editor::ControlIndex index) { return highlighted.contains(index); };
    QCOMPARE(editor::currentPropertyIndex(form.rows.order(), isHighlighted), second);
    // The order becomes name, url, password. The same two rows are highlighted, but the url row is
    // now the first of them.
    QVERIFY(form.rows.move_property(third, editor::MoveDirection::Up));
    QCOMPARE(editor::currentPropertyIndex(form.rows.order(), isHighlighted), third);
    highlighted.clear();
    // Control indexes start at 1, which leaves -1 free to mean no row.
    QCOMPARE(editor::currentPropertyIndex(form.rows.order(), isHighlighted), editor::ControlIndex(-1));
}

void PropertyNavigationTest::buttonKeys_data()
{
    QTest::addColumn<PropertyButton>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<ButtonKeyAction>("action");
    QTest::addColumn<bool>("consumed");

    // Key and modifiers pass through the table as plain int; buttonKeys turns the modifiers back
    // into flags.
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // The outcomes of one key on the copy and the run button stand side by side; the loop below
    // splits them into two table rows.
    struct Row {
        const char *name;
        int key;
        int modifiers;
        ButtonKeyAction copyAction;
        bool copyConsumed;
        ButtonKeyAction runAction;
        bool runConsumed;
    };
    // Left, Shift-Tab and Backtab go to the record list from the copy button; on the run button
    // they give no action and are still consumed, so None does not imply that a key is passed on.
    // Return and Enter differ too: the copy button remembers before it copies and leaves the key
    // unconsumed, while the run button runs, then remembers, and consumes it. Shift changes
    // nothing for Down but reverses Tab, which otherwise goes to the search field.
    const Row rows[] = {
        {"Down", Qt::Key_Down, none, ButtonKeyAction::NavigateDown, false, ButtonKeyAction::NavigateDown, false},
        {"Up", Qt::Key_Up, none, ButtonKeyAction::NavigateUp, false, ButtonKeyAction::NavigateUp, false},
        {"Shift-Down", Qt::Key_Down, shift, ButtonKeyAction::NavigateDown, false, ButtonKeyAction::NavigateDown, false},
        {"Left", Qt::Key_Left, none, ButtonKeyAction::FocusRecordList, true, ButtonKeyAction::None, true},
        {"Shift-Tab", Qt::Key_Tab, shift, ButtonKeyAction::FocusRecordList, true, ButtonKeyAction::None, true},
        {"Backtab", Qt::Key_Backtab, shift, ButtonKeyAction::FocusRecordList, true, ButtonKeyAction::None, true},
        {"Return", Qt::Key_Return, none, ButtonKeyAction::RememberThenCopy, false, ButtonKeyAction::RunThenRemember, true},
        {"Enter", Qt::Key_Enter, none, ButtonKeyAction::RememberThenCopy, false, ButtonKeyAction::RunThenRemember, true},
        {"Right", Qt::Key_Right, none, ButtonKeyAction::FocusSearchField, true, ButtonKeyAction::FocusSearchField, true},
        {"Tab", Qt::Key_Tab, none, ButtonKeyAction::FocusSearchField, true, ButtonKeyAction::FocusSearchField, true},
        {"Space", Qt::Key_Space, none, ButtonKeyAction::FocusFirstListRow, false, ButtonKeyAction::FocusFirstListRow, false},
        {"A", Qt::Key_A, none, ButtonKeyAction::None, false, ButtonKeyAction::None, false},
        {"Escape", Qt::Key_Escape, none, ButtonKeyAction::None, false, ButtonKeyAction::None, false},
    };
    for (const Row &row : rows) {
        // addRow formats the name like printf, so a failure tells both the button and the key; 13
        // keys give 26 table rows.
        QTest::addRow("copy button, %s", row.name)
            << PropertyButton::Copy << row.key << row.modifiers << row.copyAction << row.copyConsumed;
        QTest::addRow("run button, %s", row.name)
            << PropertyButton::Run << row.key << row.modifiers << row.runAction << row.runConsumed;
    }
}

void PropertyNavigationTest::buttonKeys()
{
    QFETCH(PropertyButton, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(ButtonKeyAction, action);
    QFETCH(bool, consumed);
    const editor::KeyPress press = editor::keyPress(key, Qt::KeyboardModifiers(modifiers));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(editor::buttonKeyResult(button, press), (ButtonKeyResult{action, consumed}));
}

void PropertyNavigationTest::labelInputTab()
{
    // Tab moves from the label to the value in both directions, with Shift as Key_Backtab; Return
    // and Down do not.
    QVERIFY(editor::labelInputKeyFocusesValue(editor::keyPress(Qt::Key_Tab, Qt::NoModifier)));
    QVERIFY(editor::labelInputKeyFocusesValue(editor::keyPress(Qt::Key_Backtab, Qt::ShiftModifier)));
    QVERIFY(!editor::labelInputKeyFocusesValue(editor::keyPress(Qt::Key_Return, Qt::NoModifier)));
    QVERIFY(!editor::labelInputKeyFocusesValue(editor::keyPress(Qt::Key_Down, Qt::NoModifier)));
}

void PropertyNavigationTest::hover()
{
    // A clicked row is released by the entry into another row's copy button; with none (-1)
    // nothing is released.
    QVERIFY(editor::copyEnterReleasesClickedRow(0, 3));
    // The clicked row comes first, the entered one second. Both 0 and 2 give way to 3: it matters
    // that the rows differ, not that they are neighbours.
    QVERIFY(editor::copyEnterReleasesClickedRow(2, 3));
    QVERIFY(!editor::copyEnterReleasesClickedRow(3, 3));
    QVERIFY(!editor::copyEnterReleasesClickedRow(-1, 3));
    // Leaving the clicked row's copy button keeps it highlighted; any other row turns plain.
    QVERIFY(!editor::copyExitMakesRowPlain(3, 3));
    // With no clicked row (-1) the row being left has nothing to keep it highlighted.
    QVERIFY(editor::copyExitMakesRowPlain(-1, 3));
    QVERIFY(editor::copyExitMakesRowPlain(2, 3));
}

OSTRELLE_REGISTER_TEST(PropertyNavigationTest)
#include "tst_property_navigation.moc"
