// Every writer of a data file puts a new regular file of its owner in the file's place: a link
// there is replaced, never written through, and what it points to stays as it was.
#include "temporary_data_folder.h"
#include "app/preferences.h"
#include "mainwindow/main_window_settings.h"
#include "planted_links.h"
#include "platform/data_folder.h"
#include "store/password.h"
#include "test_registry.h"
#include "unlock/login_position.h"
#include "unlock/setup_save.h"

#include <QRegularExpression>
#include <QTest>

using ostrelle::platform::DataFolder;
using Target = ostrelle::test::PlantedLinks::Target;

namespace {
// Each value stands for one call in write(), so that a table row can name its writer; a new value
// needs a case there as well as a row in the table below.
enum class Writer { Preferences, GeneratorSettings, LoginPosition, MainWindowSettings, SetupSave };

// Runs the chosen writer with fixed values. A QVERIFY that fails in here returns from this helper
// alone: the failure is recorded, and the test goes on to its own checks.
void write(Writer writer)
{
    switch (writer) {
    case Writer::Preferences:
        ostrelle::Preferences::write(3600, QStringLiteral("/tmp"), true);
        break;
    case Writer::GeneratorSettings:
        // The generator reads its settings first, here the file behind the link.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        ostrelle::Password().write_settings_to_file();
        break;
    case Writer::LoginPosition:
        QVERIFY(ostrelle::unlock::writeLoginPosition(DataFolder::filePath(QStringLiteral("x")), QRect(40, 30, 661, 373)));
        break;
    case Writer::MainWindowSettings:
        ostrelle::writeMainWindowSettings(DataFolder::filePath(QStringLiteral("w")), ostrelle::MainWindowSettings());
        break;
    case Writer::SetupSave: {
        ostrelle::unlock::SetupValues values;
        values.masterPassword = QStringLiteral("Abc!1234");
        values.masterTime = 1;
        values.masterMemory = 64;
        values.databaseKey = QString(24, QLatin1Char('d'));
        values.recordKey = QString(24, QLatin1Char('r'));
        values.recordTime = 1;
        values.recordMemory = 64;
        ostrelle::unlock::saveSetup(values, QStringLiteral("salt-of-the-test"), true,
                                    ostrelle::unlock::StoreFiles::inDataFolder());
        break;
    }
    }
}
} // namespace

// Test columns travel in a QVariant, which needs the type declared at global scope before
// addColumn names it.
Q_DECLARE_METATYPE(Writer)

using Links = QMap<QString, Target>;
// The macro takes one argument, and the comma between the map's two types would split it in two,
// hence the alias.
Q_DECLARE_METATYPE(Links)

class DataFileWritersTest : public QObject {
    Q_OBJECT

private slots:
    void linkInTheFilesPlace_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Links>("links");      // planted in the data folder, by name
        QTest::addColumn<QStringList>("files"); // the data files written
        QTest::newRow("preferences") << Writer::Preferences << Links{{"p", Target::File}} << QStringList{"p"};
        QTest::newRow("generator settings")
            << Writer::GeneratorSettings << Links{{"o", Target::File}} << QStringList{"o"};
        // The link's name has to be the one that write() passes to filePath, here x; otherwise the
        // writer would find no link in its way.
        QTest::newRow("login window position")
            << Writer::LoginPosition << Links{{"x", Target::File}} << QStringList{"x"};
        QTest::newRow("main window settings")
            << Writer::MainWindowSettings << Links{{"w", Target::File}} << QStringList{"w"};
        // The store's files and the mark that commits their replacement.
        QTest::newRow("setup save")
            << Writer::SetupSave
            << Links{{"s", Target::File}, {"y", Target::Folder}, {"d", Target::File}, {"replacing", Target::Nothing}}
            << QStringList{"d", "s", "y"};
    }

    void linkInTheFilesPlace()
    {
        QFETCH(Writer, writer);
        QFETCH(Links, links);
        QFETCH(QStringList, files);
        ostrelle::test::TemporaryDataFolder folder;
        ostrelle::test::PlantedLinks planted;
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            QVERIFY(planted.plant(folder.filePath(it.key()), it.value()));

        write(writer);
        // A writer that followed a link would still leave the right data under the right name, so
        // the targets are checked for themselves.
        QVERIFY(planted.targetsUnchanged());
        for (const QString &name : files)
            QVERIFY2(ostrelle::test::isPrivateRegularFile(folder.filePath(name)), qPrintable(name));
        // The whole listing is compared, so a leftover temporary file or the planted link named
        // "replacing" fails the row. QDir::System makes entryList report a link to nothing as
        // well. The names come back sorted, which is why the setup row lists d, s, y.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 files);
    }
};

OSTRELLE_REGISTER_TEST(DataFileWritersTest)
#include "tst_data_file_writers.moc"
