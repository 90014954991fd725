// What the record form draws in the dark appearance, read from the controls of the real main
// window on a dark desktop: texts stand out from what they stand on at 4.5:1, pictures at 3:1,
// and a disabled menu button looks fainter than an enabled one.
#include "platform_gui/contrast.h"
#include "dark_desktop.h"
#include "main_window_test_support.h"
#include "test_registry.h"

#include <QPushButton>

using namespace ostrelle;

namespace {

enum class Drawn { LabelText, FieldText, Picture };

} // namespace

Q_DECLARE_METATYPE(Drawn)

class DarkContrastTest : public QObject {
    Q_OBJECT

private:
    // A record of a name, a link and a password row, loaded in view or edit mode.
    static QList<qint64> loadRows(PasswordsWindow &w, bool edit)
    {
        w.load_record(test::storeRecord(
            w, QStringLiteral(R"([{"label":"login name","value":"alice","type":"name"},)"
                              R"({"label":"site","value":"example.org","type":"url"},)"
                              R"({"label":"secret","value":"pw123","type":"password"}])")));
        if (edit)
            w.EditButton->click();
        QApplication::processEvents();
        return w.PropertiesOrder;
    }

private slots:
    void readable_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("lit");  // the name row highlighted
        QTest::addColumn<QString>("control");
        QTest::addColumn<Drawn>("drawn");

        QTest::newRow("lit label") << false << true << "PropertyLabel" << Drawn::LabelText;
        QTest::newRow("lit value") << false << true << "PropertyValueInput" << Drawn::FieldText;
        QTest::newRow("lit label input") << true << true << "PropertyLabelInput" << Drawn::FieldText;
        QTest::newRow("lit value, edit") << true << true << "PropertyValueInput" << Drawn::FieldText;
        QTest::newRow("copy icon") << false << false << "PropertyCopyButton" << Drawn::Picture;
        QTest::newRow("lit copy icon") << false << true << "PropertyCopyButton" << Drawn::Picture;
        QTest::newRow("link icon") << false << false << "PropertyRunButton" << Drawn::Picture;
        QTest::newRow("lit link icon") << false << true << "PropertyRunButton" << Drawn::Picture;
        QTest::newRow("menu chevron, edit") << true << false << "PropertyDropdownButton" << Drawn::Picture;
        QTest::newRow("lit menu chevron, edit") << true << true << "PropertyDropdownButton" << Drawn::Picture;
        QTest::newRow("title copy icon") << false << false << "TitleCopyButton" << Drawn::Picture;
    }

    void readable()
    {
        QFETCH(bool, edit);
        QFETCH(bool, lit);
        QFETCH(QString, control);
        QFETCH(Drawn, drawn);
        const test::DarkDesktop dark;
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QList<qint64> rows = loadRows(w, edit);
        // The name row, or the link row for its run button.
        const qint64 row = control == QLatin1String("PropertyRunButton") ? rows[1] : rows[0];
        if (lit)
            w.highlight_property(row, true);
        QWidget *widget = nullptr;
        if (control == QLatin1String("PropertyLabel"))
            widget = w.PropertyLabel[row];
        else if (control == QLatin1String("PropertyValueInput"))
            widget = w.PropertyValueInput[row];
        else if (control == QLatin1String("PropertyLabelInput"))
            widget = w.PropertyLabelInput[row];
        else if (control == QLatin1String("PropertyCopyButton"))
            widget = w.PropertyCopyButton[row];
        else if (control == QLatin1String("PropertyRunButton"))
            widget = w.PropertyRunButton[row];
        else if (control == QLatin1String("PropertyDropdownButton"))
            widget = w.PropertyDropdownButton[row];
        else
            widget = w.TitleCopyButton;
        QVERIFY(widget->isVisible());

        double ratio = 0;
        switch (drawn) {
        case Drawn::LabelText:
            ratio = contrastRatio(widget->palette().color(QPalette::WindowText), test::colourBehind(widget));
            break;
        case Drawn::FieldText:
            ratio = contrastRatio(widget->palette().color(QPalette::Text), widget->palette().color(QPalette::Base));
            break;
        case Drawn::Picture:
            ratio = contrastRatio(test::pictureColour(static_cast<PictureCanvas *>(widget)->backdrop()),
                                  test::colourBehind(widget));
            break;
        }
        QVERIFY2(ratio >= (drawn == Drawn::Picture ? 3.0 : 4.5), qPrintable(QString::number(ratio, 'f', 2)));
    }

    // In view mode the menu of a password row is enabled, that of a name row is not, and it
    // looks so: fainter than the enabled one.
    void disabledMenuLooksDisabled()
    {
        const test::DarkDesktop dark;
        test::MainWindowEnvironment env;
        PasswordsWindow &w = *env.openSettled();
        const QList<qint64> rows = loadRows(w, false);
        PictureCanvas *disabled = w.PropertyDropdownButton[rows[0]];
        PictureCanvas *enabled = w.PropertyDropdownButton[rows[2]];
        QVERIFY(!disabled->isEnabled());
        QVERIFY(enabled->isEnabled());
        const double disabledRatio = contrastRatio(test::pictureColour(disabled->backdrop()), test::colourBehind(disabled));
        const double enabledRatio = contrastRatio(test::pictureColour(enabled->backdrop()), test::colourBehind(enabled));
        QVERIFY2(disabledRatio < enabledRatio / 2,
                 qPrintable(QStringLiteral("%1 beside %2").arg(disabledRatio).arg(enabledRatio)));
    }
};

OSTRELLE_REGISTER_TEST(DarkContrastTest)

#include "tst_dark_contrast.moc"
