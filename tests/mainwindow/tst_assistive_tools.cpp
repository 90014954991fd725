// What an assistive tool reads of the record form through QAccessible, in the real main window
// on a copy of store-basic: each value by its row's label, as the field holds it (a masked one
// masked), the picture buttons as buttons named by what they do, and a long value that rested
// before the tool started as the whole value. Every control it reaches in the main window and
// its sheets and tips is named by what it does, and the record list reads as titles alone.
#include "app/preferences_window.h"
#include "app/tipps_window.h"
#include "browser/search_passwords_box.h"
#include "generator/password_generator_window.h"
#include "mainwindow/form/record_form.h"
#include "accessible_names.h"
#include "fake_clipboard.h"
#include "fake_desktop_services.h"
#include "fake_process_services.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QAccessible>
#include <QPushButton>

using namespace ostrelle;

namespace {

// "role|name|value" as a tool reads the control.
QString readByTool(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible)
        return QStringLiteral("none");
    return QString::number(accessible->role(), 16) + u'|' + accessible->text(QAccessible::Name) + u'|'
           + accessible->text(QAccessible::Value);
}

QString lineEdit(const QString &name, const QString &value)
{
    return QString::number(QAccessible::EditableText, 16) + u'|' + name + u'|' + value;
}

QString button(const QString &name)
{
    return QString::number(QAccessible::Button, 16) + u'|' + name + u'|';
}

enum class Shown { EmptyForm, Record, Edit, FolderForm, Search, Generator, Preferences, Tips };

} // namespace

Q_DECLARE_METATYPE(Shown)

class AssistiveToolsTest : public QObject {
    Q_OBJECT

private slots:
    void rowsRead_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("view") << false;
        QTest::newRow("edit") << true;
    }

    // Every row reads as its label and its value; the buttons as what they do to the row, and
    // a tool's press on the copy button copies the value.
    void rowsRead()
    {
        QFETCH(bool, edit);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        test::FakeClipboard clipboard;
        test::FakeUrlOpener opener;
        test::FakeTerminal terminal;
        test::FakeShellRunner runner;
        test::FakeModifierKeys keys;
        w.recordForm().actions().setServices({clipboard, opener, terminal, runner, keys});
        const qint64 id = test::storeRecord(
            w, QStringLiteral(R"([{"label":"login name","value":"alice","type":"name"},)"
                              R"({"label":"secret","value":"pw123","type":"password"},)"
                              R"({"label":"site","value":"example.org","type":"url"},)"
                              R"({"label":"","value":"ls","type":"shell"}])"));
        w.load_record(id);
        if (edit)
            w.EditButton->click();
        QApplication::processEvents();
        const QList<qint64> rows = w.PropertiesOrder;
        QCOMPARE(rows.size(), 4);
        const auto read = [&](int row) {
            const qint64 i = rows[row];
            return QStringList{readByTool(w.PropertyValueInput[i]), readByTool(w.PropertyCopyButton[i]),
                               readByTool(w.PropertyRunButton[i]), readByTool(w.PropertyDropdownButton[i])};
        };
        QCOMPARE(read(0), (QStringList{lineEdit("login name", "alice"), button("Copy login name"),
                                       button(QString()), button("Menu of login name")}));
        QCOMPARE(read(1), (QStringList{lineEdit("secret", "*****"), button("Copy secret"), button(QString()),
                                       button("Menu of secret")}));
        QCOMPARE(read(2), (QStringList{lineEdit("site", "example.org"), button("Copy site"), button("Open site"),
                                       button("Menu of site")}));
        QCOMPARE(read(3), (QStringList{lineEdit("value", "ls"), button("Copy value"), button("Run value"),
                                       button("Menu of value")}));
        QCOMPARE(readByTool(edit ? static_cast<QWidget *>(w.PropertyLabelInput[rows[0]])
                                 : static_cast<QWidget *>(w.PropertyLabel[rows[0]])),
                 edit ? lineEdit("Label of row 1", "login name")
                      : QString::number(QAccessible::StaticText, 16) + QStringLiteral("|login name|"));

        QAccessibleInterface *copy = QAccessible::queryAccessibleInterface(w.PropertyCopyButton[rows[1]]);
        QVERIFY(copy->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clipboard.secrets, QStringList{QStringLiteral("pw123")});

        if (edit) {
            // The names follow a label as it is edited.
            QLineEdit *label = w.PropertyLabelInput[rows[2]];
            label->setFocus();
            label->selectAll();
            QTest::keyClicks(label, QStringLiteral("home page"));
            QCOMPARE(read(2), (QStringList{lineEdit("home page", "example.org"), button("Copy home page"),
                                           button("Open home page"), button("Menu of home page")}));
        }
    }

    // The fields with no label of their own read by name; each label input by its row, also
    // after the rows moved; the design's templates above the window read as not shown, so a tool
    // never stops on them.
    void controlsNamed_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");

        QTest::newRow("search field") << false << "SearchInput" << "Search" << true;
        QTest::newRow("record list") << false << "SearchPasswordsBox" << "Records" << true;
        QTest::newRow("title") << true << "TitleInput" << "Title" << true;
        QTest::newRow("description, view") << false << "DescriptionInput" << "Description" << true;
        QTest::newRow("description, edit") << true << "DescriptionInput" << "Description" << true;
        QTest::newRow("label input of the top row") << true << "label 1" << "Label of row 1" << true;
        QTest::newRow("label input of the last row") << true << "label 3" << "Label of row 3" << true;
        QTest::newRow("top row after a move down") << true << "moved label 2" << "Label of row 2" << true;
        QTest::newRow("template label input") << true << "PropertyLabelInput 0" << "" << false;
        QTest::newRow("template value input") << true << "PropertyValueInput 0" << "" << false;
        QTest::newRow("template copy button") << true << "PropertyCopyButton 0" << "" << false;
        QTest::newRow("template run button") << true << "PropertyRunButton 0" << "" << false;
        QTest::newRow("template menu button") << true << "PropertyDropdownButton 0" << "" << false;
        QTest::newRow("template label") << false << "PropertyLabel 0" << "" << false;
        QTest::newRow("new record button") << false << "NewPasswordButton" << "New record" << true;
        QTest::newRow("clear search button") << false << "ResetFindButton" << "Clear search" << true;
        QTest::newRow("list separator handle") << false << "LayoutPartDragSearchBoxIcon" << "Resize record list"
                                               << true;
        QTest::newRow("label separator handle") << true << "LayoutPartDragFormLabelIcon" << "Resize label column"
                                                << true;
    }

    void controlsNamed()
    {
        QFETCH(bool, edit);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(bool, shown);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(test::storeRecord(
            w, QStringLiteral(R"([{"label":"login name","value":"alice","type":"name"},)"
                              R"({"label":"secret","value":"pw123","type":"password"},)"
                              R"({"label":"site","value":"example.org","type":"url"}])")));
        if (edit)
            w.EditButton->click();
        QApplication::processEvents();
        const QList<qint64> rows = w.PropertiesOrder;
        QWidget *widget = nullptr;
        if (control.startsWith(QLatin1String("label ")))
            widget = w.PropertyLabelInput[rows[control.sliced(6).toInt() - 1]];
        else if (control.startsWith(QLatin1String("moved label "))) {
            w.recordForm().rows().move_property(rows[0], editor::MoveDirection::Down);
            QApplication::processEvents();
            widget = w.PropertyLabelInput[rows[0]];
        } else if (control.endsWith(QLatin1String(" 0"))) {
            const QHash<QString, QWidget *> templates{
                {"PropertyLabelInput", w.PropertyLabelInput[0]},
                {"PropertyValueInput", w.PropertyValueInput[0]},
                {"PropertyCopyButton", w.PropertyCopyButton[0]},
                {"PropertyRunButton", w.PropertyRunButton[0]},
                {"PropertyDropdownButton", w.PropertyDropdownButton[0]},
                {"PropertyLabel", w.PropertyLabel[0]},
            };
            widget = templates.value(control.chopped(2));
        } else {
            widget = w.findChild<QWidget *>(control);
        }
        QVERIFY(widget);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        if (!name.isEmpty())
            QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(!accessible->state().invisible, shown);
        // A picture that is pressed reads as a button, a separator's handle as a grip.
        if (auto *canvas = qobject_cast<PictureCanvas *>(widget); canvas && shown) {
            const QAccessible::Role role = control == QLatin1String("ResetFindButton") ? QAccessible::Button
                                           : control.startsWith(QLatin1String("LayoutPartDrag"))
                                               ? QAccessible::Grip
                                               : accessible->role();
            QCOMPARE(accessible->role(), role);
        }
    }

    // Every control an assistive tool reaches in the main window, in each state of its form,
    // and in its generator and preferences sheets and the tips window, has a name that says what
    // it does.
    void everyControlNamed_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("empty form") << Shown::EmptyForm;
        QTest::newRow("record") << Shown::Record;
        QTest::newRow("record edited") << Shown::Edit;
        QTest::newRow("folder form") << Shown::FolderForm;
        QTest::newRow("search") << Shown::Search;
        QTest::newRow("generator") << Shown::Generator;
        QTest::newRow("preferences") << Shown::Preferences;
        QTest::newRow("tips") << Shown::Tips;
    }

    void everyControlNamed()
    {
        QFETCH(Shown, shown);
        const test::ToolListening tool;
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QWidget *window = &w;
        switch (shown) {
        case Shown::EmptyForm:
            break;
        case Shown::Record:
        case Shown::Edit:
            w.load_record(test::storeRecord(w, QStringLiteral(R"([{"label":"login name","value":"alice","type":"name"},)"
                                                              R"({"label":"site","value":"example.org","type":"url"}])")));
            if (shown == Shown::Edit)
                w.EditButton->click();
            break;
        case Shown::FolderForm:
            w.folder_form_show(0, 0);
            break;
        case Shown::Search:
            w.SearchInput->setFocus();
            QTest::keyClicks(w.SearchInput, QStringLiteral("a"));
            break;
        case Shown::Generator:
            window = PasswordGeneratorWindow::openSheet(&w, -1, &w);
            break;
        case Shown::Preferences:
            window = new PreferencesWindow(&w);
            window->show();
            break;
        case Shown::Tips:
            window = TippsWindow::instance();
            break;
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        QCOMPARE(test::unnamedControls(*window), QStringList());
    }

    // The record list reads as one column of titles: the id and the kind that each row carries
    // for the program are no cells a tool can reach, hidden or not, and no header is named by a
    // number.
    void listReadsAsTitles()
    {
        const test::ToolListening tool;
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const browser::RecordListRows &rows = w.list();
        QVERIFY(rows.rowCount() > 1);
        QStringList titles;
        QStringList unseen;
        for (int row = 0; row < rows.rowCount(); ++row) {
            titles << rows.row(row).title;
            unseen << QString::number(rows.row(row).id) << browser::kindText(rows.row(row).kind);
        }
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w.SearchPasswordsBox);
        QVERIFY(list->tableInterface());
        QCOMPARE(list->tableInterface()->columnCount(), 1);
        QStringList read;
        for (int child = 0; child < list->childCount(); ++child) {
            QAccessibleInterface *cell = list->child(child);
            const QString name = cell->text(QAccessible::Name);
            QVERIFY2(!unseen.contains(name), qPrintable(name));
            QVERIFY2(test::meaningfulName(name), qPrintable(name));
            if (!cell->state().invisible)
                read << name;
        }
        QCOMPARE(read, titles);
    }

    // A row made late, far from sight in a record of many rows, is named as a row made at load.
    void rowsMadeLateRead()
    {
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        w.load_record(test::storeRecord(w, test::manyProperties(600)));
        QApplication::processEvents();
        const qint64 far = w.PropertiesOrder[500];
        QVERIFY(w.PropertyValueInput.waiting(far));
        QCOMPARE(readByTool(w.PropertyValueInput[far]), lineEdit("label 500", "value 500"));
        QCOMPARE(readByTool(w.PropertyCopyButton[far]), button("Copy label 500"));
    }

    // A long value rests while no tool listens; a tool started afterwards reads it whole, and
    // finds no second line edit inside its field.
    void longValueReadAfterItRested_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("masked");
        QTest::newRow("name") << QStringLiteral("name") << false;
        QTest::newRow("password") << QStringLiteral("password") << true;
    }

    void longValueReadAfterItRested()
    {
        QFETCH(QString, type);
        QFETCH(bool, masked);
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        QString value;
        while (value.size() < 20'000)
            value += QStringLiteral("user.name@example.org; Lorem ipsum ");
        w.load_record(test::storeRecord(
            w, QStringLiteral(R"([{"label":"long","value":"%1","type":"%2"}])").arg(value, type)));
        QApplication::processEvents();
        DesignTextField *field = w.PropertyValueInput[w.PropertiesOrder[0]];
        QVERIFY(field->isResting());

        const test::ToolListening tool;
        QVERIFY(!field->isResting());
        QCOMPARE(readByTool(field), lineEdit("long", masked ? QString(value.size(), u'*') : value));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        for (int child = 0; child < accessible->childCount(); ++child)
            QVERIFY(accessible->child(child)->role() != QAccessible::EditableText);
        // It stays laid out for the tool once the form has placed it again.
        field->setCursorPosition(0);
        QApplication::processEvents();
        QVERIFY(!field->isResting());
    }
};

OSTRELLE_REGISTER_TEST(AssistiveToolsTest)

#include "tst_assistive_tools.moc"
