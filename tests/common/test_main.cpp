#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTest>
#ifdef OSTRELLE_TEST_GUI
#include "connect_windows.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace ostrelle::test {

std::vector<TestFactory> &registry()
{
    static std::vector<TestFactory> factories;
    return factories;
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(OSTRELLE_FIXTURES_DIR) + QLatin1Char('/') + name;
}

bool copyFixture(const QString &name, const QString &target)
{
    QDir source(fixturePath(name));
    if (!source.exists() || !QDir().mkpath(target))
        return false;
    const auto files = source.entryList(QDir::Files);
    for (const QString &file : files) {
        const QString to = target + QLatin1Char('/') + file;
        QFile::remove(to);
        if (!QFile::copy(source.filePath(file), to))
            return false;
        // The copies must be writable like real data files, whatever the checkout gave the originals.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

} // namespace ostrelle::test

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
#ifdef OSTRELLE_TEST_GUI
    ostrelle::connectWindows();
#endif
    // OSTRELLE_TEST_CLASS=<class name> runs that class alone, so that a test function named on
    // the command line is not looked for in every other class.
    const QByteArray only = qgetenv("OSTRELLE_TEST_CLASS");
    int failures = 0;
    for (const auto &factory : ostrelle::test::registry()) {
        auto object = factory();
        if (!only.isEmpty() && only != object->metaObject()->className()
            && !QByteArray(object->metaObject()->className()).endsWith("::" + only))
            continue;
        failures += QTest::qExec(object.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
