// The form area after a record was shown, on the real main window and a copy of store-basic
// ("Work" (3) at the top level, "Servers" (4, "racks in room 4") inside it): the folder form and
// the folder information panel take the mouse at their description, draw its first line whole and
// scroll over nothing, whatever the record before them held and however it left the form; a
// record edited after them has its buttons in place.
#include "mainwindow/form_scroll.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

using namespace ostrelle;

namespace {

enum Look { NewFolder, NewSubfolder, EditFolder, Panel };

void showLook(PasswordsWindow &w, int look)
{
    switch (look) {
    case NewFolder: w.folder_form_show(-1, -1); break;
    case NewSubfolder: w.folder_form_show(-1, 3); break;
    case EditFolder: w.folder_form_show(4, -1); break;
    default: w.show_folder_info(4); break;
    }
}

// What of the record shown before is left on the form: "" when nothing.
QString descriptionFault(PasswordsWindow &w)
{
    DesignTextArea *area = w.DescriptionInput;
    if (!area->isVisible())
        return QStringLiteral("description hidden");
    // The first line, in the window's coordinates.
    const QRect line = area->cursorRect(QTextCursor(area->document()->firstBlock()));
    const QRect drawn(area->viewport()->mapTo(&w, line.topLeft()), line.size());
    const QRect band(w.formScroll()->mapTo(&w, QPoint(0, 0)), w.formScroll()->size());
    if (!band.contains(drawn))
        return QStringLiteral("first line drawn at %1..%2 outside the form's band %3..%4")
            .arg(drawn.top())
            .arg(drawn.bottom())
            .arg(band.top())
            .arg(band.bottom());
    const QRect whole(area->mapTo(&w, QPoint(0, 0)), area->size());
    for (const QPoint at : {drawn.center(), whole.center(), QPoint(whole.center().x(), whole.bottom() - 3)}) {
        QWidget *hit = w.childAt(at);
        if (hit != area && !area->isAncestorOf(hit))
            return QStringLiteral("the pointer at %1,%2 reaches %3")
                .arg(at.x())
                .arg(at.y())
                .arg(hit ? hit->objectName() + u' ' + hit->metaObject()->className() : QStringLiteral("nothing"));
    }
    if (w.formScroll()->maximum() != 0)
        return QStringLiteral("the form scrolls over %1 px").arg(w.formScroll()->maximum());
    return {};
}

} // namespace

class FormAreaAfterRecordTest : public QObject {
    Q_OBJECT

private slots:
    void descriptionAfterARecord_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("look");
        const QList<std::pair<int, const char *>> looks = {
            {NewFolder, "new folder"}, {NewSubfolder, "new subfolder"}, {EditFolder, "folder edit"}, {Panel, "panel"}};
        for (const auto &[look, name] : looks) {
            QTest::addRow("%s first", name) << QString() << 0 << look;
            for (const int rows : {0, 1, 40})
                QTest::addRow("%s after %d rows", name, rows) << QStringLiteral("record") << rows << look;
            QTest::addRow("%s after a new record saved", name) << QStringLiteral("saved") << 3 << look;
            QTest::addRow("%s after a new record cancelled", name) << QStringLiteral("cancelled") << 3 << look;
        }
    }

    void descriptionAfterARecord()
    {
        QFETCH(QString, before);
        QFETCH(int, rows);
        QFETCH(int, look);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        PasswordsWindow &w = *window;
        if (before == QStringLiteral("record")) {
            w.load_record(test::storeRecord(w, test::manyProperties(rows)));
            QCOMPARE(w.PropertiesOrder.size(), rows);
        } else if (!before.isEmpty()) {
            // A new login in Work: its folder's path stands above the title, which moves down.
            w.new_login(3);
            QCOMPARE(w.PropertiesOrder.size(), rows);
            w.TitleInput->setWholeText(QStringLiteral("Racks"));
            (before == QStringLiteral("saved") ? w.SaveButton : w.CancelButton)->click();
        }
        QTest::qWait(30);

        showLook(w, look);
        QTest::qWait(30);
        QCOMPARE(descriptionFault(w), QString());
    }

    // And the other way round: a record edited after a folder look has its Delete button in the
    // value column, clear of "+", also when its description was hidden while it was only shown
    // ("Mail" (2) has none).
    void deleteButtonAfterAFolderLook_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<qint64>("record");
        const QList<std::pair<int, const char *>> looks = {{EditFolder, "folder edit"}, {Panel, "panel"}};
        for (const auto &[look, name] : looks) {
            QTest::addRow("%s, then Mail edited", name) << look << qint64(2);
            QTest::addRow("%s, then Bank edited", name) << look << qint64(1);
            QTest::addRow("%s, then a new login", name) << look << qint64(0);
        }
    }

    void deleteButtonAfterAFolderLook()
    {
        QFETCH(int, look);
        QFETCH(qint64, record);
        test::MainWindowEnvironment env;
        PasswordsWindow *window = env.openSettled();
        QVERIFY(window);
        PasswordsWindow &w = *window;
        showLook(w, look);
        QTest::qWait(30);
        if (record >= 1) {
            w.load_record(record);
            QTest::qWait(30);
            w.EditButton->click();
        } else {
            w.new_login(-1);
        }
        QTest::qWait(30);
        QVERIFY(w.DeleteButton->isVisible());
        QVERIFY(!w.DeleteButton->geometry().intersects(w.NewPasswordButton->geometry()));
        QVERIFY2(w.DeleteButton->x() >= w.form_values_left() && w.DeleteButton->geometry().right() < w.form_right(),
                 qPrintable(QStringLiteral("Delete at %1..%2, values %3..%4")
                                .arg(w.DeleteButton->x())
                                .arg(w.DeleteButton->geometry().right())
                                .arg(w.form_values_left())
                                .arg(w.form_right())));
    }
};

OSTRELLE_REGISTER_TEST(FormAreaAfterRecordTest)

#include "tst_form_area_after_record.moc"
