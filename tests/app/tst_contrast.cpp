// A colour lifted to read on its background: kept when it reads, otherwise moved the least way
// that does, towards the end that stands out more; and the colour a style fills a tab page with,
// against what a shown tab widget draws.
#include "platform_gui/contrast.h"
#include "test_registry.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

using namespace ostrelle;

class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void readableOn_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("darker");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << true << false;
        QTest::newRow("grey on the light main window") << QColor(0x79, 0x79, 0x79) << QColor(0xE9, 0xE9, 0xE9) << false
                                                        << true;
        QTest::newRow("grey on a dark window") << QColor(0x79, 0x79, 0x79) << QColor(0x22, 0x20, 0x20) << false
                                                << false;
        QTest::newRow("red on a light tab page") << QColor(255, 0, 0) << QColor(0xFB, 0xFB, 0xFB) << false << true;
        QTest::newRow("light red on a dark tab page") << QColor(255, 105, 97) << QColor(0x53, 0x53, 0x55) << false
                                                       << false;
        // A text lighter than a light background first passes through its lightness.
        QTest::newRow("white on light grey") << QColor(Qt::white) << QColor(0xD0, 0xD0, 0xD0) << false << true;
        QTest::newRow("on middle grey") << QColor(0x77, 0x77, 0x77) << QColor(0x76, 0x76, 0x76) << false << true;
    }

    // The result reads at 4.5:1 and hardly more, and a grey stays a grey, a red a red.
    void readableOn()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        QFETCH(bool, darker);
        const QColor lifted = ostrelle::readableOn(colour, background);
        QVERIFY2(contrastRatio(lifted, background) >= kReadableContrast, qPrintable(lifted.name()));
        if (kept) {
            QCOMPARE(lifted, colour);
            return;
        }
        QCOMPARE(relativeLuminance(lifted) < relativeLuminance(colour), darker);
        QCOMPARE(lifted.hue(), colour.hue());
        // Moved no further than needed: hardly above the least.
        QVERIFY2(contrastRatio(lifted, background) < kReadableContrast + 0.1, qPrintable(lifted.name()));
    }

    void translucentTextReadsAsDrawn_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::newRow("faint black on white") << QColor(0, 0, 0, 40) << QColor(Qt::white);
        QTest::newRow("half grey on a dark window") << QColor(0xD0, 0xD0, 0xD0, 128) << QColor(0x22, 0x20, 0x20);
        QTest::newRow("invisible white on black") << QColor(255, 255, 255, 0) << QColor(Qt::black);
    }

    // A text colour that lets the background through is judged by what it looks like there.
    void translucentTextReadsAsDrawn()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        const QColor lifted = ostrelle::readableOn(colour, background);
        QImage drawn(1, 1, QImage::Format_RGB32);
        drawn.fill(background);
        QPainter(&drawn).fillRect(drawn.rect(), lifted);
        QVERIFY2(contrastRatio(drawn.pixelColor(0, 0), background) >= kReadableContrast,
                 qPrintable(drawn.pixelColor(0, 0).name()));
    }

    // The page colour is the colour a shown tab widget draws in the middle of its page.
    void tabPageColourAsDrawn()
    {
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("one"));
        tabs.resize(300, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QWidget *page = tabs.widget(0);
        const QImage drawn = tabs.grab().toImage();
        const QPoint middle = page->mapTo(&tabs, page->rect().center());
        QCOMPARE(tabPageColour(&tabs), drawn.pixelColor(middle * drawn.devicePixelRatio()));
    }
};

OSTRELLE_REGISTER_TEST(ContrastTest)

#include "tst_contrast.moc"
