#include "platform/gui/text_measurer.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle::platform;

class TextMeasurerTest : public QObject {
    Q_OBJECT

private slots:
    void wrapsLongTextOntoMoreLines()
    {
        const TextMeasurer &measurer = textMeasurer();
        const FontSpec font{QStringLiteral("Helvetica"), 16, false};
        const QString text = QStringLiteral("a text long enough to need several lines at a narrow width");
        const double oneLine = measurer.wrappedHeight(QStringLiteral("x"), font, 1000);
        QVERIFY(oneLine > 0);
        QCOMPARE(measurer.wrappedHeight(QString(), font, 100), oneLine);
        QCOMPARE(measurer.wrappedHeight(text, font, measurer.lineWidth(text, font) + 5), oneLine);
        QVERIFY(measurer.wrappedHeight(text, font, 100) >= 3 * oneLine);
        QCOMPARE(measurer.lineWidth(QString(), font), 0.0);
        QVERIFY(measurer.lineWidth(text, FontSpec{font.family, 16, true}) > measurer.lineWidth(text, font));
    }
};

OSTRELLE_REGISTER_TEST(TextMeasurerTest)
#include "tst_text_measurer.moc"
