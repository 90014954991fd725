#include "box_answerer.h"
#include "browser/search_passwords_box.h" // check-layers: allowed, the list of the window the login opens
#include "mainwindow/main_window_settings.h" // check-layers: allowed, the last record the window reopens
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

bool settled()
{
    if (!test::BoxAnswerer::noBoxOpen())
        return false;
    if (const PasswordsWindow *window = test::visibleWindow<PasswordsWindow>())
        return window->postConstructed() && !LoginWindow::current();
    const LoginWindow *login = LoginWindow::current();
    return login && login->MasterPasswordInput->text().isEmpty();
}

// The ids of the records the list shows with every folder opened once, as the user opens them
// one after the other.
QSet<qint64> listedRecords(SearchPasswordsBox &list)
{
    QSet<qint64> listed;
    QSet<qint64> opened;
    for (bool more = true; more;) {
        more = false;
        for (int i = 0; i < list.rowCount() && !more; ++i) {
            const browser::ListRow row = list.row(i);
            if (row.kind == browser::RowKind::Password) {
                listed.insert(row.id);
            } else if (!opened.contains(row.id)) {
                opened.insert(row.id);
                more = true;
                if (!list.isRowExpanded(i))
                    platform::guarded([&list, i] { list.setRowExpanded(i, true); });
            }
        }
        if (more && !QTest::qWaitFor([] { return test::BoxAnswerer::noBoxOpen(); }, 5000))
            return {};
    }
    return listed;
}

} // namespace

class DamagedStoreTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture as a user's store holds it: opened once by the program (so migrated and
    // indexed), with folders one inside the other, records at every level and one record whose
    // long description has pages of its own; the window last showed a record in a folder.
    void initTestCase()
    {
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        const Json expected = test::storeBasicExpected();
        for (const Json &record : expected.at("records"))
            m_records.insert(record.at("id").get<qint64>(), fromStd(record.at("title").get<std::string>()));
        {
            Credential store(kPassword);
            QVERIFY(store.authenticated);
            sql::Statement pageSize = store.database_connection->prepare("PRAGMA page_size;");
            QVERIFY(pageSize.step());
            m_pageSize = static_cast<int>(pageSize.int64(0));
            const qint64 home = store.create_folder(QStringLiteral("Home"), QString(), 0, 3, std::nullopt, -1, std::nullopt);
            m_lastFolder = store.create_folder(QStringLiteral("Cars"), QString(), home, 1, std::nullopt, -1, std::nullopt);
            QVERIFY(home > 0 && m_lastFolder > 0);
            const qint64 folders[] = {0, home, m_lastFolder, 3, 4};
            for (int i = 0; i < 10; ++i) {
                const QString title = QStringLiteral("Record %1").arg(i);
                const SavePasswordResult saved = store.save_password(
                    0, title, QStringLiteral(R"([{"label":"User","value":"user %1","type":"name"}])").arg(i),
                    QString(50 * i, QLatin1Char('d')), folders[i % 5], -1, std::nullopt, -1, std::nullopt);
                QVERIFY(saved.success);
                m_records.insert(saved.id, title);
                if (folders[i % 5] == m_lastFolder)
                    m_lastRecord = saved.id;
            }
            const SavePasswordResult saved = store.save_password(0, QStringLiteral("Long notes"), QStringLiteral("[]"),
                                                                 QString(3000, QLatin1Char('n')), home, -1,
                                                                 std::nullopt, -1, std::nullopt);
            QVERIFY(saved.success);
            m_records.insert(saved.id, QStringLiteral("Long notes"));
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

    // One byte changed in the middle of one page; the right password, then every folder opened,
    // every record opened and a save, as the user does them. The login is refused with the
    // damage named, or the window lists every record (the table and the title index both hold
    // every title, so no one page hides one) and names the damage where it is met; and once a
    // message has named it, nothing is written to the file.
    void damagedPage()
    {
        QFETCH(int, page);
        UnlockEnvironment env;
        QVERIFY(env.copyStoreBasic());
        QByteArray damaged = m_store;
        damaged[(page - 1) * m_pageSize + m_pageSize / 2] ^= 0x5a;
        QVERIFY(test::writeFileBytes(env.file("d"), damaged));
        MainWindowSettings last;
        last.contentGeometry = QRect(40, 40, 900, 600);
        last.lastRecordId = m_lastRecord;
        last.lastFolderId = m_lastFolder;
        writeMainWindowSettings(env.file("w"), last);
        // The real boxes, answered by a user who reads each for a moment.
        platform::Dialogs::setMessageHook({});
        test::BoxAnswerer user;
        // A message never stands over a main window whose list is still empty.
        QStringList overAnEmptyList;
        user.whenOpened = [&] {
            if (const PasswordsWindow *window = test::visibleWindow<PasswordsWindow>();
                window && window->SearchPasswordsBox->rowCount() == 0)
                overAnEmptyList << QApplication::activeModalWidget()->property("text").toString();
        };

        LoginWindow *login = LoginWindow::instance();
        QTest::keyClicks(login->MasterPasswordInput, kPassword);
        login->LoginButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);

        if (PasswordsWindow *window = test::visibleWindow<PasswordsWindow>()) {
            const QList<qint64> ids = m_records.keys();
            QCOMPARE(listedRecords(*window->SearchPasswordsBox), QSet<qint64>(ids.cbegin(), ids.cend()));
            // The title search finds every record whose title holds the text.
            QTest::keyClicks(window->SearchInput, QStringLiteral("Record"));
            QTRY_VERIFY(test::BoxAnswerer::noBoxOpen());
            QSet<qint64> hits;
            for (int i = 0; i < window->SearchPasswordsBox->rowCount(); ++i) {
                if (const browser::ListRow row = window->SearchPasswordsBox->row(i); row.kind == browser::RowKind::Password)
                    hits.insert(row.id);
            }
            QCOMPARE(hits.size(), 10);
            for (const auto &[id, title] : m_records.asKeyValueRange()) {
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

        QCOMPARE(overAnEmptyList, QStringList());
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
    QMap<qint64, QString> m_records;
    qint64 m_lastRecord = 0;
    qint64 m_lastFolder = 0;
    int m_pageSize = 1;
};

OSTRELLE_REGISTER_TEST(DamagedStoreTest)
#include "tst_damaged_store.moc"
