// When a one-line field may be drawn from a copy of its text's start: what in a text changes how
// its start is drawn, and how long a start must be.
#include "widgets/text_start.h"
#include "test_registry.h"

#include <QApplication>
#include <QFont>
#include <QTest>

using namespace ostrelle;

namespace {

QFont fieldFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

// A long text of plain letters with `tail` at its very end, where no start holds it.
QString endingIn(const QString &tail)
{
    return QString(20'000, u'v') + tail;
}

} // namespace

class TextStartTest : public QObject {
    Q_OBJECT

private slots:
    void examineText_data()
    {
        // Whether a face holds a right-to-left letter is the machine's; "any" leaves it open.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("leftToRight");
        QTest::addColumn<QString>("ownFaceOnly");
        QTest::newRow("letters") << endingIn(QStringLiteral("abc XYZ 0123 !?")) << true << "yes";
        QTest::newRow("Latin accents") << endingIn(QStringLiteral("éàüß")) << true << "yes";
        // A field shows these as spaces.
        QTest::newRow("controls and separators")
            << endingIn(QStringLiteral("a\x01" "b\nc\u2028d\u2029e")) << true << "yes";
        QTest::newRow("Hebrew letter") << endingIn(QStringLiteral("\u05D0")) << false << "any";
        QTest::newRow("Arabic digit") << endingIn(QStringLiteral("\u0661")) << false << "any";
        QTest::newRow("right-to-left mark") << endingIn(QStringLiteral("\u200F")) << false << "any";
        QTest::newRow("left-to-right override") << endingIn(QStringLiteral("\u202D")) << false << "any";
        QTest::newRow("isolate") << endingIn(QStringLiteral("\u2067")) << false << "any";
        QTest::newRow("beyond the basic plane") << endingIn(QStringLiteral("\U0001F600")) << false << "no";
        QTest::newRow("unassigned character") << endingIn(QStringLiteral("\u0378")) << true << "no";
    }

    // Every character counts, the last one as much as the first.
    void examineText()
    {
        QFETCH(QString, text);
        QFETCH(bool, leftToRight);
        QFETCH(QString, ownFaceOnly);
        const TextDrawing drawing = ostrelle::examineText(text, fieldFont());
        QCOMPARE(drawing.leftToRight, leftToRight);
        if (ownFaceOnly != QLatin1String("any"))
            QCOMPARE(drawing.ownFaceOnly, ownFaceOnly == QLatin1String("yes"));
    }

    void drawnStartLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short text, whole") << QStringLiteral("login name") << false << 200 << "whole";
        QTest::newRow("long text, a start") << QString(1'000'000, u'v') << false << 200 << "start";
        QTest::newRow("long text, wide field") << QString(1'000'000, u'v') << false << 3000 << "start";
        QTest::newRow("masked, a start") << QString(1'000'000, u'v') << true << 200 << "start";
        // Shown as spaces, which are as wide as the field needs.
        QTest::newRow("control characters") << QString(1'000'000, u'\x01') << false << 200 << "start";
        QTest::newRow("zero-width characters, none") << QString(1'000'000, u'\u200B') << false << 200 << "none";
        QTest::newRow("text that fits, whole") << QString(300, u'\u200B') << false << 200 << "whole";
    }

    // A start's first half reaches across the field, so that the cut lies well beyond it.
    void drawnStartLength()
    {
        QFETCH(QString, text);
        QFETCH(bool, masked);
        QFETCH(int, width);
        QFETCH(QString, expected);
        const QFontMetrics metrics(fieldFont());
        const QChar mask(0x25CF);
        const qsizetype length = ostrelle::drawnStartLength(text, masked, mask, metrics, width);
        if (expected == QLatin1String("whole")) {
            QCOMPARE(length, text.size());
        } else if (expected == QLatin1String("none")) {
            QCOMPARE(length, 0);
        } else {
            QVERIFY(length > 0 && length < text.size());
            const QString half = masked ? QString(length / 2, mask) : text.first(length / 2);
            QString shown = half;
            shown.replace(u'\x01', u' ');
            QVERIFY(metrics.horizontalAdvance(shown) >= width);
        }
    }
};

OSTRELLE_REGISTER_TEST(TextStartTest)

#include "tst_text_start.moc"
