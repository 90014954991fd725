#include "app/app.h"
#include "app_test_support.h"
#include "file_mode.h"
#include "lock_files.h"
#include "ordinary_rights.h"
#include "platform/data_folder.h"
#include "platform/data_folder_lock.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/screen.h"
#include "test_registry.h"
#include "unlock/credentials_window.h" // check-layers: allowed, the windows the start-up opens
#include "unlock/login_window.h" // check-layers: allowed, the windows the start-up opens

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using ostrelle::App;
using ostrelle::platform::DataFolder;
using ostrelle::platform::Dialogs;

namespace {
void touch(const QString &folder, const QString &names)
{
    for (const QChar name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}
} // namespace

class StartUpTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_messages;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        DataFolder::setOverride(m_dir->path());
        m_messages.clear();
        Dialogs::setMessageHook([this](const QString &text, const QString &explanation) {
            m_messages << (explanation.isEmpty() ? text : text + QLatin1Char('|') + explanation);
        });
    }

    void cleanup()
    {
        Dialogs::setConfirmHook({});
        ostrelle::test::discardAllWindows();
        DataFolder::setOverride({});
    }

    void filesCheck_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "" << "none";
        QTest::newRow("only other files") << "xpow" << "none";
        QTest::newRow("y") << "y" << "incomplete";
        QTest::newRow("d") << "d" << "incomplete";
        QTest::newRow("s") << "s" << "incomplete";
        QTest::newRow("y d") << "yd" << "incomplete";
        QTest::newRow("y s") << "ys" << "incomplete";
        QTest::newRow("d s") << "ds" << "incomplete";
        QTest::newRow("y d s") << "yds" << "complete";
    }

    void filesCheck()
    {
        QFETCH(QString, present);
        QFETCH(QString, expected);
        touch(m_dir->path(), present);
        QCOMPARE(App::files_check(), expected);
    }

    void dataFolderIsCreatedBeforeAnyFileIsTested()
    {
        const QString folder = m_dir->filePath(QStringLiteral("not/yet/there"));
        DataFolder::setOverride(folder);
        QCOMPARE(App::files_check(), QStringLiteral("none"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(App::data_folder(), folder);
    }

    void uncreatableDataFolderNamesTheFolder()
    {
        touch(m_dir->path(), QStringLiteral("f"));
        const QString folder = m_dir->filePath(QStringLiteral("f/data"));
        DataFolder::setOverride(folder);
        {
            App app(App::StartDecision::NotScheduled);
            QVERIFY(!app.checkDataFolder());
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages.first().endsWith(QLatin1Char('|') + folder));
            // A decision that comes due while the message is open decides nothing.
            app.post_constructor();
            QCOMPARE(m_messages.size(), 1);
        }

        // The start-up decision ends the run the same way instead of raising.
        App app(App::StartDecision::NotScheduled);
        app.post_constructor();
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList());
    }

    // A change of the master password that a crash cut short after its mark: the start-up
    // check completes it before any window reads the store; without the mark it removes what
    // the save left behind. Either way the three files belong together again.
    void interruptedReplacementIsRepairedBeforeAnyWindow_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("after the mark: completed") << true;
        QTest::newRow("before the mark: undone") << false;
    }

    void interruptedReplacementIsRepairedBeforeAnyWindow()
    {
        QFETCH(bool, marked);
        const QDir folder(m_dir->path());
        const auto write = [&](const char *name, const QByteArray &content) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write("s", "new s");
        write("y", "old y");
        write("d", "d");
        write("y.saving", "new y");
        if (marked)
            write("replacing", QByteArray());
        else
            write("s.saving", "another s");

        App app(App::StartDecision::NotScheduled);
        QVERIFY(app.checkDataFolder());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(folder.entryList(QDir::Files), (QStringList{"d", "lock", "s", "y"}));
        QCOMPARE(ostrelle::test::fileContent(folder.filePath(QStringLiteral("y"))),
                 marked ? QByteArray("new y") : QByteArray("old y"));
        QCOMPARE(ostrelle::test::fileContent(folder.filePath(QStringLiteral("s"))), QByteArray("new s"));
    }

    // A second start on a folder that a running program holds: one message, then the run ends
    // with every file as it was (not even a crash's leftovers repaired, nor a mode changed) and
    // no window, even when the start-up decision comes due while the message is open.
    void secondStartTouchesNothing()
    {
        const QDir folder(m_dir->path());
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadGroup | QFile::ExeGroup));
        touch(m_dir->path(), QStringLiteral("ydsw"));
        for (const char *name : {"y.saving", "p.writing"}) {
            QFile leftover(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(leftover.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("w")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const ostrelle::platform::DataFolderLock running(m_dir->path());
        QVERIFY(running.state() == ostrelle::platform::DataFolderLock::State::Held);
        const auto snapshot = [&] {
            QStringList entries;
            for (const QFileInfo &info : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                entries << info.fileName() + QStringLiteral(" %1").arg(info.permissions().toInt(), 0, 16);
            return entries;
        };
        const QStringList before = snapshot();

        App app; // its start-up decision 10 ms from now
        Dialogs::setMessageHook([this](const QString &text, const QString &explanation) {
            m_messages << text + QLatin1Char('|') + explanation;
            QTest::qWait(60); // the message stays open past the decision's time
        });
        QVERIFY(!app.checkDataFolder());
        QCOMPARE(m_messages, QStringList{QStringLiteral("Ostrelle is already running.|Only one Ostrelle at a time "
                                                        "can work with the data folder %1.")
                                             .arg(m_dir->path())});
        QTest::qWait(30);
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(snapshot(), before);
    }

    // The lock of a run that was killed blocks nothing; the folder and its files become private.
    void startAfterAKilledRun()
    {
        const QDir folder(m_dir->path());
        touch(m_dir->path(), QStringLiteral("ydsw"));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("y")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        {
            // A lock file as the killed run left it: its own content, another process id.
            QLockFile model(folder.filePath(QStringLiteral("lock")));
            QVERIFY(model.tryLock(0));
            QByteArray content = ostrelle::test::fileContent(folder.filePath(QStringLiteral("lock")));
            model.unlock();
            QFile left(folder.filePath(QStringLiteral("lock")));
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write(QByteArray::number(pid) + content.mid(content.indexOf('\n')));
        }

        App app(App::StartDecision::NotScheduled);
        QVERIFY(app.checkDataFolder());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(ostrelle::test::fileMode(m_dir->path()), 0700u);
        for (const QString &name : folder.entryList(QDir::Files))
            QCOMPARE(ostrelle::test::fileMode(folder.filePath(name)), 0600u);
        // Held now: the next start is the second one.
        QCOMPARE(ostrelle::platform::DataFolderLock(m_dir->path()).state(),
                 ostrelle::platform::DataFolderLock::State::HeldByAnother);
    }

    // A write that a kill cut short left its temporary "<name>.writing"; the start removes such
    // files once it holds the lock, and nothing else: not what only looks like one, nor the
    // database engine's journal, which must be played back.
    void leftTemporariesAreRemoved()
    {
        const QDir folder(m_dir->path());
        touch(m_dir->path(), QStringLiteral("yds"));
        for (const char *name :
             {"p.writing", "x.writing", "replacing.writing", "d-journal", "writing", "p.writing.old"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half of a con");
        }
        // A folder and a link of that form were not made by a write.
        QVERIFY(folder.mkpath(QStringLiteral("o.writing/kept")));
        QTemporaryDir outside;
        QFile target(outside.filePath(QStringLiteral("target")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        QVERIFY(QFile::link(target.fileName(), folder.filePath(QStringLiteral("w.writing"))));

        App app(App::StartDecision::NotScheduled);
        QVERIFY(app.checkDataFolder());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{"d", "d-journal", "lock", "o.writing", "p.writing.old", "s", "w.writing", "writing",
                              "y"}));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("o.writing/kept"))));
        QVERIFY(QFileInfo::exists(target.fileName()));
    }

    // Whatever the data folder's lock file holds, the start ends in a window or in one clear
    // message: only a program that holds the file's kernel lock keeps a start out, whatever
    // process id the file names, and of another computer's lock the user decides. A start-up
    // decision that comes due while a question or message is open runs once the folder is
    // opened (a first run here: the setup window).
    void lockFiles_data()
    {
        using ostrelle::test::LockFile;
        QTest::addColumn<LockFile>("lock");
        QTest::addColumn<bool>("openAnyway"); // the answer to the question about another computer
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("messages");
        const QString running = QStringLiteral("Ostrelle is already running.|Only one Ostrelle at a time can work "
                                               "with the data folder %1.");
        const QString question = QStringLiteral(
            "Open Anyway|Ostrelle may be running on another computer.|The data folder %1 is locked by Ostrelle "
            "on the computer \"far-away\". If Ostrelle still runs there, changes made on one computer can "
            "overwrite those made on the other. Open the folder here only when Ostrelle is not running there.");
        QTest::newRow("empty") << LockFile::Empty << false << true << QStringList() << QStringList();
        QTest::newRow("not a lock") << LockFile::NotALock << false << true << QStringList() << QStringList();
        QTest::newRow("a FIFO") << LockFile::Fifo << false << true << QStringList() << QStringList();
        QTest::newRow("an empty folder") << LockFile::EmptyFolder << false << true << QStringList() << QStringList();
        QTest::newRow("a folder that is not empty")
            << LockFile::FullFolder << false << false << QStringList()
            << QStringList{QStringLiteral("The data folder could not be locked.|The folder %1/lock stands in the place "
                                          "of the lock file and is not empty. Move it out of the data folder, then "
                                          "start Ostrelle again.")};
        QTest::newRow("unreadable") << LockFile::Unreadable << false << true << QStringList() << QStringList();
        QTest::newRow("left by an ended run") << LockFile::EndedRun << false << true << QStringList()
                                              << QStringList();
        QTest::newRow("left by a run of this process's id")
            << LockFile::SameProcessId << false << true << QStringList() << QStringList();
        QTest::newRow("held by a running program")
            << LockFile::Running << false << false << QStringList() << QStringList{running};
        QTest::newRow("another computer's, opened anyway")
            << LockFile::OtherComputer << true << true << QStringList{question} << QStringList();
        QTest::newRow("another computer's, quit")
            << LockFile::OtherComputer << false << false << QStringList{question} << QStringList();
    }

    void lockFiles()
    {
        QFETCH(ostrelle::test::LockFile, lock);
        QFETCH(bool, openAnyway);
        QFETCH(bool, opens);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, messages);
        const QString path = ostrelle::platform::DataFolderLock::lockFilePath(m_dir->path());
        QVERIFY(ostrelle::test::makeLockFile(lock, path));
        std::optional<ostrelle::test::KernelLock> held;
        if (lock == ostrelle::test::LockFile::Running) {
            held.emplace(path);
            QVERIFY(held->held());
        }
        std::optional<ostrelle::test::OrdinaryRights> rights;
        if (lock == ostrelle::test::LockFile::Unreadable)
            rights.emplace();
        if (lock == ostrelle::test::LockFile::Unreadable && QFile(path).open(QIODevice::ReadOnly))
            QSKIP("running with permissions that ignore the file's mode");
        const QByteArray before = QFileInfo(path).isFile() ? ostrelle::test::fileContent(path) : QByteArray();
        QStringList asked;
        Dialogs::setMessageHook([this](const QString &text, const QString &explanation) {
            m_messages << text + QLatin1Char('|') + explanation;
            QTest::qWait(60); // open past the decision's time
        });
        Dialogs::setConfirmHook([&](const QString &action, const QString &text, const QString &explanation) {
            asked << QStringList{action, text, explanation}.join(QLatin1Char('|'));
            QTest::qWait(60);
            return openAnyway;
        });

        App app; // its start-up decision 10 ms from now
        QCOMPARE(app.checkDataFolder(), opens);
        if (opens)
            ostrelle::LoginWindow::instance();
        QTRY_COMPARE_WITH_TIMEOUT(ostrelle::test::visibleWindowTitles(),
                                  opens ? QStringList{"Setup Credentials"} : QStringList(), 5000);
        QCOMPARE(asked, questions.replaceInStrings(QStringLiteral("%1"), m_dir->path()));
        QCOMPARE(m_messages, messages.replaceInStrings(QStringLiteral("%1"), m_dir->path()));
        if (opens) // the lock is this run's now
            QCOMPARE(ostrelle::platform::DataFolderLock(m_dir->path()).state(),
                     ostrelle::platform::DataFolderLock::State::HeldByAnother);
        else
            QCOMPARE(ostrelle::test::fileContent(path), before);
        if (lock == ostrelle::test::LockFile::FullFolder)
            QCOMPARE(ostrelle::test::fileContent(path + QStringLiteral("/kept")), QByteArray("the user's"));
    }

    // The whole start-up road, as main() runs it, for each state of the data files.
    void routes_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QStringList>("messages");
        const QString incomplete = QStringLiteral(
            "Data Files are incomplete!\nSettings have to be restored.\nAll existing Data will be lost.");
        QTest::newRow("complete: login") << "yds" << QStringList{"Password Login"} << QStringList();
        QTest::newRow("none: first run, login closed")
            << "xp" << QStringList{"Setup Credentials"} << QStringList();
        QTest::newRow("s and d: reset in front of login")
            << "sd" << QStringList{"Password Login", "RESET EXISTING SETTINGS"} << QStringList{incomplete};
        QTest::newRow("y only: reset in front of login")
            << "y" << QStringList{"Password Login", "RESET EXISTING SETTINGS"} << QStringList{incomplete};
    }

    void routes()
    {
        QFETCH(QString, present);
        QFETCH(QStringList, windows);
        QFETCH(QStringList, messages);
        touch(m_dir->path(), present);

        App app;
        app.installMenuBar();
        ostrelle::LoginWindow::instance();
        // The decision waits for the event loop.
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList{"Password Login"});

        // The decision runs 10 ms later; a loaded machine may take longer to get there.
        QTest::qWait(60);
        QTRY_COMPARE_WITH_TIMEOUT(ostrelle::test::visibleWindowTitles(), windows, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_messages, messages, 5000);
        QCOMPARE(ostrelle::LoginWindow::current() != nullptr, windows.contains("Password Login"));

        // It runs once.
        QTest::qWait(30);
        QCOMPARE(ostrelle::test::visibleWindowTitles(), windows);
        QCOMPARE(m_messages, messages);
    }

    void loginWindowExistsOnce()
    {
        ostrelle::LoginWindow *first = ostrelle::LoginWindow::instance();
        QCOMPARE(ostrelle::LoginWindow::instance(), first);
        first->close();
        QCOMPARE(ostrelle::LoginWindow::current(), nullptr);
        QVERIFY(ostrelle::LoginWindow::instance() != nullptr);
        QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList{"Password Login"});
    }

    // A handler that closes the last window and opens another keeps the program running;
    // closing that one ends it.
    void quitsAfterTheLastWindowOnly()
    {
        App app(App::StartDecision::NotScheduled);
        ostrelle::LoginWindow::instance();
        bool runningAfterReset = false;
        QTimer::singleShot(20, [] {
            ostrelle::LoginWindow::current()->close();
            auto *setup = new ostrelle::CredentialsWindow;
            setup->show();
            setup->set_modus_reset_credentials();
        });
        QTimer::singleShot(150, [&] {
            runningAfterReset = true;
            QCOMPARE(ostrelle::test::visibleWindowTitles(), QStringList{"RESET EXISTING SETTINGS"});
            QApplication::closeAllWindows();
        });
        QCOMPARE(ostrelle::test::runUntilQuit(), 0);
        QVERIFY(runningAfterReset);
    }

    void centeredTopLeft_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("even") << QRect(0, 0, 1920, 1080) << QSize(800, 600) << QPoint(560, 240);
        QTest::newRow("odd differences") << QRect(0, 0, 1000, 700) << QSize(979, 679) << QPoint(10, 10);
        QTest::newRow("larger than the screen, odd")
            << QRect(0, 0, 1000, 700) << QSize(1021, 721) << QPoint(-10, -10);
        QTest::newRow("larger than the screen, even")
            << QRect(0, 0, 1280, 800) << QSize(1400, 1000) << QPoint(-60, -100);
        QTest::newRow("screen not at the origin") << QRect(1920, 0, 1280, 1024) << QSize(361, 280)
                                                  << QPoint(1920 + 459, 372);
    }

    void centeredTopLeft()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(App::centeredTopLeft(screen, window), expected);
    }

    // Windows centre themselves while they are built, before Qt has given them their size.
    void centresAWindowByItsFinalSize()
    {
        auto *setup = new ostrelle::CredentialsWindow;
        App::set_window_to_center(setup);
        QVERIFY(setup->height() > 382); // the content and the menu bar
        QCOMPARE(setup->width(), 664);
        // Its frame, title bar included, is centred.
        const QRect screen = ostrelle::platform::mainScreenGeometry();
        const QRect frame = setup->geometry().marginsAdded(ostrelle::platform::frameMargins(setup));
        QVERIFY(qAbs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 1);
        QVERIFY(qAbs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 1);
        delete setup;
    }

    void areYouSureDialog_data()
    {
        QTest::addColumn<bool>("pressAction");
        QTest::newRow("action button") << true;
        QTest::newRow("cancel") << false;
    }

    // The real modal dialog: its action button, and anything else meaning no.
    void areYouSureDialog()
    {
        QFETCH(bool, pressAction);
        QString shownText;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text() + QLatin1Char('|') + box->informativeText();
            const auto buttons = box->buttons();
            for (QAbstractButton *button : buttons) {
                const bool isAction = button->text() == QLatin1String("OK");
                if (isAction == pressAction) {
                    button->click();
                    return;
                }
            }
        });
        QCOMPARE(App::AreYouSureDialog(QStringLiteral("OK"), QStringLiteral("Proceed"),
                                       QStringLiteral("This Action will destroy all your existing data")),
                 pressAction);
        QCOMPARE(shownText, QStringLiteral("Proceed|This Action will destroy all your existing data"));
    }

    void inputColoursFollowDarkMode_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("enabled");
        QTest::addColumn<QColor>("disabled");
        QTest::newRow("light") << QColor(239, 239, 239) << QColor(255, 255, 255) << QColor(234, 234, 234);
        QTest::newRow("dark") << QColor(40, 40, 40) << QColor(27, 27, 27) << QColor(30, 30, 30);
    }

    void inputColoursFollowDarkMode()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, enabled);
        QFETCH(QColor, disabled);
        const QPalette original = QApplication::palette();
        QPalette palette = original;
        palette.setColor(QPalette::Window, window);
        QApplication::setPalette(palette);
        const QColor enabledNow = App::inputEnabledBackgroundColor();
        const QColor disabledNow = App::inputDisabledBackgroundColor();
        QApplication::setPalette(original);
        QCOMPARE(enabledNow, enabled);
        QCOMPARE(disabledNow, disabled);
    }

    void fixedTexts()
    {
        QCOMPARE(App::version(), QStringLiteral("1.3.8"));
        QCOMPARE(App::PasswordRequirementText(),
                 QStringLiteral("At least 8 characters. Please use a secure random password, no regular expression"));
    }
};

OSTRELLE_REGISTER_TEST(StartUpTest)
#include "tst_start_up.moc"
