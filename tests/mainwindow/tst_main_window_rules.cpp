// The main window's rules that need no window: the settings file's members, the countdown's
// text and monotonic end, the colour-state key, key texts, locked edges and control arrays.
#include "store_test_support.h"
#include "temporary_data_folder.h"
#include "mainwindow/colour_state.h"
#include "widgets/control_array.h"
#include "widgets/design_controls.h"
#include "widgets/key_text.h"
#include "widgets/locked_edges.h"
#include "mainwindow/main_window_settings.h"
#include "mainwindow/session_countdown.h"
#include "store/credential.h"
#include "store/settings_envelope.h"
#include "test_registry.h"

#include <QTest>
#include <QWidget>

using namespace ostrelle;

// Calls the window's helpers directly with fixed inputs and compares their exact results, mostly
// from tables of rows. The settings tests start from fullSettings(), a valid object; with() and
// without() change one member of a copy, so that a refusal can be put down to that member. The
// file tests pass the same object through encryption and a temporary folder. Time comes from a
// variable the test moves forward, and the control array works on labels under a parent that is
// not shown. No test leaves state for another.
Q_DECLARE_METATYPE(ostrelle::ColourInputs)

namespace {

// The numbers differ from each other, so that two swapped members would show. The members stand in
// the order in which they are written back; the round trip compares texts, so moving one here
// breaks it.
Json fullSettings()
{
    return parseJson(R"({"search-box-width":27.5,"form-labels-width":41.25,"window-left":120,"window-top":80,)"
                     R"("window-width":900,"window-height":640,"last-record-id":42,"last-folder-id":7,)"
                     R"("last-used-properties":{"42":2,"5":0}})");
}

// The object is taken by value: the caller's copy keeps the member, and one full object can serve
// many rows.
Json without(Json object, const char *key)
{
    object.erase(key);
    return object;
}

// Works on a copy like without(); a member that exists is replaced, one that does not is added.
Json with(Json object, const char *key, const Json &value)
{
    object[key] = value;
    return object;
}

} // namespace

// Test functions come in pairs: the one ending in _data fills the table, and Qt Test runs its
// partner once for each row.
class MainWindowRulesTest : public QObject {
    Q_OBJECT

private slots:
    // --- The settings file "w" ---

    void settingsRoundTripEveryMember()
    {
        // Checks the way from JSON to the struct and back in memory first, then the same through a
        // file, so that a failure shows whether the conversion or the file's envelope is at fault.
        const std::optional<MainWindowSettings> settings = mainWindowSettingsFromJson(fullSettings());
        QVERIFY(settings);
        QCOMPARE(settings->searchBoxPercent, 27.5);
        QCOMPARE(settings->formLabelsPercent, 41.25);
        QCOMPARE(settings->contentGeometry, QRect(120, 80, 900, 640));
        QCOMPARE(settings->lastRecordId, qint64(42));
        QCOMPARE(settings->lastFolderId, qint64(7));
        // An optional, because an absent member and an empty object are different states; the
        // tests below read settings without it.
        QVERIFY(settings->lastUsedProperties);
        // Written back, the members come in the order of writing, with the same values.
        QCOMPARE(compactJsonText(mainWindowSettingsJson(*settings)), compactJsonText(fullSettings()));

        test::TemporaryDataFolder folder;
        const QString path = folder.filePath(QStringLiteral("w"));
        writeMainWindowSettings(path, *settings);
        const QByteArray content = test::fileBytes(path);
        // The JSON text itself is encrypted, not its hex form, and one line end follows.
        QVERIFY(content.endsWith('\n'));
        // The content goes in together with its line end, so the decryption has to cope with that
        // trailing byte.
        QCOMPARE(Credential::aes_decrypt(content, settingsKey()), compactJson(fullSettings()));
        const std::optional<MainWindowSettings> read = readMainWindowSettings(path);
        QVERIFY(read);
        QCOMPARE(compactJsonText(mainWindowSettingsJson(*read)), compactJsonText(fullSettings()));
    }

    // "last-used-properties" gains a member for each record opened: however many, they are
    // read back in their order.
    void lastUsedPropertiesOfManyRecordsAreRead()
    {
        // The values run from 0 to 6, for example 0 for record 7 and 1 for record 20000, so that a
        // value attached to the wrong record changes the compared text, just as a changed order
        // does.
        Json lastUsed = Json::object();
        for (int record = 1; record <= 20000; ++record)
            lastUsed[std::to_string(record)] = record % 7;
        // Dereferenced without a check: the full object is valid, as the round trip test verifies.
        MainWindowSettings settings = *mainWindowSettingsFromJson(fullSettings());
        settings.lastUsedProperties = lastUsed;
        test::TemporaryDataFolder folder;
        const QString path = folder.filePath(QStringLiteral("w"));
        writeMainWindowSettings(path, settings);
        const std::optional<MainWindowSettings> read = readMainWindowSettings(path);
        QVERIFY(read && read->lastUsedProperties);
        QCOMPARE(compactJson(*read->lastUsedProperties), compactJson(lastUsed));
    }

    // Accepted input: numbers written as fractions and the outermost values still allowed. The
    // refused neighbours of some of these are in damagedSettingsCountAsMissing_data().
    void settingsAcceptAnyNumber_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<qint64>("record");
        // Fractions are cut towards zero, not rounded down: 10.9 gives 10, and -20.5 gives -20
        // where rounding down would give -21. An id written as 3.0 counts as 3.
        QTest::newRow("whole widths and fractions in the integers")
            << QByteArray(R"({"search-box-width":30,"form-labels-width":30,"window-left":10.9,"window-top":-20.5,)"
                          R"("window-width":700,"window-height":500,"last-record-id":3.0,"last-folder-id":0})")
            << QRect(10, -20, 700, 500) << qint64(3);
        // The smallest int as left edge, the widest width, the lowest height and -1 as record id
        // are all still valid; one step further, a width of 32001 is refused.
        QTest::newRow("the ends of the ranges")
            << QByteArray(R"({"search-box-width":15,"form-labels-width":60,"window-left":-2147483648,)"
                          R"("window-top":0,"window-width":32000,"window-height":1,"last-record-id":-1,)"
                          R"("last-folder-id":0})")
            << QRect(std::numeric_limits<int>::min(), 0, 32000, 1) << qint64(-1);
        // A double cannot hold 9223372036854775807 and would round it up to a value beyond qint64,
        // so this id comes through only if it is read as an integer all the way.
        QTest::newRow("the largest record id")
            << QByteArray(R"({"search-box-width":30,"form-labels-width":30,"window-left":0,"window-top":0,)"
                          R"("window-width":700,"window-height":500,"last-record-id":9223372036854775807,)"
                          R"("last-folder-id":0})")
            << QRect(0, 0, 700, 500) << std::numeric_limits<qint64>::max();
    }

    void settingsAcceptAnyNumber()
    {
        QFETCH(QByteArray, json);
        QFETCH(QRect, geometry);
        QFETCH(qint64, record);
        const std::optional<MainWindowSettings> settings = mainWindowSettingsFromJson(parseJson(json));
        // QVERIFY leaves the function when it fails, so the lines below never look into an empty
        // optional.
        QVERIFY(settings);
        QCOMPARE(settings->contentGeometry, geometry);
        QCOMPARE(settings->lastRecordId, record);
        // Without "last-used-properties" the rest is restored and the member stays absent.
        QVERIFY(!settings->lastUsedProperties);
    }

    // One bad member is enough to drop the whole object; there is no partial result in which the
    // good members survive.
    void damagedSettingsCountAsMissing_data()
    {
        QTest::addColumn<Json>("object");
        const Json full = fullSettings();
        // The members that must be present. "last-used-properties" is not among them, because
        // settings without it are valid.
        for (const char *key : {"search-box-width", "form-labels-width", "window-left", "window-top", "window-width",
                                "window-height", "last-record-id", "last-folder-id"})
            QTest::newRow(qPrintable(QStringLiteral("without %1").arg(QLatin1String(key)))) << without(full, key);
        // Text that could be read as a number is refused all the same: the type counts, not only
        // the value.
        QTest::newRow("a width as text") << with(full, "search-box-width", "30");
        // JSON text has no way to write infinity, so this object is built in memory.
        QTest::newRow("a width that is not finite")
            << with(full, "form-labels-width", std::numeric_limits<double>::infinity());
        // This is 2 to the power of 32. Cut to 32 bits it would become 0, a believable position,
        // so the range has to be checked before the conversion.
        QTest::newRow("a left edge beyond an int") << with(full, "window-left", 4294967296.0);
        // 1e19 lies above 9223372036854775807, the largest qint64, and converting such a double to
        // a qint64 is undefined in C++.
        QTest::newRow("a record id beyond 64 bits") << with(full, "last-record-id", 1e19);
        QTest::newRow("a record id as null") << with(full, "last-record-id", nullptr);
        // Beyond what the window can have: a side of 1 to 32000 pixels.
        QTest::newRow("no width") << with(full, "window-width", 0);
        QTest::newRow("a negative height") << with(full, "window-height", -640);
        QTest::newRow("a width beyond the window's largest") << with(full, "window-width", 32001);
        // Being absent is allowed, being of the wrong type is not: this member can also make the
        // whole object invalid.
        QTest::newRow("last-used-properties not an object") << with(full, "last-used-properties", Json::array());
        // An array has no members to look up by name, so the kind of the value must be settled
        // before the first member is read.
        QTest::newRow("not an object") << Json::array({1, 2});
    }

    void damagedSettingsCountAsMissing()
    {
        QFETCH(Json, object);
        QVERIFY(!mainWindowSettingsFromJson(object));
    }

    // Each row breaks a different stage of reading: no envelope at all, an empty file, a proper
    // envelope under a different key, and one that decrypts to JSON cut off after a colon.
    void unreadableSettingsFileCountsAsMissing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not Base64") << QByteArray("this is not an envelope\n");
        QTest::newRow("empty") << QByteArray();
        // The plain text is the valid full settings, so the key alone makes this file unreadable.
        QTest::newRow("another key") << Credential::aes_encrypt(compactJson(fullSettings()),
                                                                QByteArray(43, 'k')) + '\n';
        QTest::newRow("not JSON") << Credential::aes_encrypt("{\"search-box-width\":", settingsKey()) + '\n';
    }

    void unreadableSettingsFileCountsAsMissing()
    {
        QFETCH(QByteArray, content);
        test::TemporaryDataFolder folder;
        const QString path = folder.filePath(QStringLiteral("w"));
        // Before anything is written the file does not exist, which is the case that the damaged
        // contents below have to equal: no settings and no error to handle.
        QVERIFY(!readMainWindowSettings(path));
        QVERIFY(test::writeFileBytes(path, content));
        QVERIFY(!readMainWindowSettings(path));
    }

    // A screen of 1440 x 877 available below a panel, and a window adding a frame of 4, 30, 4
    // and 4 and a menu bar of 22 to its content area: its content takes at most 1432 x 821.
    void settingsFittedToTheScreen_data()
    {
        // A row holds the stored values first and then the fitted ones, each as a rectangle, the
        // list's percentage and the labels' percentage.
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<double>("listPercent");
        QTest::addColumn<double>("labelsPercent");
        QTest::addColumn<QRect>("content");
        QTest::addColumn<double>("listFitted");
        QTest::addColumn<double>("labelsFitted");

        QTest::newRow("fits: unchanged") << QRect(100, 80, 900, 640) << 27.5 << 41.25 << QRect(100, 80, 900, 640)
                                         << 27.5 << 41.25;
        // 4 and 75 are where the content begins when the frame touches the area's corner: 0 + 4
        // from the left, 23 + 52 from the top. A size equal to the limit stays.
        QTest::newRow("exactly the available area") << QRect(4, 75, 1432, 821) << 30.0 << 30.0
                                                     << QRect(4, 75, 1432, 821) << 30.0 << 30.0;
        // Only the size is cut; the position comes out as stored, in this row and in the others.
        QTest::newRow("from a larger monitor") << QRect(0, 0, 2560, 1400) << 30.0 << 30.0
                                               << QRect(0, 0, 1432, 821) << 30.0 << 30.0;
        // The two sides are fitted independently: the width of 800 stays while the height goes
        // from 900 to 821.
        QTest::newRow("only too high") << QRect(50, 60, 800, 900) << 30.0 << 30.0 << QRect(50, 60, 800, 821)
                                       << 30.0 << 30.0;
        QTest::newRow("20000 x 20000") << QRect(10, 10, 20000, 20000) << 30.0 << 30.0
                                       << QRect(10, 10, 1432, 821) << 30.0 << 30.0;
        // The lower ends differ: the list's percentage is raised to 15, the labels' to 16. The
        // upper end is 60 for both, as the next row shows.
        QTest::newRow("percentages below the drags' ranges")
            << QRect(100, 80, 900, 640) << 3.0 << -20.0 << QRect(100, 80, 900, 640) << 15.0 << 16.0;
        QTest::newRow("percentages above them")
            << QRect(100, 80, 900, 640) << 99.0 << 1e9 << QRect(100, 80, 900, 640) << 60.0 << 60.0;
        QTest::newRow("the ranges' ends stay") << QRect(100, 80, 900, 640) << 60.0 << 16.0
                                               << QRect(100, 80, 900, 640) << 60.0 << 16.0;
    }

    void settingsFittedToTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(double, listPercent);
        QFETCH(double, labelsPercent);
        QFETCH(QRect, content);
        QFETCH(double, listFitted);
        QFETCH(double, labelsFitted);
        // Starts from valid settings, so that the ids and the last used properties have known
        // values to compare once the fitting is done.
        MainWindowSettings settings = *mainWindowSettingsFromJson(fullSettings());
        settings.contentGeometry = stored;
        settings.searchBoxPercent = listPercent;
        settings.formLabelsPercent = labelsPercent;
        // The menu bar counts as part of the top margin: 30 + 22 = 52. The limits follow as 1440 -
        // 4 - 4 = 1432 and 877 - 52 - 4 = 821.
        const MainWindowSettings fitted =
            fittedToScreen(settings, QRect(0, 23, 1440, 877), QMargins(4, 30 + 22, 4, 4));
        QCOMPARE(fitted.contentGeometry, content);
        QCOMPARE(fitted.searchBoxPercent, listFitted);
        QCOMPARE(fitted.formLabelsPercent, labelsFitted);
        // The rest goes through as read.
        QCOMPARE(fitted.lastRecordId, qint64(42));
        QCOMPARE(fitted.lastFolderId, qint64(7));
        QCOMPARE(compactJsonText(*fitted.lastUsedProperties), compactJsonText(fullSettings().at("last-used-properties")));
    }

    // --- The countdown ---

    void expiryText_data()
    {
        // Below an hour the text has two-digit minutes and seconds: 545 is 9 * 60 + 5, so "09:05".
        // From 3600 on the hours come first without a leading zero: 6000 is 3600 + 40 * 60, so
        // "1:40:00". A negative rest is shown as zero.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("left");
        QTest::newRow("900") << qint64(900) << QStringLiteral("15:00");
        QTest::newRow("3600") << qint64(3600) << QStringLiteral("1:00:00");
        QTest::newRow("6000") << qint64(6000) << QStringLiteral("1:40:00");
        QTest::newRow("545") << qint64(545) << QStringLiteral("09:05");
        QTest::newRow("59") << qint64(59) << QStringLiteral("00:59");
        QTest::newRow("0") << qint64(0) << QStringLiteral("00:00");
        QTest::newRow("ten hours") << qint64(36005) << QStringLiteral("10:00:05");
        QTest::newRow("below 0") << qint64(-3) << QStringLiteral("00:00");
    }

    void expiryText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, left);
        // The rows hold only the part that changes; the fixed words are put before it here.
        QCOMPARE(sessionExpiryText(seconds), QStringLiteral("Session will expire in ") + left);
    }

    void monotonicDeadline()
    {
        // Milliseconds. The clock below captures this variable by reference, so adding to it is
        // the passing of time. It is declared before the deadline and so outlives it.
        qint64 now = 1000;
        SessionDeadline deadline;
        deadline.setClock([&now] { return now; });
        // A deadline that was never renewed counts as passed, with nothing left.
        QVERIFY(deadline.passed());
        QCOMPARE(deadline.secondsLeft(), qint64(0));

        // The end lies one second beyond the length asked for: 1000 + 901 * 1000 = 902000. At 1000
        // that leaves 901 full seconds, at 1005 it leaves 900995 milliseconds, so 900.
        deadline.renew(900);
        QCOMPARE(deadline.secondsLeft(), qint64(901));
        now += 5;
        // The fraction of a second is dropped.
        QCOMPARE(deadline.secondsLeft(), qint64(900));
        // 1005 + 900995 = 902000, the end itself. It still belongs to the session; only a clock
        // beyond it, at 902001, makes the deadline passed.
        now += 900995;
        QVERIFY(!deadline.passed()); // exactly at the end
        now += 1;
        QVERIFY(deadline.passed());
        QCOMPARE(deadline.secondsLeft(), qint64(0));

        // A length from a damaged preferences file cannot overflow.
        deadline.renew(std::numeric_limits<qint64>::max());
        // A product of seconds and 1000 that wrapped round could put the end before the present,
        // and passed() would then be true at once.
        QVERIFY(!deadline.passed());
    }

    // --- Colours ---

    void colourStateKey_data()
    {
        // The key's parts follow the order of the five inputs: dark or light, then enabled and
        // visible for Cancel, then the same two for the folder form. Editing is expected where one
        // of these pairs has both set: the first pair in the first row, the second pair in the
        // last. Enabled alone is not enough.
        QTest::addColumn<ColourInputs>("inputs");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("editing");
        QTest::newRow("light, editing a record") << ColourInputs{false, true, true, true, false}
                                                 << QStringLiteral("light.cen.cvis.cfen.cfinv") << true;
        QTest::newRow("dark, nothing edited") << ColourInputs{true, false, false, false, false}
                                              << QStringLiteral("dark.cdis.cinv.cfdis.cfinv") << false;
        QTest::newRow("Cancel enabled but hidden") << ColourInputs{false, true, false, false, false}
                                                   << QStringLiteral("light.cen.cinv.cfdis.cfinv") << false;
        QTest::newRow("folder form open") << ColourInputs{true, false, false, true, true}
                                          << QStringLiteral("dark.cdis.cinv.cfen.cfvis") << true;
    }

    void colourStateKey()
    {
        QFETCH(ColourInputs, inputs);
        QFETCH(QString, key);
        QFETCH(bool, editing);
        // Qualified because this test function has the same name: inside the class the plain name
        // would find the member, which takes no arguments.
        QCOMPARE(ostrelle::colourStateKey(inputs), key);
        QCOMPARE(editingState(inputs), editing);
    }

    // --- Keys ---

    void keyTexts_data()
    {
        // The code is the character's value as two hexadecimal digits, "a" being 61. Qt gives the
        // arrow keys and Shift+Tab no text here, so their characters must come from the key.
        // Return and Enter carry the same text but expect 0D and 03, so the key has to be looked
        // at before the text.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("Left") << int(Qt::Key_Left) << QString() << QStringLiteral("1C");
        QTest::newRow("Right") << int(Qt::Key_Right) << QString() << QStringLiteral("1D");
        QTest::newRow("Up") << int(Qt::Key_Up) << QString() << QStringLiteral("1E");
        QTest::newRow("Down") << int(Qt::Key_Down) << QString() << QStringLiteral("1F");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << QStringLiteral("09");
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << QString() << QStringLiteral("09");
        QTest::newRow("Return") << int(Qt::Key_Return) << QStringLiteral("\r") << QStringLiteral("0D");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << QStringLiteral("\r") << QStringLiteral("03");
        QTest::newRow("Space") << int(Qt::Key_Space) << QStringLiteral(" ") << QStringLiteral("20");
        QTest::newRow("a letter") << int(Qt::Key_A) << QStringLiteral("a") << QStringLiteral("61");
    }

    void keyTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, code);
        // Checks two steps at once: keyText() turns key and text into a character, and keyCode()
        // writes that out as digits.
        QCOMPARE(keyCode(keyText(key, text)), code);
    }

    // --- Locked edges and control arrays ---

    void lockedEdges_data()
    {
        // The parent grows from 665 x 462 to 765 x 502, by 100 and 40. A control locked on the far
        // side only moves by that much; one locked on both sides keeps its near edge and
        // stretches, 80 + 100 = 180 wide or 20 + 40 = 60 high.
        QTest::addColumn<int>("locks");
        QTest::addColumn<QRect>("after");
        const QRect design(100, 50, 80, 20);
        QTest::newRow("left and top stay") << int(Lock::Left | Lock::Top) << design;
        QTest::newRow("right moves") << int(Lock::Top | Lock::Right) << design.translated(100, 0);
        QTest::newRow("right and bottom move") << int(Lock::Right | Lock::Bottom) << design.translated(100, 40);
        QTest::newRow("left and right stretch") << int(Lock::Left | Lock::Top | Lock::Right)
                                                << QRect(100, 50, 180, 20);
        QTest::newRow("top and bottom stretch") << int(Lock::Left | Lock::Top | Lock::Bottom)
                                                << QRect(100, 50, 80, 60);
    }

    void lockedEdges()
    {
        QFETCH(int, locks);
        QFETCH(QRect, after);
        // Must stay equal to the rectangle of the same name in lockedEdges_data(), from which the
        // expected places are derived.
        const QRect design(100, 50, 80, 20);
        QCOMPARE(lockedGeometry(design, Locks(locks), QSize(665, 462), QSize(765, 502)), after);
        // Back to the design size, every control is at its design place again.
        QCOMPARE(lockedGeometry(after, Locks(locks), QSize(765, 502), QSize(665, 462)), design);
    }

    // Follows one array through its life: the template, clones, a removal, a further clone and an
    // attempt to remove the template. The expected indexes depend on this order.
    void controlArrayIndexes()
    {
        // Parent of the labels the maker creates. Declared before the array, it is destroyed after
        // it.
        QWidget parent;
        ControlArray<DesignLabel> labels;
        labels.setMaker([&parent](qint64 index) {
            auto *label = new DesignLabel(QStringLiteral("row %1").arg(index), &parent);
            label->setGeometry(10, -62, 100, 20);
            return label;
        });
        // The template takes index 0, so the clones count from 1.
        DesignLabel *designed = labels.makeTemplate();
        QCOMPARE(designed->Index, qint64(0));
        DesignLabel *first = labels.clone();
        DesignLabel *second = labels.clone();
        QCOMPARE(first->Index, qint64(1));
        QCOMPARE(second->Index, qint64(2));
        // A clone takes over the template's design.
        QCOMPARE(first->geometry(), designed->geometry());
        QCOMPARE(labels.indexOf(second), qint64(2));
        // A widget that is not in the array gives -1, which no member has as its index.
        QCOMPARE(labels.indexOf(&parent), qint64(-1));

        // A removed index is not given out again.
        labels.remove(1);
        // Asking for a removed index gives null, so a caller of at() has to check the result.
        QCOMPARE(labels.at(1), nullptr);
        QCOMPARE(labels.clone()->Index, qint64(3));
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators of its arguments. The template's 0 is among the indexes, while clones()
        // leaves it out and counts 2.
        QCOMPARE(labels.indexes(), (QList<qint64>{0, 2, 3}));
        QCOMPARE(labels.clones().size(), 2);
        // Removing index 0 has no effect, so the design for later clones is not lost.
        labels.remove(0); // the template stays
        QCOMPARE(labels[0], designed);
    }
};


OSTRELLE_REGISTER_TEST(MainWindowRulesTest)
#include "tst_main_window_rules.moc"
