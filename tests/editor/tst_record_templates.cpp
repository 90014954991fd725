/*
 * Checks the rules behind starting a new record: which properties a template begins with, which
 * menu texts lead to which choice, and when the pointer counts as over a button. The tests call
 * free functions of the editor namespace and share no state, so they can run in any order. Where a
 * test has a _data partner, Qt Test runs the partner first to fill a table, then calls the test
 * once per table row, and QFETCH reads the cells by column name.
 */
#include "editor/record_templates.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::NewRecordMenuItem;
using editor::RecordTemplate;

// Test tables keep their cells by meta type, so the enum is declared to that system for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(RecordTemplate)

class RecordTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void templates_data();
    void templates();
    void newRecordMenu();
    void menuChoiceByText_data();
    void menuChoiceByText();
    void pointerOverTheButton_data();
    void pointerOverTheButton();
};

// The expected text is compared character by character, so the order of the properties and of the
// keys inside them counts. The keys run label, value, type, which is not the alphabetical order a
// QJsonObject would write.
void RecordTemplatesTest::templates_data()
{
    QTest::addColumn<RecordTemplate>("recordTemplate");
    QTest::addColumn<QString>("properties");
    QTest::newRow("login") << RecordTemplate::Login
                           << R"([{"label":"login name","value":"","type":"name"},)"
                              R"({"label":"password","value":"","type":"password"},)"
                              R"({"label":"link","value":"","type":"url"}])";
    QTest::newRow("password") << RecordTemplate::Password << R"([{"label":"password","value":"","type":"password"}])";
    QTest::newRow("e-mail address is the password template")
        << RecordTemplate::Emailaddress << R"([{"label":"password","value":"","type":"password"}])";
    // All three properties have the type "name", the security code too, so no "password" type
    // appears that would call for masking.
    QTest::newRow("credit card, not masked") << RecordTemplate::CreditCard
                                             << R"([{"label":"card number","value":"","type":"name"},)"
                                                R"({"label":"valid until","value":"","type":"name"},)"
                                                R"({"label":"security code","value":"","type":"name"}])";
}

void RecordTemplatesTest::templates()
{
    QFETCH(RecordTemplate, recordTemplate);
    QFETCH(QString, properties);
    QCOMPARE(compactJsonText(editor::templateProperties(recordTemplate)), properties);
    // The template is also turned into rows and written back, which must give the same text as the
    // direct route above.
    QCOMPARE(editor::properties_json(editor::templateRows(recordTemplate)), properties);
}

void RecordTemplatesTest::newRecordMenu()
{
    QStringList texts;
    for (const NewRecordMenuItem &item : editor::newRecordMenuItems())
        texts << item.text;
    // The inner parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    QCOMPARE(texts, (QStringList{"Login", "Password", "Emailaddress", "credit card", "-", "folder"}));
    // Index 4 relies on the order just compared. QCOMPARE leaves the function on a mismatch, so a
    // shorter list does not get as far as this access.
    QCOMPARE(editor::newRecordMenuItems().at(4).action, NewRecordMenuItem::Action::Separator);
    // The menu bar's "New Password" starts the login template, not the password template.
    QCOMPARE(editor::kNewPasswordMenuTemplate, RecordTemplate::Login);
    QCOMPARE(editor::kNewEmailaddressMenuTemplate, RecordTemplate::Emailaddress);
}

void RecordTemplatesTest::menuChoiceByText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("action");
    QTest::addColumn<RecordTemplate>("recordTemplate");
    const int templateAction = int(NewRecordMenuItem::Action::Template);
    QTest::newRow("Login") << "Login" << true << templateAction << RecordTemplate::Login;
    QTest::newRow("Password") << "Password" << true << templateAction << RecordTemplate::Password;
    QTest::newRow("Emailaddress") << "Emailaddress" << true << templateAction << RecordTemplate::Emailaddress;
    QTest::newRow("credit card") << "credit card" << true << templateAction << RecordTemplate::CreditCard;
    // A folder has no template; Login merely fills the column and is not compared.
    QTest::newRow("folder") << "folder" << true << int(NewRecordMenuItem::Action::Folder) << RecordTemplate::Login;
    // The separator's text is in the menu, yet it must not be found as a choice. The 0 and Login
    // are fillers here.
    QTest::newRow("the separator") << "-" << false << 0 << RecordTemplate::Login;
    QTest::newRow("nothing chosen") << "" << false << 0 << RecordTemplate::Login;
}

void RecordTemplatesTest::menuChoiceByText()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, action);
    QFETCH(RecordTemplate, recordTemplate);
    const std::optional<NewRecordMenuItem> choice = editor::newRecordMenuChoice(text);
    QCOMPARE(choice.has_value(), found);
    // Without a choice the optional is empty, and reading through it below would be undefined.
    if (!found)
        return;
    QCOMPARE(int(choice->action), action);
    if (choice->action == NewRecordMenuItem::Action::Template)
        QCOMPARE(choice->recordTemplate, recordTemplate);
}

void RecordTemplatesTest::pointerOverTheButton_data()
{
    // The "+" button: 25 x 20 at (300, 40). All four edges count as inside.
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("over");
    QTest::newRow("top left corner") << QPoint(300, 40) << true;
    QTest::newRow("middle") << QPoint(312, 50) << true;
    // 300 + 25 = 325 still counts as inside. QRect::right() is 324 for this rectangle, so
    // QRect::contains() would give a different answer here.
    QTest::newRow("right edge, left + width") << QPoint(325, 50) << true;
    // The same holds downwards: 40 + 20 = 60 is inside, while QRect::bottom() is 59.
    QTest::newRow("bottom edge, top + height") << QPoint(312, 60) << true;
    QTest::newRow("bottom right corner") << QPoint(325, 60) << true;
    QTest::newRow("one past the right edge") << QPoint(326, 50) << false;
    QTest::newRow("one past the bottom edge") << QPoint(312, 61) << false;
    QTest::newRow("one left of the left edge") << QPoint(299, 50) << false;
    QTest::newRow("one above the top edge") << QPoint(312, 39) << false;
    QTest::newRow("far away, as for Escape") << QPoint(20, 400) << false;
}

void RecordTemplatesTest::pointerOverTheButton()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, over);
    QCOMPARE(editor::mouseIsOverButton(pointer, QRect(300, 40, 25, 20)), over);
}

OSTRELLE_REGISTER_TEST(RecordTemplatesTest)
#include "tst_record_templates.moc"
