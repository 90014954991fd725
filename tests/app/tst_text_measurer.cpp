// The program's measurer against itself and against a plain text area laid out with the same
// font. Whatever face the desktop gives for a family (a missing Helvetica falls back to another
// face), the measurer must agree with itself and with the text areas it sizes.
#include "platform_gui/text_measurer.h"
#include "test_registry.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <cmath>

using namespace ostrelle::platform;

namespace {

QFont fontOf(const FontSpec &spec)
{
    QFont font = QApplication::font();
    if (!spec.family.isEmpty())
        font.setFamily(spec.family);
    if (spec.size >= 1)
        font.setPixelSize(qRound(spec.size));
    font.setBold(spec.bold);
    return font;
}

// The height of the lines a plain text area makes of `text` when it wraps at `width` pixels.
double textAreaHeight(const QString &text, const FontSpec &spec, int width)
{
    QPlainTextEdit area;
    area.setFont(fontOf(spec));
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setPlainText(text);
    area.resize(width + 2 * int(std::ceil(area.document()->documentMargin())), 400);
    area.show();
    if (!QTest::qWaitForWindowExposed(&area))
        return -1;
    // The sum of the heights of the lines the area laid out (its margins are not text).
    double height = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        area.document()->documentLayout()->blockBoundingRect(block); // lays the block out
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            height += block.layout()->lineAt(i).height();
    }
    return height;
}

} // namespace

class TextMeasurerTest : public QObject {
    Q_OBJECT

private slots:
    void measuresLinesConsistently_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");

        QTest::newRow("hint bubble font") << QStringLiteral("Helvetica") << 16.0 << false;
        QTest::newRow("small Helvetica") << QStringLiteral("Helvetica") << 12.0 << false;
        QTest::newRow("bold Helvetica") << QStringLiteral("Helvetica") << 13.0 << true;
        QTest::newRow("default font and size") << QString() << 0.0 << false;
        QTest::newRow("default font, odd size") << QString() << 15.0 << false;
    }

    void measuresLinesConsistently()
    {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(bool, bold);
        const FontSpec font{family, size, bold};
        const TextMeasurer &measurer = textMeasurer();
        const QString text = QStringLiteral("a text long enough to need several lines at a narrow width");

        const double oneLine = measurer.wrappedHeight(QStringLiteral("x"), font, 1000);
        QVERIFY(oneLine > 0);
        // The empty text is one line high, measured like any other line.
        QCOMPARE(measurer.wrappedHeight(QString(), font, 100), oneLine);
        QCOMPARE(measurer.wrappedHeight(text, font, measurer.lineWidth(text, font) + 5), oneLine);
        QCOMPARE(measurer.wrappedHeight(QStringLiteral("one\ntwo"), font, 1000), 2 * oneLine);
        QCOMPARE(measurer.wrappedHeight(QStringLiteral("one\n"), font, 1000), 2 * oneLine);
        QVERIFY(measurer.wrappedHeight(text, font, 100) >= 3 * oneLine);
        QCOMPARE(measurer.lineWidth(QString(), font), 0.0);
        QVERIFY(measurer.lineWidth(text, FontSpec{family, size, true}) >= measurer.lineWidth(text, font));
    }

    void agreesWithATextArea_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");

        const QString lines = QStringLiteral("line one\nline two\na third line that is long enough to wrap "
                                             "once at a width of about three hundred pixels");
        QTest::newRow("empty, default font") << QString() << 0.0 << QString() << 300;
        QTest::newRow("one line, default font") << QString() << 0.0 << QStringLiteral("one line") << 300;
        QTest::newRow("line ends and a wrap, default font") << QString() << 0.0 << lines << 300;
        QTest::newRow("narrow, default font") << QString() << 0.0 << lines << 60;
        QTest::newRow("line ends and a wrap, Helvetica") << QStringLiteral("Helvetica") << 12.0 << lines << 300;
        QTest::newRow("empty, Helvetica 16") << QStringLiteral("Helvetica") << 16.0 << QString() << 300;
    }

    // A text area sized to the measured height (plus its frame and margins) shows its text
    // without scrolling: the measurer lays lines out as the area does.
    void agreesWithATextArea()
    {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(QString, text);
        QFETCH(int, width);
        const FontSpec font{family, size, false};
        QCOMPARE(textMeasurer().wrappedHeight(text, font, width), textAreaHeight(text, font, width));
    }
};

OSTRELLE_REGISTER_TEST(TextMeasurerTest)
#include "tst_text_measurer.moc"
