#include "box_answerer.h"
#include "mainwindow/passwords_window.h" // check-layers: allowed, the window the login opens
#include "platform_gui/error_boundary.h"
#include "store/credential.h"
#include "store/sqlite.h"
#include "unlock/login_window.h"
#include "unlock_test_support.h"
#include "store_test_support.h"

#include <QPushButton>
#include <QTest>

using namespace ostrelle;
using ostrelle::test::UnlockEnvironment;

namespace {

const QString kPassword = QStringLiteral("correct horse battery staple");
const QString kLongTitle = QStringLiteral("Long notes");

// The records of the store, with their titles: those of the fixture and one whose description
// runs over several pages of their own.
QList<std::pair<qint64, QString>> storedRecords(qint64 longId)
{
    QList<std::pair<qint64, QString>> records;
    const Json expected = test::storeBasicExpected();
    for (const Json &record : expected.at("records"))
        records.append({record.at("id").get<qint64>(), fromStd(record.at("title").get<std::string>())});
    records.append({longId, kLongTitle});
    return records;
}

bool settled()
{
    if (!test::BoxAnswerer::noBoxOpen())
        return false;
    if (const PasswordsWindow *window = test::visibleWindow<PasswordsWindow>())
        return window->postConstructed() && !LoginWindow::current();
    const LoginWindow *login = LoginWindow::current();
    return login && login->MasterPasswordInput->text().isEmpty();
}

} // namespace

class DamagedStoreTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture as a user's store holds it: opened once by the program (so migrated and
    // indexed), with one more record whose long description has pages of its own.
    void initTestCase()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        {
            Credential store(kPassword);
            QVERIFY(store.authenticated);
            sql::Statement pageSize = store.database_connection->prepare("PRAGMA page_size;");
            QVERIFY(pageSize.step());
            m_pageSize = static_cast<int>(pageSize.int64(0));
            const SavePasswordResult saved = store.save_password(
                0, kLongTitle, QStringLiteral("[]"), QString(3000, QLatin1Char('n')), -1, -1, std::nullopt, -1,
                std::nullopt);
            QVERIFY(saved.success);
            m_longId = saved.id;
        }
        m_store = test::fileBytes(env.file("d"));
        QCOMPARE(m_store.size() % m_pageSize, 0);
    }

    void damagedPage_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 1; page <= m_store.size() / m_pageSize; ++page)
            QTest::addRow("page %d", page) << page;
    }

    // One byte changed in the middle of one page; the right password, then the first list, every
    // record opened and a save, as the user does them. Each step either works or names the
    // damaged file, never a crash; and once a message has named it, nothing is written to it.
    void damagedPage()
    {
        QFETCH(int, page);
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        QByteArray damaged = m_store;
        damaged[(page - 1) * m_pageSize + m_pageSize / 2] ^= 0x5a;
        QVERIFY(test::writeFileBytes(env.file("d"), damaged));
        // The real boxes, answered by a user who reads each for a moment.
        platform::Dialogs::setMessageHook({});
        test::BoxAnswerer user;

        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, kPassword);
        login->LoginButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);

        if (PasswordsWindow *window = test::visibleWindow<PasswordsWindow>()) {
            for (const auto &[id, title] : storedRecords(m_longId)) {
                const qsizetype before = user.answered.size();
                // As a click on its row opens it.
                platform::guarded([window, id = id] { window->load_record(id); });
                QTRY_VERIFY(test::BoxAnswerer::noBoxOpen());
                if (user.answered.size() == before)
                    QCOMPARE(window->TitleInput->wholeText(), title);
            }
            platform::guarded([window] { window->load_record(2); });
            if (window->TitleInput->wholeText() == QStringLiteral("Mail")) {
                window->EditButton->click();
                QTest::keyClicks(window->TitleInput, QStringLiteral(" 2"));
                window->SaveButton->click();
                QTRY_VERIFY(test::BoxAnswerer::noBoxOpen());
            }
            if (user.answered.isEmpty())
                QCOMPARE(window->CredentialInstance->find_password(2).title, QStringLiteral("Mail 2"));
        }

        const QString named = sql::Connection::damagedMessage(env.file("d"));
        const QStringList shown = user.answered + env.messages;
        // A login that opened no window must have said why.
        QVERIFY(test::visibleWindow<PasswordsWindow>() || !shown.isEmpty());
        for (const QString &text : shown)
            QVERIFY2(text.contains(named), qPrintable(text));
        if (!shown.isEmpty())
            QCOMPARE(test::fileBytes(env.file("d")), damaged);
    }

private:
    QByteArray m_store;
    qint64 m_longId = 0;
    int m_pageSize = 1;
};

OSTRELLE_REGISTER_TEST(DamagedStoreTest)
#include "tst_damaged_store.moc"
