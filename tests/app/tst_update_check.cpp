/*
 * Runs UpdateCheck::run() against a small local HTTP server and checks which dialog follows, what
 * the call returns, and whether the download page and the quit are asked for. init() points the
 * static settings of UpdateCheck at a new server and at lambdas that record URLs and count quits;
 * cleanup() takes them back. A case sets the server's answer and creates RecordedDialogs before it
 * calls run(), because the dialogs come up during that call. Where the result is checked, it is
 * false for a declined offer and true otherwise.
 */
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/update_check.h"
#include "app_test_support.h"
#include "test_registry.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace ostrelle;
using namespace std::chrono_literals;

namespace {

const QString failureMessage = QStringLiteral("The check for updates could not be done.");

// A plain HTTP server on 127.0.0.1 that answers every request with one status and body, or
// accepts the connection and never answers.
class VersionServer : public QObject {
public:
    VersionServer()
    {
        // Port 0 lets the system choose a free port, which host() then reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void answer(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
    }
    // Status 0 is the mark that serve() looks for; it keeps the connection open and writes
    // nothing.
    void neverAnswer() { m_status = 0; }

    QList<QByteArray> requestLines;

private:
    // Runs for each readyRead of a socket. A request may arrive in pieces, so they are gathered
    // per socket until the blank line that ends the header.
    void serve(QTcpSocket *socket)
    {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        // An unanswered request is not recorded in requestLines either, since this return comes
        // first.
        if (!request.contains("\r\n\r\n") || m_status == 0)
            return;
        requestLines << request.left(request.indexOf("\r\n"));
        const QByteArray reason = m_status == 200 ? "OK" : "Not Found";
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason
                      + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// The version goes in as it is, without JSON escaping, so a case can pass an escape sequence for
// the parser to decode.
QByteArray versionDocument(const QByteArray &version)
{
    return R"({"version":")" + version + R"("})";
}

// A version document of exactly `size` bytes.
QByteArray paddedVersionDocument(const QByteArray &version, qsizetype size)
{
    const QByteArray head = "{\"version\":\"" + version + "\",\"padding\":\"";
    const QByteArray tail = "\"}";
    // The filler takes up what head and tail leave. For "1.3.8" and 65536 bytes, head has 30 and
    // tail 2, so 65504 are added. The size must be at least the length of head and tail together.
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

} // namespace

class UpdateCheckTest : public QObject {
    Q_OBJECT

    std::unique_ptr<VersionServer> m_server;
    QList<QUrl> m_opened;
    int m_quits = 0;

private slots:
    void init()
    {
        m_server = std::make_unique<VersionServer>();
        m_opened.clear();
        m_quits = 0;
        UpdateCheck::setHost(m_server->host());
        // Long enough that a slow machine does not turn an ordinary case into a timeout; the row
        // that wants a timeout sets a shorter one.
        UpdateCheck::setTimeout(10s);
        // Records the address in place of opening a browser, and reports success to the caller.
        UpdateCheck::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        UpdateCheck::setQuitter([this] { ++m_quits; });
    }

    // The settings are static and outlive a case, and two of them hold lambdas that capture this
    // object. They are replaced here before the server goes.
    void cleanup()
    {
        UpdateCheck::setHost({});
        UpdateCheck::setTimeout(0ms);
        UpdateCheck::setUrlOpener({});
        UpdateCheck::setQuitter({});
        m_server.reset();
    }

    void sameVersionIsUpToDate_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("dots") << versionDocument("1.3.8");
        QTest::newRow("underscores") << versionDocument("1_3_8");
        // The largest body that is still accepted; failedCheckSaysSoOnce() has the row that is one
        // byte longer.
        QTest::newRow("exactly 64 KiB") << paddedVersionDocument("1.3.8", 64 * 1024);
    }

    void sameVersionIsUpToDate()
    {
        QFETCH(QByteArray, body);
        m_server->answer(200, body);
        test::RecordedDialogs dialogs;
        // True although nothing was offered: the result does not tell an up-to-date app from an
        // accepted download.
        QVERIFY(UpdateCheck::run(nullptr));
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Your app is up to date")});
        QVERIFY(dialogs.confirmations.isEmpty());
        QVERIFY(m_opened.isEmpty());
        // Comparing the whole list also shows that one check makes exactly one request.
        QCOMPARE(m_server->requestLines, QList<QByteArray>{"GET /apps/ostrelle_current_version HTTP/1.1"});
    }

    void menuItemRunsTheCheck()
    {
        m_server->answer(200, versionDocument("1.3.8"));
        App app(App::StartDecision::NotScheduled);
        // The menu item has to be installed before choose() can find it by its name.
        app.installMenuBar();
        test::RecordedDialogs dialogs;
        QVERIFY(MainMenuBar::instance().choose(nullptr, QStringLiteral("Checkforupdate")));
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Your app is up to date")});
    }

    void otherVersionOffersTheDownload_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("accept");
        QTest::newRow("newer, download") << QByteArray("1.3.9") << true;
        QTest::newRow("newer, cancel") << QByteArray("1.3.9") << false;
        // Any difference from the app's version leads to the offer, so an older version is offered
        // as well, with the same "Newer" text.
        QTest::newRow("older, cancel") << QByteArray("1_3_7") << false;
    }

    void otherVersionOffersTheDownload()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, accept);
        m_server->answer(200, versionDocument(version));
        test::RecordedDialogs dialogs(accept);
        QCOMPARE(UpdateCheck::run(nullptr), accept);

        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialogs.confirmations.size(), 1);
        const auto &offer = dialogs.confirmations.first();
        QCOMPARE(offer.actionCaption, QStringLiteral("Quit App and visit Download page"));
        QCOMPARE(offer.text, QStringLiteral("Newer Version available"));
        // The dialog shows the version with dots, so 1_3_7 is expected as 1.3.7.
        const QString available = QString::fromLatin1(version).replace('_', '.');
        QCOMPARE(offer.explanation,
                 "Your Version: 1.3.8\nAvailable Version: " + available
                     + "\n\nUpdating is done by downloading the new version and replacing the local app by the "
                       "new one. That will not affect the data which are stored by this app.");
        if (accept) {
            // The page is on the host that init() set, not at a fixed address.
            QCOMPARE(m_opened, QList<QUrl>{QUrl(m_server->host() + "/apps/ostrelle")});
            QCOMPARE(m_quits, 1);
        } else {
            QVERIFY(m_opened.isEmpty());
            QCOMPARE(m_quits, 0);
        }
    }

    void failedCheckSaysSoOnce_data()
    {
        QTest::addColumn<int>("status"); // 0: the server never answers; -1: nothing listens
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>");
        QTest::newRow("404 page") << 404 << QByteArray("<html>Not Found</html>");
        QTest::newRow("no version") << 200 << QByteArray(R"({"release":"1.3.9"})");
        QTest::newRow("version not a text") << 200 << QByteArray(R"({"version":139})");
        QTest::newRow("empty body") << 200 << QByteArray();
        // The document is well formed and names another version, so its size of 65537 bytes is the
        // one thing that makes the check fail.
        QTest::newRow("larger than 64 KiB") << 200 << paddedVersionDocument("1.3.9", 64 * 1024 + 1);
        QTest::newRow("never answers") << 0 << QByteArray();
        QTest::newRow("connection refused") << -1 << QByteArray();
    }

    void failedCheckSaysSoOnce()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        if (status == 0) {
            m_server->neverAnswer();
            // Replaces the 10 seconds of init(), which this row would otherwise have to wait out.
            UpdateCheck::setTimeout(300ms);
        } else if (status < 0) {
            // Listening and closing again yields a port that was free a moment ago and that
            // nothing listens on now. The port is read before close(), as a closed server reports
            // 0.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            UpdateCheck::setHost(QStringLiteral("http://127.0.0.1:%1").arg(port));
        } else {
            m_server->answer(status, body);
        }
        // An offer would be accepted here, so a wrong one would also show up as an opened page and
        // a quit.
        test::RecordedDialogs dialogs(true);
        // A failed check returns true, like a finished one; the message is what tells them apart.
        QVERIFY(UpdateCheck::run(nullptr));
        QCOMPARE(dialogs.messages, QStringList{failureMessage});
        QVERIFY(!dialogs.explanations.first().isEmpty());
        QVERIFY(dialogs.confirmations.isEmpty());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_quits, 0);
    }

    // A version is one short line of digits, letters, ".", "-" and "+". Anything else (markup,
    // lines of the server's own) counts as no version and never reaches a dialog.
    void versionIsOneShortLine_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("letters, digits, dot, dash, plus") << QByteArray("1.4.0-beta+build7") << true;
        QTest::newRow("32 characters") << QByteArray(32, '1') << true;
        // One character over the limit; the row above is exactly at it.
        QTest::newRow("33 characters") << QByteArray(33, '1') << false;
        // The doubled backslash puts a backslash and an n into the document, which JSON reads as a
        // line end. The parsed version thus has two lines while the document stays valid.
        QTest::newRow("a second line") << QByteArray("1.3.9\\nDownload it from elsewhere.example") << false;
        QTest::newRow("markup") << QByteArray("<a href='https://elsewhere.example'>1.3.9</a>") << false;
        QTest::newRow("a blank") << QByteArray("1.3 9") << false;
        // The two bytes are one Greek letter in UTF-8, so the JSON is valid and it is the
        // character itself that is refused.
        QTest::newRow("a letter beyond ASCII") << QByteArray("1.3.9\xce\xb1") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void versionIsOneShortLine()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, accepted);
        m_server->answer(200, versionDocument(version));
        test::RecordedDialogs dialogs(false);
        // The result is not used: it is false for the declined offer and true for the failure, and
        // the dialogs show which of them happened.
        UpdateCheck::run(nullptr);
        if (accepted) {
            QVERIFY(dialogs.messages.isEmpty());
            QCOMPARE(dialogs.confirmations.size(), 1);
            // The line ends right behind the version show that it is displayed in full with
            // nothing added to it.
            QVERIFY(dialogs.confirmations.first().explanation.contains(
                QStringLiteral("Available Version: ") + QString::fromLatin1(version) + QStringLiteral("\n\n")));
        } else {
            QCOMPARE(dialogs.messages, QStringList{failureMessage});
            QCOMPARE(dialogs.explanations, QStringList{QStringLiteral("The update server did not send a version.")});
            QVERIFY(dialogs.confirmations.isEmpty());
        }
    }

    // The explanation goes into the real dialog as plain text, never as markup or links.
    void explanationIsShownAsPlainText()
    {
        // No RecordedDialogs here, so run() opens the real message box and blocks until it is
        // closed. A timer that fires while run() waits has to inspect the box and close it.
        m_server->answer(200, versionDocument("1.3.9"));
        bool inspected = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // There is no modal box until the server's answer has arrived, so the first ticks may
            // find none and simply wait for the next.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            // This is the object name Qt gives to the label with a message box's informative text.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            inspected = label && label->text().contains(QStringLiteral("Available Version: 1.3.9"))
                && label->textFormat() == Qt::PlainText && !label->openExternalLinks();
            // Closes the box as a refusal, which lets run() return false. It has to happen even
            // when the label is wrong, or the test would hang.
            box->reject();
        });
        poll.start(20);
        QVERIFY(!UpdateCheck::run(nullptr));
        QVERIFY(inspected);
        QVERIFY(m_opened.isEmpty());
    }
};

OSTRELLE_REGISTER_TEST(UpdateCheckTest)
#include "tst_update_check.moc"
