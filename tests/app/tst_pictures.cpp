/*
 * Checks the pictures the program draws: that each resource has its expected size, how a
 * PictureStore loads and keeps pictures, and what it hands out on a dark desktop.
 * PictureStore::loadPictureResource() reads a drawing straight from the resources and serves as
 * the reference, while picture() on a store goes through its loader, its memory and its
 * recolouring. Most tests build a store of their own, so that their load counts start at zero; the
 * accessor test goes through the shared one. The img test at the end compares text, not pixels.
 */
#include "app/img.h"
#include "platform_gui/contrast.h"
#include "app/pictures.h"
#include "dark_desktop.h"
#include "test_registry.h"

#include <QFile>
#include <QTest>

using ostrelle::PictureStore;

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Each picture is drawn unscaled into a place of fixed size, so each has that size.
    void everyPictureHasTheSizeOfItsPlace_data()
    {
        // The table is also the list of names the store must know, so a picture added to the
        // program needs a row here with its size.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QSize button(21, 22);
        const QSize small(18, 18);
        const QSize indicator(30, 30);
        const QSize logo(67, 68);
        const QSize placeholder(200, 200);
        const QSize listIcon(14, 14);
        const std::pair<const char *, QSize> pictures[] = {
            {"link", button},
            {"link_highlighted", button},
            {"copy", button},
            {"copy_highlighted", button},
            {"play", button},
            {"play_highlighted", button},
            {"chevron_down", button},
            {"chevron_down_darkmode", button},
            {"chevron_down_disabled", button},
            {"chevron_down_blue", button},
            {"checkcircle", indicator},
            {"check_circle_white", indicator},
            {"sync_alt", small},
            {"ExclamationTriangleWhite", QSize(40, 35)},
            {"Keylarge", logo},
            {"cogs_large", logo},
            {"cogs_large_white", logo},
            {"minus_circle_disabled", small},
            {"times_circle", small},
            {"key_grey_big", placeholder},
            {"key_grey_big_for_darkmode", placeholder},
            {"layout_drag_separator_icon", QSize(12, 72)},
            {"minus_circle_disabled_30x30", indicator},
            {"info_circle_listbox_lightMode", listIcon},
            {"info_circle_listbox_DarkMode", listIcon},
        };
        // The names in the table are all different, so an equal count together with the contains()
        // check below means that both lists hold the same names. A picture without a row fails
        // here.
        QCOMPARE(PictureStore::names().size(), qsizetype(std::size(pictures)));
        for (const auto &[name, size] : pictures) {
            QVERIFY(PictureStore::names().contains(QLatin1String(name)));
            QTest::newRow(name) << QString::fromLatin1(name) << size;
        }
    }

    void everyPictureHasTheSizeOfItsPlace()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QPixmap picture = PictureStore::loadPictureResource(name);
        QVERIFY(!picture.isNull());
        // The device-independent size is the pixel size divided by the pixel ratio: 42 x 44 pixels
        // at a ratio of 2 still count as 21 x 22.
        QCOMPARE(picture.deviceIndependentSize().toSize(), size);
        // Something is drawn.
        QVERIFY(picture.toImage() != QImage(picture.size(), picture.toImage().format()));
    }

    void loadedOnceAndNeverBeforeAsked()
    {
        // The loader below writes to this list by reference, so the list has to be declared before
        // the store.
        QStringList loads;
        PictureStore store([&](const QString &name) {
            loads << name;
            return PictureStore::loadPictureResource(name);
        });
        const QPixmap first = store.picture(QStringLiteral("copy"));
        const QPixmap second = store.picture(QStringLiteral("copy"));
        QVERIFY(!first.isNull());
        // Copies of a QPixmap share their cache key, whereas a second rendering gets a new one
        // even if it looks the same. Equal keys therefore show that the picture was kept.
        QCOMPARE(second.cacheKey(), first.cacheKey());
        QCOMPARE(loads, QStringList{"copy"});
        QCOMPARE(store.loadCount(QStringLiteral("copy")), 1);
        // Asking for one picture must not load its highlighted partner along with it.
        QCOMPARE(store.loadCount(QStringLiteral("copy_highlighted")), 0);
    }

    void failedLoadIsRetried()
    {
        // Captured by reference, so setting it to true later changes what the loader of the same
        // store returns.
        bool present = false;
        PictureStore store([&](const QString &name) {
            return present ? PictureStore::loadPictureResource(name) : QPixmap();
        });
        // A null result must not be kept, or the picture would stay missing for as long as the
        // store lives.
        QVERIFY(store.picture(QStringLiteral("play")).isNull());
        present = true;
        const QPixmap loaded = store.picture(QStringLiteral("play"));
        QVERIFY(!loaded.isNull());
        QCOMPARE(store.picture(QStringLiteral("play")).cacheKey(), loaded.cacheKey());
        // The failed load counts as well: one failure and one success make 2, and the third
        // request is met from memory.
        QCOMPARE(store.loadCount(QStringLiteral("play")), 2);
    }

    void unknownPictureIsNone()
    {
        QVERIFY(PictureStore::loadPictureResource(QStringLiteral("no_such_picture")).isNull());
    }

    void accessorsHoldTheirPicture()
    {
        const QPixmap first = ostrelle::pictures::times_circle();
        QVERIFY(!first.isNull());
        // The accessor returns the kept picture on the second call, and the shared store has
        // counted a single load for both.
        QCOMPARE(ostrelle::pictures::times_circle().cacheKey(), first.cacheKey());
        QCOMPARE(PictureStore::shared().loadCount(QStringLiteral("times_circle")), 1);
    }

    // On a dark desktop the icons, the highlighted icons and the logo drawn in colours made for a
    // light one come in a lighter colour, which stands out at 3:1 from the dark window and the
    // dark fields alike; the disabled chevron stays fainter than the dark one. The light ones stay.
    void darkVariants_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"copy", "link", "play", "sync_alt", "chevron_down", "copy_highlighted",
                                 "link_highlighted", "play_highlighted", "chevron_down_blue", "Keylarge",
                                 "chevron_down_darkmode", "cogs_large_white"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void darkVariants()
    {
        QFETCH(QString, name);
        // The desktop has to be dark before the store is asked, and the palette read below must be
        // the dark one too.
        const ostrelle::test::DarkDesktop dark;
        PictureStore store;
        const QPixmap picture = store.picture(name);
        // Recolouring may change the colours but not the size, since the places in the windows are
        // fixed.
        QCOMPARE(picture.size(), PictureStore::loadPictureResource(name).size());
        // The dark form is kept like the plain one and not coloured anew on each request.
        QCOMPARE(store.picture(name).cacheKey(), picture.cacheKey());
        const QColor colour = ostrelle::test::pictureColour(picture);
        const QPalette palette = QApplication::palette();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            const double ratio = ostrelle::contrastRatio(colour, palette.color(role));
            QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1 on role %2").arg(ratio, 0, 'f', 2).arg(role)));
        }
        // With false as second argument the store returns the drawing in its own colours, even on
        // a dark desktop.
        QCOMPARE(store.picture(name, false).toImage(), PictureStore::loadPictureResource(name).toImage());
        // Both forms come from one load: the dark one is made from the loaded drawing, not from a
        // second reading.
        QCOMPARE(store.loadCount(name), 1);
    }

    void darkDisabledChevronIsFainter()
    {
        const ostrelle::test::DarkDesktop dark;
        const QColor window = QApplication::palette().color(QPalette::Window);
        PictureStore store;
        const auto ratio = [&](const char *name) {
            return ostrelle::contrastRatio(ostrelle::test::pictureColour(store.picture(QLatin1String(name))), window);
        };
        // Fainter means less than half the contrast: with 9:1 for the enabled chevron, the
        // disabled one has to stay below 4.5:1.
        QVERIFY(ratio("chevron_down_disabled") < ratio("chevron_down_darkmode") / 2);
        // chevron_down is asked for by its plain name here and comes back in its lighter
        // dark-desktop colour.
        QVERIFY(ratio("chevron_down_disabled") < ratio("chevron_down") / 2);
    }

    void imgKeepsTheCopyDrawingAsText()
    {
        const ostrelle::img copy;
        QFile file(QStringLiteral(":/pictures/copy.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(copy.copyXml, QString::fromUtf8(file.readAll()));
        // Two empty texts would pass the comparison above, so this makes sure that there is a
        // drawing at all.
        QVERIFY(copy.copyXml.startsWith(QLatin1String("<svg")));
        QVERIFY(copy.SvgPicture.isNull());
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included below the class it
// describes.
OSTRELLE_REGISTER_TEST(PicturesTest)
#include "tst_pictures.moc"
