// The keys on the property rows of the real main window: the copy and run buttons' keys, sent
// as real key events so that Tab and Shift+Tab reach the buttons before the focus chain, and Tab
// from a label input to its value input. Record 1 of store-basic: "login name", "password" and
// "link" at display positions 0, 1 and 2.
#include "mainwindow/form/record_form.h"
#include "fake_clipboard.h"
#include "fake_desktop_services.h"
#include "fake_process_services.h"
#include "browser/search_passwords_box.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QPushButton>

using namespace ostrelle;

namespace {

// The test table stores these values as int, so they need no metatype of their own. That is why
// the rows below wrap them in int(...).
enum Target { CopyButton, RunButton, RecordList, SearchField };

// Turns a table entry into the widget it stands for. The position counts rows as displayed, while
// the button containers are keyed by property index, so PropertiesOrder translates: in record 1,
// position 2 gives index 3. RecordList and SearchField ignore the position, and their rows pass
// -1.
QWidget *targetWidget(PasswordsWindow &w, int target, qint64 position)
{
    // A position past the end also yields -1, so the two button cases need a position that exists
    // in the loaded record.
    const qint64 index = position >= 0 ? w.PropertiesOrder.value(position, -1) : -1;
    switch (target) {
    case CopyButton: return w.PropertyCopyButton[index];
    case RunButton: return w.PropertyRunButton[index];
    case RecordList: return w.SearchPasswordsBox;
    default: return w.SearchInput;
    }
}

// Reads the highlight from the label colour actually set, not from the window's bookkeeping. The
// result is in display order and holds positions, so it can be compared directly with the table's
// "highlighted" column.
QList<qint64> highlightedPositions(const PasswordsWindow &w)
{
    QList<qint64> positions;
    for (qsizetype p = 0; p < w.PropertiesOrder.size(); ++p) {
        if (w.PropertyLabel[w.PropertiesOrder[p]]->palette().color(QPalette::WindowText) == editor::kHighlightColour)
            positions << p;
    }
    return positions;
}

} // namespace

// Qt Test runs the private slots and feeds each test from the slot of the same name ending in
// _data, where there is one. Every test opens its own environment, so no focus, highlight or
// remembered row carries over.
class PropertyRowKeysTest : public QObject {
    Q_OBJECT

private slots:
    // The column types must match the QFETCH types in buttonKeys exactly. "remembered" is the
    // display position as JSON text, and an empty string there, as in "copied" and "opened", means
    // that nothing may have happened.
    void buttonKeys_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("focus");
        QTest::addColumn<qint64>("focusPosition");
        QTest::addColumn<qint64>("highlighted");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("remembered");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const QString no;
        QTest::newRow("copy Down: next row") << int(CopyButton) << qint64(0) << int(Qt::Key_Down) << none
                                             << int(CopyButton) << qint64(1) << qint64(1) << no << no << no;
        // Position 0 minus one wraps to position 2. The link row has a run button, and that takes
        // the focus rather than its copy button.
        QTest::newRow("copy Up wraps to the link's run button")
            << int(CopyButton) << qint64(0) << int(Qt::Key_Up) << none << int(RunButton) << qint64(2) << qint64(2) << no
            << no << no;
        QTest::newRow("run Down wraps to the top") << int(RunButton) << qint64(2) << int(Qt::Key_Down) << none
                                                   << int(CopyButton) << qint64(0) << qint64(0) << no << no << no;
        // The focus leaves the row, but its highlight stays, so "highlighted" is still 1 while
        // there is no focus position.
        QTest::newRow("copy Left: list") << int(CopyButton) << qint64(1) << int(Qt::Key_Left) << none
                                         << int(RecordList) << qint64(-1) << qint64(1) << no << no << no;
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
        QTest::newRow("copy Shift+Tab: list") << int(CopyButton) << qint64(1) << int(Qt::Key_Backtab) << shift
                                              << int(RecordList) << qint64(-1) << qint64(1) << no << no << no;
        QTest::newRow("run Left: stays") << int(RunButton) << qint64(2) << int(Qt::Key_Left) << none
                                         << int(RunButton) << qint64(2) << qint64(2) << no << no << no;
        QTest::newRow("run Shift+Tab: stays") << int(RunButton) << qint64(2) << int(Qt::Key_Backtab) << shift
                                              << int(RunButton) << qint64(2) << qint64(2) << no << no << no;
        QTest::newRow("copy Tab: search field") << int(CopyButton) << qint64(0) << int(Qt::Key_Tab) << none
                                                << int(SearchField) << qint64(-1) << qint64(0) << no << no << no;
        QTest::newRow("run Right: search field") << int(RunButton) << qint64(2) << int(Qt::Key_Right) << none
                                                 << int(SearchField) << qint64(-1) << qint64(2) << no << no << no;
        QTest::newRow("copy Return: copied and remembered")
            << int(CopyButton) << qint64(1) << int(Qt::Key_Return) << none << int(CopyButton) << qint64(1) << qint64(1)
            << QStringLiteral(R"(s3cr€t "quoted" \ back)") << no << QStringLiteral("1");
        // The Enter key remembers the link's position, unlike a mouse click on the same copy
        // button, which only copies.
        QTest::newRow("copy Enter on the link: remembered too")
            << int(CopyButton) << qint64(2) << int(Qt::Key_Enter) << none << int(CopyButton) << qint64(2) << qint64(2)
            << QStringLiteral("https://bank.example/login") << no << QStringLiteral("2");
        QTest::newRow("run Return: opened and remembered")
            << int(RunButton) << qint64(2) << int(Qt::Key_Return) << none << int(RunButton) << qint64(2) << qint64(2)
            << no << QStringLiteral("https://bank.example/login") << QStringLiteral("2");
    }

    void buttonKeys()
    {
        QFETCH(int, button);
        QFETCH(qint64, position);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, focus);
        QFETCH(qint64, focusPosition);
        QFETCH(qint64, highlighted);
        QFETCH(QString, copied);
        QFETCH(QString, opened);
        QFETCH(QString, remembered);
        // Locals are destroyed in reverse order, so the fakes declared before env outlive it.
        test::FakeClipboard clipboard;
        test::FakeUrlOpener opener;
        test::FakeTerminal terminal;
        test::FakeShellRunner runner;
        test::FakeModifierKeys keys;
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.recordForm().actions().setServices({clipboard, opener, terminal, runner, keys});
        w.load_record(1);
        // Direction None makes the starting row current without moving a step, so a later change
        // of row comes from the key alone.
        w.recordForm().highlight().key_navigation_properties(position, editor::NavigationDirection::None);
        QWidget *pressed = targetWidget(w, button, position);
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The window's own focusWidget() names its focus child even when the window is not the
        // active one.
        QCOMPARE(w.focusWidget(), targetWidget(w, focus, focusPosition));
        // Comparing the whole list also catches a previous row that kept its highlight.
        QCOMPARE(highlightedPositions(w), QList<qint64>{highlighted});
        QCOMPARE(clipboard.secrets, copied.isEmpty() ? QStringList{} : QStringList{copied});
        QCOMPARE(opener.addresses, opened.isEmpty() ? QStringList{} : QStringList{opened});
        // The entry is keyed by record ID as text. With {"1":2} the dump gives "2", and a missing
        // entry gives an empty string.
        QCOMPARE(w.LastUsedPropertyPosition.contains("1") ? fromStd(w.LastUsedPropertyPosition.at("1").dump())
                                                          : QString(),
                 remembered);
    }

    // Space on either button goes to the list's first row without loading it.
    void spaceSelectsTheFirstListRow()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(1);
        w.recordForm().highlight().key_navigation_properties(2, editor::NavigationDirection::None);
        // The key is pressed on the link's run button, at position 2, so the jump to row 0 cannot
        // be confused with a step between property rows.
        QTest::keyClick(w.PropertyRunButton[w.PropertiesOrder[2]], Qt::Key_Space);
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.SearchPasswordsBox));
        QCOMPARE(w.SearchPasswordsBox->selectedRow(), 0);
        QCOMPARE(w.CurrentRecordID, qint64(1));
    }

    // Both directions expect the same target: Shift+Tab from a label input goes to the value input
    // too, not backwards.
    void labelTabFocusesValue_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    }

    void labelTabFocusesValue()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(1);
        w.EditButton->click();
        QTest::qWait(50); // the title input's own late focus after Edit
        const qint64 index = w.PropertiesOrder[1];
        // Setting the focus before the wait would let the title input take it away again.
        w.PropertyLabelInput[index]->setFocus();
        QTest::keyClick(w.PropertyLabelInput[index], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // This is the property index, not display position 1. It is checked at once, whereas the
        // focus below may arrive only after further events are processed.
        QCOMPARE(w.CurrentPropertyIndex, index);
        QTRY_COMPARE(w.focusWidget(), static_cast<QWidget *>(w.PropertyValueInput[index]));
    }
};

// The moc include that follows is required because the Q_OBJECT class is defined in this source
// file instead of a header.
OSTRELLE_REGISTER_TEST(PropertyRowKeysTest)

#include "tst_property_row_keys.moc"
