// The property rows' menu on the real main window and records of the store-basic fixture: the
// items read from the form, each choice's effect on the rows and Save, the pop-up itself, the
// hover highlight, show and hide, and the password generator filling a row.
#include "app/pictures.h"
#include "app/preferences.h"
#include "editor/property_navigation.h"
#include "find_control.h"
#include "generator/password_generator_window.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace ostrelle;
using test::rowTexts;
using test::control;

namespace {

// The three rows of record 1 as rowTexts() gives them, "label|value|type". The password holds a
// euro sign, quotation marks and a backslash, so a comparison also shows that such characters come
// through a row unharmed.
const QString kLogin = QStringLiteral("login name|alice|name");
const QString kPassword = QStringLiteral(R"(password|s3cr€t "quoted" \ back|password)");
const QString kLink = QStringLiteral("link|https://bank.example/login|url");

// A row in the highlight's look: blue texts and the blue menu picture.
bool inHighlightLook(const PasswordsWindow &window, qint64 index)
{
    // All four parts must be blue, so the negated form is already true when a single part is
    // plain. Tests that need more after a leave compare the pictures one by one. cacheKey() tells
    // whether two pictures share the same data, not whether they look alike.
    return window.PropertyLabel[index]->textColour() == editor::kHighlightColour
        && window.PropertyLabelInput[index]->palette().color(QPalette::Text) == editor::kHighlightColour
        && window.PropertyValueInput[index]->palette().color(QPalette::Text) == editor::kHighlightColour
        && window.PropertyDropdownButton[index]->backdrop().cacheKey() == pictures::chevron_down_blue().cacheKey();
}

// Opens the main window on a copy of the fixture and brings one record into the wanted mode, so
// that a test can start with the menu. The window comes from env.openWindow() and is not deleted
// here.
class MenuWindow {
public:
    // Record `id` in view mode, or in edit mode with `edit`.
    explicit MenuWindow(qint64 id, bool edit = false, bool advancedOptions = false)
    {
        // If the copy fails, the window stays null, which itemsFollowTheForm() checks before it
        // uses it.
        if (!env.copyStoreBasic())
            return;
        window = env.openWindow();
        test::MainWindowEnvironment::showSettled(window);
        // Set on the window's own preferences before the record loads, so that the load and every
        // later menu see the same value.
        window->PreferencesInstance->AdvancedOptions = advancedOptions;
        window->load_record(id);
        if (edit)
            window->EditButton->click();
    }

    test::MainWindowEnvironment env;
    PasswordsWindow *window = nullptr;
};

} // namespace

// Tests the menu at three levels: property_menu_items() for what a row offers,
// property_menu_choice() for what a choice does without any pop-up, and a real click that goes
// through both. Rows are named by index, not by place. In a fresh window the first record's rows
// get 1, 2, 3, so index 2 of record 1 is its password row, and it keeps that index when it moves.
class PropertyRowMenuTest : public QObject {
    Q_OBJECT

private slots:
    // The state comes from the window: the mode from Cancel, the place from the display order,
    // the next row's type, and the preferences' advanced options.
    void itemsFollowTheForm_data()
    {
        // The data rows cast each number with qint64(...), because QtTest checks the type of every
        // value against its column and a plain int would stop the run.
        QTest::addColumn<qint64>("record");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QStringList>("items");

        // In view mode the list ends with its separator "-". The comparison is exact, so
        // separators at an end or next to each other count too.
        QTest::newRow("view mode, password row") << qint64(1) << false << false << qint64(2) << QStringList{"show", "-"};
        // Only the top row gets the "above" items, and it has no "move up" as nothing is over it.
        // "add separator" is there because neither this row nor the next one is a separator.
        QTest::newRow("top name row above a password row")
            << qint64(1) << true << false << qint64(1)
            << QStringList{"add property above", "add property below", "add password above", "add password below",
                           "add url above", "add url below", "-", "move down", "-", "add separator", "-", "remove"};
        // The advanced options add the two shell command items, and the password type adds the
        // group with "generate password", "show" and "hide" at the top.
        QTest::newRow("middle password row, advanced options")
            << qint64(1) << true << true << qint64(2)
            << QStringList{"generate password", "show", "-", "hide", "-", "add property below", "add password below",
                           "add url below", "-", "add shell command below", "add hidden shell command below", "-",
                           "move up", "move down", "-", "add separator", "-", "remove"};
        // Row 2 of record 5 is itself a separator, so "add separator" is missing although the row
        // below is an ordinary one. The two "-" in a row are expected as they stand.
        QTest::newRow("separator between two rows")
            << qint64(5) << true << false << qint64(2)
            << QStringList{"add property below", "add password below", "add url below", "-", "-", "move up",
                           "move down", "-", "remove"};
        // Same place as the top name row above, but the next row is a separator, so a second one
        // directly before it is not offered.
        QTest::newRow("top row above a separator")
            << qint64(5) << true << false << qint64(1)
            << QStringList{"add property above", "add property below", "add password above", "add password below",
                           "add url above", "add url below", "-", "move down", "-", "remove"};
    }
    void itemsFollowTheForm()
    {
        QFETCH(qint64, record);
        QFETCH(bool, edit);
        QFETCH(bool, advanced);
        QFETCH(qint64, index);
        QFETCH(QStringList, items);
        MenuWindow form(record, edit, advanced);
        QVERIFY(form.window);
        QCOMPARE(form.window->property_menu_items(index), items);
    }

    void choiceChangesTheRows_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("saveEnabled");

        // "||url" is a row with empty label and empty value. The new row goes directly after the
        // chosen one, here to the end.
        QTest::newRow("add url below the last row")
            << qint64(3) << "add url below" << QStringList{kLogin, kPassword, kLink, "||url"} << true;
        // What the menu calls a "property" is a row of type "name".
        QTest::newRow("add property above the top row")
            << qint64(1) << "add property above" << QStringList{"||name", kLogin, kPassword, kLink} << true;
        QTest::newRow("add hidden shell command below")
            << qint64(1) << "add hidden shell command below"
            << QStringList{kLogin, "||hidden-shell", kPassword, kLink} << true;
        QTest::newRow("add separator")
            << qint64(1) << "add separator" << QStringList{kLogin, "||separator", kPassword, kLink} << true;
        QTest::newRow("move up") << qint64(2) << "move up" << QStringList{kPassword, kLogin, kLink} << true;
        QTest::newRow("move down") << qint64(1) << "move down" << QStringList{kPassword, kLogin, kLink} << true;
        QTest::newRow("remove") << qint64(2) << "remove" << QStringList{kLogin, kLink} << true;
        // An empty item stands for a menu closed without a choice: rows and Save must stay as they
        // were.
        QTest::newRow("dismissed") << qint64(2) << "" << QStringList{kLogin, kPassword, kLink} << false;
    }
    void choiceChangesTheRows()
    {
        QFETCH(qint64, index);
        QFETCH(QString, item);
        QFETCH(QStringList, rows);
        QFETCH(bool, saveEnabled);
        // Advanced options are on for all the cases, since one of them adds a hidden shell
        // command.
        MenuWindow form(1, true, true);
        PasswordsWindow &w = *form.window;
        // A copy of the order before the choice. An index that is missing from it afterwards
        // belongs to the row that the choice added.
        const QList<qint64> before = w.PropertiesOrder;

        w.property_menu_choice(index, item);

        QCOMPARE(rowTexts(w), rows);
        QCOMPARE(w.SaveButton->isEnabled(), saveEnabled);
        // A new row is laid out in its place and takes the focus in its label input (a separator
        // has none shown).
        for (qsizetype position = 0; position < w.PropertiesOrder.size(); ++position) {
            const qint64 row = w.PropertiesOrder[position];
            // Rows lie 30 px apart, measured from the first one: the row at position 2 must be 60
            // px below it. Going by position rather than index also catches a moved row that was
            // not laid out again.
            QCOMPARE(w.PropertyValueInput[row]->y(), w.PropertyValueInput[w.PropertiesOrder[0]]->y() + 30 * position);
            // focusWidget() names the child that would have the focus even if the window is not
            // active, so this needs no active window, as hasFocus() would.
            if (!before.contains(row) && w.PropertyTypes.value(row) != "separator")
                QCOMPARE(w.focusWidget(), w.PropertyLabelInput[row]);
        }
        // The removed row's input can still be reached by its index, so it must be hidden and
        // emptied; otherwise the password would stay in the window.
        if (item == "remove")
            QVERIFY(w.PropertyValueInput[index]->isHidden() && w.PropertyValueInput[index]->wholeText().isEmpty());
    }

    // The pop-up itself: pressing the button shows the row's items at once, and the chosen one is
    // carried out; the moved rows then offer the items of their new places.
    void popUpOffersAndCarriesOut()
    {
        MenuWindow form(1, true);
        PasswordsWindow &w = *form.window;
        QStringList shown;
        // The click below may return only after the menu has closed, if the menu runs its own
        // event loop. A timer also fires inside such a loop, so it can read the menu and choose
        // from it.
        QTimer picker;
        picker.setInterval(10);
        QObject::connect(&picker, &QTimer::timeout, [&] {
            // Until a menu is open there is nothing to pick, and the next tick, 10 ms later, tries
            // again.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the key is sent, so that no further tick can add the items to the
            // list a second time.
            picker.stop();
            for (QAction *action : menu->actions())
                shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // Return carries out the active action, so "move down" is made active first. The texts
            // were read before, while the menu was still open.
            for (QAction *action : menu->actions()) {
                if (action->text() == "move down")
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        picker.start();
        // The pointer rests outside the button once the menu has closed: the hover has ended.
        QCursor::setPos(w.canvas()->mapToGlobal(QPoint(0, 0)));
        // The handler is called directly in place of a pointer movement, so the row is already
        // highlighted when the button is pressed.
        w.PropertyDropdownButton_MouseEnter(w.PropertyDropdownButton[1]);
        QVERIFY(inHighlightLook(w, 1));
        QTest::mouseClick(w.PropertyDropdownButton[1], Qt::LeftButton);
        // Waits for the picker, which covers both a click that returned at once and one that
        // lasted as long as the menu.
        QTRY_VERIFY(!shown.isEmpty());

        QCOMPARE(shown, (QStringList{"add property above", "add property below", "add password above",
                                     "add password below", "add url above", "add url below", "-", "move down", "-",
                                     "add separator", "-", "remove"}));
        QCOMPARE(rowTexts(w), (QStringList{kPassword, kLogin, kLink}));
        QVERIFY(w.SaveButton->isEnabled());
        QVERIFY(!inHighlightLook(w, 1));
        // Row 1 moved below row 2, so "add property above" passes from index 1 to index 2, and
        // index 1 can now move up.
        QVERIFY(w.property_menu_items(2).contains("add property above"));
        QVERIFY(!w.property_menu_items(1).contains("add property above"));
        QVERIFY(w.property_menu_items(1).contains("move up"));
    }

    // Enter highlights a password row, or any row in edit mode; leaving makes it plain again.
    void hoverHighlightsTheRow()
    {
        MenuWindow form(1);
        PasswordsWindow &w = *form.window;
        // Row 1 is a name row, whose menu has nothing to offer in view mode, so entering its
        // button must change nothing.
        w.PropertyDropdownButton_MouseEnter(w.PropertyDropdownButton[1]);
        QVERIFY(!inHighlightLook(w, 1));
        // The plain colour is taken from the application's palette for this label, so the check
        // holds under any desktop colours.
        QCOMPARE(w.PropertyLabel[1]->textColour(), QApplication::palette(w.PropertyLabel[1]).color(QPalette::WindowText));
        w.PropertyDropdownButton_MouseEnter(w.PropertyDropdownButton[2]);
        QVERIFY(inHighlightLook(w, 2));
        // The copy button turns blue with the row too, but inHighlightLook() does not cover it.
        QCOMPARE(w.PropertyCopyButton[2]->backdrop().cacheKey(), pictures::copy_highlighted().cacheKey());
        w.PropertyDropdownButton_MouseExit(w.PropertyDropdownButton[2]);
        QVERIFY(!inHighlightLook(w, 2));
        // The menu and copy pictures are compared by themselves, because one plain text alone
        // would satisfy the negated check.
        QCOMPARE(w.PropertyDropdownButton[2]->backdrop().cacheKey(), pictures::chevron_down().cacheKey());
        QCOMPARE(w.PropertyCopyButton[2]->backdrop().cacheKey(), pictures::copy().cacheKey());

        w.EditButton->click();
        w.PropertyDropdownButton_MouseEnter(w.PropertyDropdownButton[3]);
        QVERIFY(inHighlightLook(w, 3));
        // The link row also has a run button, whose picture has to follow the hover in both
        // directions.
        QCOMPARE(w.PropertyRunButton[3]->backdrop().cacheKey(), pictures::link_highlighted().cacheKey());
        w.PropertyDropdownButton_MouseExit(w.PropertyDropdownButton[3]);
        QVERIFY(!inHighlightLook(w, 3));
        QCOMPARE(w.PropertyRunButton[3]->backdrop().cacheKey(), pictures::link().cacheKey());
    }

    // "show" unmasks; in view mode the row is remembered for the re-mask, in edit mode not.
    void showAndHide()
    {
        MenuWindow form(1);
        PasswordsWindow &w = *form.window;
        w.property_menu_choice(2, "show");
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Normal);
        QCOMPARE(w.method_integer_param, qint64(2));
        // hide_pw() takes no argument: the row to mask again is the one that "show" left in
        // method_integer_param.
        w.hide_pw();
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Password);

        w.EditButton->click();
        // Cleared first, as the 2 from the view-mode part could not be told from a new write. A 0
        // afterwards proves that "show" in edit mode left it alone.
        w.method_integer_param = 0;
        w.property_menu_choice(2, "show");
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Normal);
        QCOMPARE(w.method_integer_param, qint64(0));
        w.property_menu_choice(2, "hide");
        QCOMPARE(w.PropertyValueInput[2]->textEcho(), QLineEdit::Password);
        // Showing and hiding a password changes nothing that is stored, so Save stays off.
        QVERIFY(!w.SaveButton->isEnabled());
    }

    // Set fills the row and enables Save; the row stays highlighted and every other highlight
    // stays as it is until the sheet has closed.
    void generatorSetsThePassword()
    {
        MenuWindow form(1, true);
        PasswordsWindow &w = *form.window;
        w.property_menu_choice(2, "generate password");
        // A QPointer turns null when its object is deleted, which is how the end of the sheet is
        // noticed further down.
        QPointer<PasswordGeneratorWindow> sheet = w.findChild<PasswordGeneratorWindow *>();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->propertyIndex, qint64(2));
        // The cast gives both sides the same type for QCOMPARE and converts the window's address
        // to that of its GeneratorHost base.
        QCOMPARE(sheet->PasswordWindowInstance, static_cast<GeneratorHost *>(&w));
        QVERIFY(inHighlightLook(w, 2));
        QVERIFY(w.highlight_property_lock);

        // Each call expects one message, and the test fails if it does not come. So the refused
        // enter and the refused exit are both proved, and each needs its own line.
        QTest::ignoreMessage(QtDebugMsg, "Properties highlighting locked");
        w.PropertyDropdownButton_MouseEnter(w.PropertyDropdownButton[1]);
        QTest::ignoreMessage(QtDebugMsg, "Properties highlighting locked");
        w.PropertyDropdownButton_MouseExit(w.PropertyDropdownButton[2]);
        QVERIFY(!inHighlightLook(w, 1));
        QVERIFY(inHighlightLook(w, 2));

        // Read before Set is pressed, because the sheet and its input are gone once it has closed.
        const QString generated = control<QLineEdit>(sheet, "PasswordInput")->text();
        QVERIFY(!generated.isEmpty());
        // Set itself also attempts one highlight change while the lock holds, and that attempt is
        // refused with the same message.
        QTest::ignoreMessage(QtDebugMsg, "Properties highlighting locked");
        control<QPushButton>(sheet, "SetPasswordButton")->click();
        QCOMPARE(w.PropertyValueInput[2]->wholeText(), generated);
        QVERIFY(w.SaveButton->isEnabled());
        QVERIFY(!w.HintLabelIndexes().isEmpty());
        QVERIFY(inHighlightLook(w, 2));
        QVERIFY(w.highlight_property_lock);

        // The sheet goes away only when events are handled, so the lock still holds right after
        // the click and is released by the time the pointer is null.
        QTRY_VERIFY(!sheet);
        QVERIFY(!w.highlight_property_lock);
        QVERIFY(inHighlightLook(w, 2));
        // Closing releases the lock but does not repaint the row. It takes the next leave to make
        // it plain.
        w.PropertyDropdownButton_MouseExit(w.PropertyDropdownButton[2]);
        QVERIFY(!inHighlightLook(w, 2));
    }

    // Escape must release the lock just as Set does, or hovering would stay refused, and it must
    // leave rows and Save untouched.
    void generatorCancelLeavesTheRow()
    {
        MenuWindow form(1, true);
        PasswordsWindow &w = *form.window;
        w.property_menu_choice(2, "generate password");
        QPointer<PasswordGeneratorWindow> sheet = w.findChild<PasswordGeneratorWindow *>();
        QVERIFY(sheet);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
        QVERIFY(!w.highlight_property_lock);
        QCOMPARE(rowTexts(w), (QStringList{kLogin, kPassword, kLink}));
        QVERIFY(!w.SaveButton->isEnabled());
    }
};

// Stands where a single test program would have QTEST_MAIN. The .moc include after it is needed
// because a Q_OBJECT class is defined in a .cpp file.
OSTRELLE_REGISTER_TEST(PropertyRowMenuTest)
#include "tst_property_row_menu.moc"
