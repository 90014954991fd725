/*
 * Checks how keyboard modifiers are reduced to shift and option, and that the opener passes
 * addresses on to the desktop's URL handling. For the second, a local object is registered as
 * handler for two schemes, so the addresses land in its list and no browser starts.
 */
#include "platform_gui/modifier_keys.h"
#include "platform_gui/url_opener.h"
#include "test_registry.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

using ostrelle::platform::ModifierState;

// Lets the flags be a column type of the test table, whose values are fetched by type.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// Takes the addresses that QDesktopServices hands to the browser.
class BrowserStandIn : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Has to stay a slot of this name, because the handler is registered by the string "open" and
    // called through the meta-object.
    void open(const QUrl &url) { opened << url; }
};

class DesktopServicesTest : public QObject {
    Q_OBJECT

private slots:
    void modifiersOfAnEvent_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("option");
        QTest::newRow("none") << Qt::KeyboardModifiers() << false << false;
        QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << false;
        QTest::newRow("option is alt") << Qt::KeyboardModifiers(Qt::AltModifier) << false << true;
        QTest::newRow("both") << (Qt::ShiftModifier | Qt::AltModifier) << true << true;
        // Three unrelated flags at once must still give false for both, so a test for "any
        // modifier" would fail here.
        QTest::newRow("control and meta count for neither")
            << (Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier) << false << false;
    }

    void modifiersOfAnEvent()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, shift);
        QFETCH(bool, option);
        QCOMPARE(ostrelle::platform::modifierState(modifiers), (ModifierState{shift, option}));
    }

    // The system opener hands the address to whatever the desktop opens it with, unchanged.
    void systemOpenerHandsTheAddressOver()
    {
        BrowserStandIn browser;
        // Handlers are kept per scheme, so each scheme opened below needs its own.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        ostrelle::platform::SystemUrlOpener opener;
        QVERIFY(opener.open(QStringLiteral("HTTPS://example.org/a?b=c d#e")));
        QVERIFY(opener.open(QStringLiteral("http://")));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(browser.opened.size(), 2);
        // The scheme typed in capitals arrives in lower case and the space in the query equals
        // %20, while the fragment "e" stays a fragment.
        QCOMPARE(browser.opened.at(0), QUrl(QStringLiteral("https://example.org/a?b=c%20d#e")));
        // An address with no host is still handed over; its scheme is all there is to compare.
        QCOMPARE(browser.opened.at(1).scheme(), QStringLiteral("http"));
    }
};

OSTRELLE_REGISTER_TEST(DesktopServicesTest)
#include "tst_desktop_services.moc"
