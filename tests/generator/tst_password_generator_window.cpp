/*
 * Drives the password generator sheet through its real controls and checks the password shown, the
 * clipboard, the calls made to the host and the settings file. Every test gets a fresh data folder
 * and a fresh fake host. Most then open a sheet with openSheet, where an index of 1 or more means
 * that the sheet fills a row of the host. The sheet deletes itself some time after closing, so it
 * is held in a QPointer, and tests that need it gone either wait or deliver the deferred deletion
 * themselves. What a sheet saves is read back from the file.
 */
#include "store_test_support.h"
#include "temporary_data_folder.h"
#include "app/hint_bubble.h"
#include "app/main_menu_bar.h"
#include "app/window_frame.h"
#include "fake_clipboard.h"
#include "generator/generator_controls.h"
#include "generator_test_support.h"
#include "mainwindow/passwords_window.h" // check-layers: allowed, the row the generator fills
#include "store/credential.h"
#include "store/json.h"
#include "store/password.h"
#include "store/settings_envelope.h"
#include "test_registry.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace ostrelle;
using test::control;

namespace {

// The envelope is opened with the settings key and the content is returned as compact JSON, so
// tests compare the stored keys, their order and their values in one text.
QByteArray storedSettings()
{
    return compactJson(readSettingsEnvelope(Password::file(), settingsKey(), EnvelopeForm::Hex));
}

// The settings of the four class boxes, the dash box and the length entry.
struct Settings {
    // The defaults equal those of a first opening. The struct stays an aggregate, so a test can
    // name the few members it changes, in the order they are declared here.
    bool upper = true;
    bool lower = true;
    bool numbers = true;
    bool special = true;
    bool dash = true;
    QString length = QStringLiteral("8");
};

// The password's characters without its dashes, checked against the grouping of `length`.
QString withoutDashes(const QString &password, qint64 length, bool dash)
{
    // Expected group size: none up to 5 characters, 3 for 6, 4 for 7 and 8, and 5 from 9 on. A
    // password of 7 is thus split into 4 and 3.
    const qint64 group = !dash || length <= 5 ? 0 : length == 6 ? 3 : length <= 8 ? 4 : 5;
    // Splitting at every dash works as long as the characters of the password contain no dash
    // themselves.
    QStringList groups = password.split(QLatin1Char('-'));
    if (group == 0) {
        if (groups.size() != 1)
            return QStringLiteral("unexpected dash");
    } else {
        // All groups but the last must be full. For 12 characters that means 5, 5 and then 2.
        for (qsizetype i = 0; i + 1 < groups.size(); ++i) {
            if (groups.at(i).size() != group)
                return QStringLiteral("wrong group");
        }
        // An empty last group would mean a dash at the end of the password.
        if (groups.last().isEmpty() || groups.last().size() > group)
            return QStringLiteral("wrong last group");
    }
    // Callers compare the size of the result with the length. The error texts above are 15, 11 and
    // 16 characters long, and none of the lengths now checked through this function has one of
    // these sizes.
    return groups.join(QString());
}

} // namespace

// Lets whole Settings values be a column of a test table.
Q_DECLARE_METATYPE(Settings)

class PasswordGeneratorWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TemporaryDataFolder> m_folder;
    std::unique_ptr<test::FakeGeneratorHost> m_host;
    // Turns null by itself when the sheet is deleted, which is how the tests see that it is gone
    // and how cleanup avoids deleting it twice.
    QPointer<PasswordGeneratorWindow> m_sheet;

    // A sheet on the fake host, shown as the program shows it. Row mode for an index of 1 or
    // more; the host's lock is set first, as the row menu does.
    PasswordGeneratorWindow *openSheet(qint64 index)
    {
        m_host->show();
        if (index >= 1)
            m_host->setHighlightPropertyLock(true);
        // Taking the lock is recorded by the fake host as well. The list is emptied afterwards, so
        // that it holds what the sheet itself calls from here on.
        m_host->calls.clear();
        m_sheet = PasswordGeneratorWindow::openSheet(m_host.get(), index, m_host.get());
        return m_sheet;
    }

    // Sets the length last, after the boxes. The sheet makes new passwords as its settings change,
    // so the one shown at the end belongs to all six settings.
    void apply(const Settings &settings)
    {
        control<QCheckBox>(m_sheet, "UpperCharsCheckBox")->setChecked(settings.upper);
        control<QCheckBox>(m_sheet, "LowerCharsCheckBox")->setChecked(settings.lower);
        control<QCheckBox>(m_sheet, "NumbersCheckBox")->setChecked(settings.numbers);
        control<QCheckBox>(m_sheet, "SpecialCharsCheckBox")->setChecked(settings.special);
        control<QCheckBox>(m_sheet, "DashSeparationCheckBox")->setChecked(settings.dash);
        lengthInput()->setText(settings.length);
    }

    // The controls are looked up by name on each call, so a test may use these helpers as soon as
    // a sheet is open, but not after it has been deleted.
    QLineEdit *lengthInput() const { return control<QLineEdit>(m_sheet, "LengthInput"); }
    QLineEdit *passwordInput() const { return control<QLineEdit>(m_sheet, "PasswordInput"); }
    QString password() const { return passwordInput()->text(); }

private slots:
    // Qt Test runs this before every test and every table row. The folder has to exist before a
    // sheet is opened, because opening one can already write the settings file.
    void init()
    {
        m_folder = std::make_unique<test::TemporaryDataFolder>();
        QVERIFY(m_folder->isValid());
        m_host = std::make_unique<test::FakeGeneratorHost>();
    }

    void cleanup()
    {
        // The sheet goes first, since its destructor can still save settings into the folder. If
        // it has already deleted itself, the pointer is null and the delete does nothing.
        delete m_sheet.data();
        m_host.reset();
        m_folder.reset();
    }

    // --- Construction and modes -----------------------------------------------------------------

    void firstOpeningWritesAndShowsTheDefaults()
    {
        // The settings file must be missing at the start, or the defaults below could come from an
        // earlier save.
        QVERIFY(!QFile::exists(Password::file()));
        openSheet(-1);
        // The file made on the first opening has dash-each 5, while saving with the dash box
        // ticked later stores 4. Both values stand for dashes switched on.
        QCOMPARE(storedSettings(), QByteArray("{\"dash-each\":5,\"length\":8,\"lower-chars\":true,\"numbers\":true,"
                                              "\"special-chars\":true,\"upper-chars\":true,\"save-settings\":false}"));
        QCOMPARE(lengthInput()->text(), QStringLiteral("8"));
        for (const char *box : {"UpperCharsCheckBox", "LowerCharsCheckBox", "NumbersCheckBox", "SpecialCharsCheckBox",
                                "DashSeparationCheckBox"})
            QVERIFY2(control<QCheckBox>(m_sheet, box)->isChecked(), box);
        QVERIFY(!control<QCheckBox>(m_sheet, "SaveSettingsCheckBox")->isChecked());
        // Eight characters in groups of four make nine with the dash.
        QVERIFY(QRegularExpression(QStringLiteral("^[^-]{4}-[^-]{4}$")).match(password()).hasMatch());
        QVERIFY(Password::string_has_one(password(), Password::digitCharacters()));
        QVERIFY(Password::string_has_one(password(), Password::specialCharacters()));

        QCOMPARE(m_sheet->windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(m_sheet->windowModality(), Qt::WindowModal);
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(control<QWidget>(m_sheet, "GeneratorContent")->size(), QSize(281, 332));
        // Opening generates a password but must not show a hint for it.
        QVERIFY(m_sheet->HintLabelIndexes().isEmpty());
    }

    void menuModeAgainstRowMode_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("rowMode");
        QTest::newRow("menu, -1") << qint64(-1) << false;
        // Index 0 belongs to the menu mode: rows count from 1.
        QTest::newRow("menu, 0") << qint64(0) << false;
        QTest::newRow("row 1") << qint64(1) << true;
        QTest::newRow("row 7") << qint64(7) << true;
    }

    void menuModeAgainstRowMode()
    {
        QFETCH(qint64, index);
        QFETCH(bool, rowMode);
        openSheet(index);
        // The button exists in both modes, so the test checks that it is hidden and disabled
        // instead of looking for its absence.
        const auto *set = control<QPushButton>(m_sheet, "SetPasswordButton");
        QCOMPARE(set->isVisible(), rowMode);
        QCOMPARE(set->isEnabled(), rowMode);
        QCOMPARE(control<QPushButton>(m_sheet, "ClosePushButton")->text(),
                 rowMode ? QStringLiteral("Cancel") : QStringLiteral("Close"));
        QCOMPARE(m_sheet->SetPasswordTo, rowMode ? QStringLiteral("PasswordsWindow") : QString());
        // In menu mode the sheet drops the host it was given, which is why it cannot call it
        // later.
        QCOMPARE(m_sheet->PasswordWindowInstance, rowMode ? static_cast<GeneratorHost *>(m_host.get()) : nullptr);
        QCOMPARE(m_sheet->propertyIndex, index);
    }

    // The sheet settles with no control holding the keyboard focus; the Edit menu's Copy then
    // copies the whole password.
    void opensWithoutFocusAndCopiesFromTheMenu()
    {
        test::FakeClipboard clipboard;
        m_host->show();
        // Focus depends on an active window, so the host must be active before the sheet is opened
        // in front of it.
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        openSheet(-1);
        QVERIFY(QTest::qWaitForWindowActive(m_sheet));
        // Qt gives the focus to a control on activation and the sheet takes it away afterwards, so
        // the check is repeated until that has happened.
        QTRY_COMPARE(m_sheet->focusWidget(), nullptr);

        // Besides hiding the text from the log, this makes the test fail if the message does not
        // arrive.
        QTest::ignoreMessage(QtDebugMsg, "password copied");
        QVERIFY(MainMenuBar::instance().choose(m_sheet, QStringLiteral("EditCopy")));
        QCOMPARE(clipboard.secrets, QStringList{password()});
        QCOMPARE(m_sheet->hints().shownHints().size(), 1);
        // Copying moves the focus to the password field, even though nothing had it before.
        QCOMPARE(m_sheet->focusWidget(), passwordInput());
    }

    // The sheet has no menu bar of its own, as the desktop's dialogs have none; the Edit menu's
    // Copy key still reaches it, before the focused field's own copy, and the design size stays.
    void noMenuBarButTheMenuKeys_data()
    {
        QTest::addColumn<bool>("focusInPassword");
        QTest::newRow("no control has the focus") << false;
        QTest::newRow("the password field has it") << true;
    }

    void noMenuBarButTheMenuKeys()
    {
        QFETCH(bool, focusInPassword);
        test::FakeClipboard clipboard;
        m_host->show();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        openSheet(-1);
        QVERIFY(QTest::qWaitForWindowActive(m_sheet));
        QTRY_COMPARE(m_sheet->focusWidget(), nullptr);
        QVERIFY(m_sheet->findChildren<QMenuBar *>().isEmpty());
        QCOMPARE(MainMenuBar::menuBarOf(m_sheet), nullptr);
        QCOMPARE(m_sheet->size(), QSize(281, 332));

        QWidget *target = m_sheet;
        if (focusInPassword) {
            passwordInput()->setFocus();
            // Two characters are selected so that the two kinds of copy differ: the field's own
            // would take these two, the sheet's takes the whole password.
            passwordInput()->setSelection(0, 2);
            target = passwordInput();
        }
        // The sheet in front, as the user sees it.
        m_sheet->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_sheet.data());
        QTest::ignoreMessage(QtDebugMsg, "password copied");
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard.secrets, QStringList{password()});
        QCOMPARE(m_sheet->hints().shownHints().size(), 1);
        // Escape still closes the sheet.
        QTest::keyClick(m_sheet, Qt::Key_Escape);
        // After closing, the sheet may be hidden or already deleted. The null test has to come
        // first, because the second part reads through the pointer.
        QTRY_VERIFY(m_sheet.isNull() || !m_sheet->isVisible());
    }

    // The fixed places are made for the design's font: a larger desktop font leaves the sheet's
    // captions whole.
    void keepsTheDesignFontWhateverTheDesktopSets()
    {
        const QFont desktop = QApplication::font();
        QFont larger = desktop;
        larger.setPixelSize(20);
        // The font is set before the sheet is made, so that the sheet meets the larger font while
        // it is being built.
        QApplication::setFont(larger);
        // The guard puts the font back even when a failed check leaves the function early; the
        // other tests share the same application.
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        openSheet(-1);
        for (const char *name : {"Label1", "UpperCharsCheckBox", "DashSeparationCheckBox", "SetPasswordButton"}) {
            const QWidget *caption = control<QWidget>(m_sheet, name);
            QCOMPARE(caption->font().pixelSize(), kDesignFontPixels);
            // A caption fits if it wants at most 2 px more than the width it has.
            QVERIFY2(caption->sizeHint().width() <= caption->width() + 2, name);
        }
    }

    // A window manager may activate the sheet long after it was made; Qt then focuses the first
    // control, and the sheet takes the focus away again.
    void lateActivationLeavesNoFocus()
    {
        m_host->show();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        // The sheet is constructed directly, without openSheet, so that the test can put a pause
        // between making and opening it.
        m_sheet = new PasswordGeneratorWindow(m_host.get(), -1);
        // The pause lets timers and events from construction run out, so an attempt to clear the
        // focus made just once at that time would come too early.
        QTest::qWait(40);
        m_sheet->open();
        QVERIFY(QTest::qWaitForWindowActive(m_sheet));
        QTRY_COMPARE(m_sheet->focusWidget(), nullptr);
    }

    void openedFromTheMenuBar()
    {
        auto credential = std::make_unique<Credential>();
        credential->authenticated = true;
        PasswordsWindow main(std::move(credential));
        main.show();
        // The whole route is used here, from the entry of the menu bar to the real main window, in
        // place of the fake host.
        QVERIFY(MainMenuBar::instance().choose(&main, QStringLiteral("PasswordsPasswordgenerator")));
        m_sheet = main.findChild<PasswordGeneratorWindow *>();
        QVERIFY(m_sheet);
        QVERIFY(m_sheet->isVisible());
        QCOMPARE(m_sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(m_sheet->propertyIndex, -1);
        QVERIFY(!m_sheet->PasswordWindowInstance);
        m_sheet->close();
        // Closing merely schedules the deletion, and no event loop runs here to carry it out.
        // Delivering the event by hand deletes the sheet while its window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_sheet.isNull());
    }

    // --- Length entry and keys -------------------------------------------------------------------

    void lengthEntryAndArrows()
    {
        openSheet(-1);
        apply({.dash = false});
        auto *arrows = control<UpDownArrows>(m_sheet, "LengthUpDownArrows");

        // Letters read as length 0, so the password is empty, but the entry keeps the text.
        lengthInput()->setText(QStringLiteral("abc"));
        QCOMPARE(password(), QString());
        // From an entry that is no number the arrow goes to 8 and does not add its step.
        arrows->upButton()->click();
        QCOMPARE(lengthInput()->text(), QStringLiteral("8"));
        QCOMPARE(password().size(), 8);

        lengthInput()->setText(QStringLiteral("1"));
        QCOMPARE(password().size(), 1);
        arrows->downButton()->click();
        QCOMPARE(lengthInput()->text(), QStringLiteral("0"));
        QCOMPARE(password(), QString());
        arrows->downButton()->click();
        // The length may fall below 0; the password then stays empty.
        QCOMPARE(lengthInput()->text(), QStringLiteral("-1"));
        QCOMPARE(password(), QString());
    }

    // A huge length is generated at 4,096 characters; the entry keeps what was typed.
    void hugeLengthIsClamped()
    {
        openSheet(-1);
        apply({.dash = true, .length = QStringLiteral("99999999999999")});
        QCOMPARE(lengthInput()->text(), QStringLiteral("99999999999999"));
        // The dashes are taken out first, since the limit of 4,096 counts the characters of the
        // password without them.
        QCOMPARE(withoutDashes(password(), 4096, true).size(), 4096);
    }

    // The arrow keys change the length in both fields and at the sheet itself, once per press.
    void arrowKeysChangeTheLength()
    {
        openSheet(-1);
        apply({.dash = false, .length = QStringLiteral("10")});
        // A key that the field handled but did not consume would reach the sheet and count again,
        // giving 12 here.
        QTest::keyClick(passwordInput(), Qt::Key_Up);
        QCOMPARE(lengthInput()->text(), QStringLiteral("11"));
        QCOMPARE(password().size(), 11);
        QTest::keyClick(lengthInput(), Qt::Key_Down);
        QTest::keyClick(lengthInput(), Qt::Key_Down);
        QCOMPARE(lengthInput()->text(), QStringLiteral("9"));
        // Sent to the sheet itself, the key works without any field having the focus.
        QTest::keyClick(m_sheet.data(), Qt::Key_Up);
        QCOMPARE(lengthInput()->text(), QStringLiteral("10"));
    }

    // Return makes a new password in both fields; the length field consumes it, the password
    // field lets it go on to the default button, Set Password.
    void returnInTheTwoFields()
    {
        // A row index is needed: in menu mode Set Password is disabled and Return would have no
        // row to fill.
        openSheet(3);
        passwordInput()->setText(QStringLiteral("by hand"));
        QTest::keyClick(lengthInput(), Qt::Key_Return);
        QVERIFY(password() != QStringLiteral("by hand"));
        // The row is unchanged, which shows that Return did not travel on to the default button.
        QCOMPARE(m_host->rowValue, m_host->loadedValue);

        passwordInput()->setText(QStringLiteral("by hand"));
        QTest::keyClick(passwordInput(), Qt::Key_Return);
        QVERIFY(password() != QStringLiteral("by hand"));
        // The row holds the new password and not "by hand", so the generation has to happen before
        // Set Password reads the field.
        QCOMPARE(m_host->rowValue, password());
    }

    // A password longer than the field shows from its first character, after each generation.
    void longPasswordShowsFromItsStart_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("dash");
        QTest::newRow("24") << QStringLiteral("24") << false;
        QTest::newRow("32") << QStringLiteral("32") << false;
        QTest::newRow("32 in groups") << QStringLiteral("32") << true;
    }

    void longPasswordShowsFromItsStart()
    {
        QFETCH(QString, length);
        QFETCH(bool, dash);
        openSheet(-1);
        apply({.dash = dash, .length = length});
        QLineEdit *field = passwordInput();
        auto *generate = control<PictureButton>(m_sheet, "GeneratePasswordCanva");
        // A password of narrow characters may fit the field; a new one is generated until one
        // does not.
        const auto widerThanTheField = [&] { return field->fontMetrics().horizontalAdvance(password()) > field->width(); };
        // The limit of 100 attempts keeps the loop from running for ever if no password turns out
        // wide enough; the check after it then fails.
        for (int attempt = 0; attempt < 100 && !widerThanTheField(); ++attempt)
            QTest::mouseClick(generate, Qt::LeftButton);
        QVERIFY(widerThanTheField());
        // A line edit settles its horizontal scrolling when it paints. Drawing it once makes the
        // cursor rectangle below reflect what a user would see.
        field->grab();
        QCOMPARE(field->cursorPosition(), 0);
        // The cursor, before the first character, stands at the field's left end.
        QVERIFY(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10);
    }

    void generateCanvasMakesANewPassword()
    {
        openSheet(-1);
        passwordInput()->setText(QStringLiteral("by hand"));
        QTest::mouseClick(control<PictureButton>(m_sheet, "GeneratePasswordCanva"), Qt::LeftButton);
        // Nine is eight characters and one dash, while "by hand" has seven, so the size proves
        // that the text was replaced.
        QCOMPARE(password().size(), 9);
    }

    // An assistive tool reads the two pictures as buttons named by what they do, and its press
    // acts as a click: a new password, then a copy of it.
    void pictureButtonsReadAndPressedByATool()
    {
        test::FakeClipboard clipboard;
        openSheet(-1);
        QAccessible::setActive(true);
        // Accessibility is a setting of the whole application, so it is switched off again however
        // the test ends.
        const auto toolOff = qScopeGuard([] { QAccessible::setActive(false); });
        QAccessibleInterface *generate =
            QAccessible::queryAccessibleInterface(control<PictureButton>(m_sheet, "GeneratePasswordCanva"));
        QAccessibleInterface *copy =
            QAccessible::queryAccessibleInterface(control<PictureButton>(m_sheet, "PropertyCopyButton"));
        QCOMPARE(generate->role(), QAccessible::Button);
        QCOMPARE(generate->text(QAccessible::Name), QStringLiteral("Generate password"));
        QCOMPARE(copy->role(), QAccessible::Button);
        QCOMPARE(copy->text(QAccessible::Name), QStringLiteral("Copy password"));
        passwordInput()->setText(QStringLiteral("by hand"));
        // The press goes through the accessibility interface and not through mouse events, as an
        // assistive tool would send it.
        generate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(password().size(), 9);
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // One entry, equal to the password shown now, means that the copy took the newly generated
        // text.
        QCOMPARE(clipboard.secrets, QStringList{password()});
    }

    // --- Generation ------------------------------------------------------------------------------

    void dashGroups_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("5") << "5" << "^.{5}$";
        QTest::newRow("6") << "6" << "^.{3}-.{3}$";
        // An uneven length leaves the last group short: 7 is 4 and 3.
        QTest::newRow("7") << "7" << "^.{4}-.{3}$";
        QTest::newRow("9") << "9" << "^.{5}-.{4}$";
        QTest::newRow("12") << "12" << "^.{5}-.{5}-.{2}$";
    }

    void dashGroups()
    {
        QFETCH(QString, length);
        QFETCH(QString, pattern);
        openSheet(-1);
        // The length is set together with the boxes. Dashes stay on through the default of
        // Settings.
        apply({.special = false, .length = length});
        QVERIFY2(QRegularExpression(pattern).match(password()).hasMatch(), qPrintable(password()));
    }

    void noClassGivesAQuestionMark_data()
    {
        QTest::addColumn<QString>("length");
        QTest::newRow("1") << "1";
        // The entry already holds 8, and setting the same text again emits no textChanged signal.
        // This row therefore shows that unticking the boxes is enough to renew the password.
        QTest::newRow("8") << "8";
        QTest::newRow("30") << "30";
    }

    void noClassGivesAQuestionMark()
    {
        QFETCH(QString, length);
        openSheet(-1);
        // The first four values switch off all character classes. The dash setting stays on and
        // must not add anything to the question mark.
        apply({false, false, false, false, true, length});
        QCOMPARE(password(), QStringLiteral("?"));
    }

    // 1,000 passwords: each has the length, the dash groups, only characters of the chosen
    // classes, and from five characters on a digit and a special character when those are chosen.
    void thousandPasswordsHoldTheirSettings_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("all, 8, dashes") << Settings{};
        QTest::newRow("all, 5, no dashes") << Settings{.dash = false, .length = QStringLiteral("5")};
        QTest::newRow("lower and numbers, 12") << Settings{false, true, true, false, false, QStringLiteral("12")};
        QTest::newRow("upper and specials, 6, dashes") << Settings{true, false, false, true, true, QStringLiteral("6")};
        QTest::newRow("numbers only, 9, dashes") << Settings{false, false, true, false, true, QStringLiteral("9")};
        // Below five characters no particular class is promised, so for this row the length and
        // the alphabet are all that is checked.
        QTest::newRow("specials only, 4") << Settings{false, false, false, true, false, QStringLiteral("4")};
        QTest::newRow("lower only, 20, dashes") << Settings{false, true, false, false, true, QStringLiteral("20")};
        // 64 characters make twelve full groups of five and a last one of four.
        QTest::newRow("all, 64, dashes") << Settings{.length = QStringLiteral("64")};
    }

    void thousandPasswordsHoldTheirSettings()
    {
        QFETCH(Settings, settings);
        openSheet(-1);
        apply(settings);
        const qint64 length = settings.length.toLongLong();
        // The alphabet is built from the same character lists that the program offers. Any
        // character outside the chosen ones fails the test.
        QString alphabet;
        if (settings.lower)
            alphabet += Password::lowerCaseCharacters();
        if (settings.upper)
            alphabet += Password::upperCaseCharacters();
        if (settings.numbers)
            alphabet += Password::digitCharacters();
        if (settings.special)
            alphabet += Password::specialCharacters();
        // Eight table rows with 125 passwords each make up the 1,000.
        for (int i = 0; i < 125; ++i) {
            m_sheet->generate_password();
            const QString characters = withoutDashes(password(), length, settings.dash);
            // This also catches wrong dash groups, because the error text returned for them
            // differs in size from the length.
            QVERIFY2(characters.size() == length, qPrintable(password()));
            for (const QChar c : characters)
                QVERIFY2(alphabet.contains(c), qPrintable(password()));
            if (length >= 5 && settings.numbers)
                QVERIFY2(Password::string_has_one(characters, Password::digitCharacters()), qPrintable(password()));
            if (length >= 5 && settings.special)
                QVERIFY2(Password::string_has_one(characters, Password::specialCharacters()), qPrintable(password()));
        }
    }

    // --- Copy and Set Password -------------------------------------------------------------------

    void copyButtonCopiesTheShownPassword()
    {
        test::FakeClipboard clipboard;
        openSheet(-1);
        QVERIFY(QTest::qWaitForWindowActive(m_sheet));
        // A text typed by hand tells the content of the field apart from the last generated
        // password, which must not be what is copied.
        passwordInput()->setText(QStringLiteral("edited by hand"));
        // The focus is put on another control first, so that its move to the password field can be
        // seen below.
        control<QCheckBox>(m_sheet, "NumbersCheckBox")->setFocus();
        QTest::mouseClick(control<PictureButton>(m_sheet, "PropertyCopyButton"), Qt::LeftButton);
        QCOMPARE(clipboard.secrets, QStringList{QStringLiteral("edited by hand")});
        const QList<HintBubble *> hints = m_sheet->hints().shownHints();
        QCOMPARE(hints.size(), 1);
        QCOMPARE(hints.first()->text(), QStringLiteral("password copied"));
        QVERIFY(!hints.first()->isAlert());
        QCOMPARE(hints.first()->parentWidget(), control<QWidget>(m_sheet, "GeneratorContent"));
        QCOMPARE(m_sheet->focusWidget(), passwordInput());
        QTRY_VERIFY_WITH_TIMEOUT(m_sheet->hints().shownHints().isEmpty(), 3000);
    }

    void setPasswordFillsTheRow()
    {
        openSheet(4);
        passwordInput()->setText(QStringLiteral("edited by hand"));
        control<QPushButton>(m_sheet, "SetPasswordButton")->click();
        // The order matters: the value is set before the form status is asked for, because the
        // host compares its row value with the loaded one at that moment. The 0 in the hint means
        // that it is no alert.
        QCOMPARE(m_host->calls, (QStringList{"value 4", "hint password renewed 0 400", "highlight 4 1", "form status"}));
        QCOMPARE(m_host->rowValue, QStringLiteral("edited by hand"));
        QVERIFY(m_host->saveEnabled);
        // The row stays locked until the sheet closes, 10 ms later.
        QVERIFY(m_host->lock);
        QVERIFY(m_sheet->isVisible());
        // Waiting runs the event loop, which lets the delayed close and the deletion after it take
        // place.
        QTRY_VERIFY(m_sheet.isNull());
        QVERIFY(!m_host->lock);
        QCOMPARE(m_host->calls.last(), QStringLiteral("lock 0"));
    }

    // Setting the value the row already holds leaves Save as the record form decides.
    void setPasswordOfTheLoadedValue()
    {
        openSheet(2);
        passwordInput()->setText(m_host->loadedValue);
        m_sheet->SetPasswordButton_Action();
        // The sheet does not switch Save on by itself; the host finds both values equal and
        // reports no change.
        QVERIFY(!m_host->saveEnabled);
        QTRY_VERIFY(m_sheet.isNull());
    }

    void everyCloseReleasesTheLock_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("title bar") << "close";
    }

    void everyCloseReleasesTheLock()
    {
        QFETCH(QString, how);
        // A row index is used so that there is a lock to release.
        openSheet(5);
        QVERIFY(m_host->lock);
        if (how == QLatin1String("cancel"))
            control<QPushButton>(m_sheet, "ClosePushButton")->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(lengthInput(), Qt::Key_Escape);
        else
            m_sheet->close();
        // Unlike after Set Password, these ways close the sheet at once, so no waiting is needed
        // before the checks.
        QVERIFY(!m_sheet->isVisible());
        QVERIFY(!m_host->lock);
        // The lock is released once, and closing calls nothing else of the host.
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("lock 0")});
        QCOMPARE(m_host->rowValue, m_host->loadedValue);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_sheet.isNull());
        // Still one call after the deletion: the destructor must not release the lock a second
        // time.
        QCOMPARE(m_host->calls.size(), 1);
    }

    void menuModeNeverTouchesTheHost()
    {
        openSheet(-1);
        // The test takes the lock itself, as if some other part held it, and clears the record of
        // doing so. A sheet opened from the menu has to leave it alone.
        m_host->setHighlightPropertyLock(true);
        m_host->calls.clear();
        // The action is called directly, because the button is hidden in this mode. It closes the
        // sheet without setting anything.
        m_sheet->SetPasswordButton_Action();
        QTRY_VERIFY(m_sheet.isNull());
        QVERIFY(m_host->calls.isEmpty());
        QVERIFY(m_host->lock);
    }

    // --- Saved settings --------------------------------------------------------------------------

    void savedSettingsRoundTrip()
    {
        openSheet(-1);
        // In order: no upper case, lower case, numbers, no specials, no dashes, length 12.
        apply({false, true, true, false, false, QStringLiteral("12")});
        control<QCheckBox>(m_sheet, "SaveSettingsCheckBox")->setChecked(true);
        m_sheet->close();
        // Dashes switched off are stored as -1. The save box itself is stored as false although it
        // was ticked, so it has to be ticked again for each save.
        QCOMPARE(storedSettings(), QByteArray("{\"dash-each\":-1,\"length\":12,\"lower-chars\":true,\"numbers\":true,"
                                              "\"special-chars\":false,\"upper-chars\":false,\"save-settings\":false}"));
        // The first sheet is deleted before the second is opened, so that the two do not overlap
        // and nothing is written after the second has read the file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        openSheet(-1);
        QCOMPARE(lengthInput()->text(), QStringLiteral("12"));
        QVERIFY(!control<QCheckBox>(m_sheet, "DashSeparationCheckBox")->isChecked());
        QVERIFY(control<QCheckBox>(m_sheet, "LowerCharsCheckBox")->isChecked());
        QVERIFY(control<QCheckBox>(m_sheet, "NumbersCheckBox")->isChecked());
        QVERIFY(!control<QCheckBox>(m_sheet, "UpperCharsCheckBox")->isChecked());
        QVERIFY(!control<QCheckBox>(m_sheet, "SpecialCharsCheckBox")->isChecked());
        QVERIFY(!control<QCheckBox>(m_sheet, "SaveSettingsCheckBox")->isChecked());
        // The pattern follows the stored classes and the length of 12, and it accepts no 0 among
        // the digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z1-9]{12}$")).match(password()).hasMatch());
    }

    // Dashes are stored as 4; a huge length is stored as typed.
    void savedDashesAndLength()
    {
        openSheet(3);
        // The password is generated at 4,096 characters, while the file gets the number from the
        // entry, 99999.
        apply({.dash = true, .length = QStringLiteral("99999")});
        control<QCheckBox>(m_sheet, "SaveSettingsCheckBox")->setChecked(true);
        control<QPushButton>(m_sheet, "ClosePushButton")->click();
        QCOMPARE(storedSettings(), QByteArray("{\"dash-each\":4,\"length\":99999,\"lower-chars\":true,\"numbers\":true,"
                                              "\"special-chars\":true,\"upper-chars\":true,\"save-settings\":false}"));
    }

    // A sheet that goes with its window, unclosed, still saves; it calls nothing of the window.
    void releasedWithoutClosingStillSaves()
    {
        openSheet(6);
        apply({.upper = false, .length = QStringLiteral("15")});
        control<QCheckBox>(m_sheet, "SaveSettingsCheckBox")->setChecked(true);
        // Calls from opening or changing the sheet are dropped, so that any entry found later
        // comes from the destructor.
        m_host->calls.clear();
        // Deleting skips the close event, so the saving checked below must come from the
        // destruction itself.
        delete m_sheet.data();
        QVERIFY(m_host->calls.isEmpty());
        QCOMPARE(storedSettings(), QByteArray("{\"dash-each\":4,\"length\":15,\"lower-chars\":true,\"numbers\":true,"
                                              "\"special-chars\":true,\"upper-chars\":false,\"save-settings\":false}"));
    }

    void untickedSaveLeavesTheFileAsItWas()
    {
        openSheet(-1);
        // The raw bytes are kept and not the decoded settings, so that any change in the stored
        // file shows up.
        const QByteArray before = test::fileBytes(Password::file());
        QVERIFY(!before.isEmpty());
        apply({false, true, false, false, false, QStringLiteral("30")});
        m_sheet->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The sheet has to be gone before the comparison, because both closing and destruction are
        // moments at which it could save.
        QVERIFY(m_sheet.isNull());
        QCOMPARE(test::fileBytes(Password::file()), before);
    }
};

OSTRELLE_REGISTER_TEST(PasswordGeneratorWindowTest)
#include "tst_password_generator_window.moc"
