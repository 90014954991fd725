#include "transfer/import_document.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using namespace ostrelle::transfer;

// An opened document nested 100,000 levels deep (200 KB) asked for gigabytes: its indented form
// grows with the square of the depth (found with the import document fuzz target). Such a text
// is no document: it is shown as it is and does not pass the check.
class ImportDeepDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void deepDocumentIsNoDocument()
    {
        const int depth = 100000;
        const QByteArray opened = QByteArray(R"({"passwords":)") + QByteArray(depth, '[') + QByteArray(depth, ']') + '}';
        QVERIFY(!indentedDocument(opened));
        const DocumentCheck check = checkDocument(QString::fromUtf8(opened));
        QVERIFY(!check.valid);
        QCOMPARE(check.text, QString::fromUtf8(opened));
        QVERIFY(parsedJson(check.text) == Json::object());
    }
};

OSTRELLE_REGISTER_TEST(ImportDeepDocumentTest)
#include "tst_import_deep_document.moc"
