/*
 * Checks that a copied secret carries a marker format beside its text, first on the bare mime data
 * and then on the application's clipboard.
 */
#include "platform_gui/clipboard.h"
#include "test_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <memory>

using namespace ostrelle;

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void secretCopiesCarryTheMark()
    {
        // This data is never given to a clipboard, which would take ownership, so the test frees
        // it.
        const std::unique_ptr<QMimeData> data(platform::secretMimeData(QStringLiteral("a§b-Ü")));
        QCOMPARE(data->text(), QStringLiteral("a§b-Ü"));
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    }

    void theSystemClipboardHoldsTextAndMark()
    {
        // A different text goes in first, so a copy that did nothing fails the comparison below.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        platform::clipboard().copySecret(QStringLiteral("  spaced  "));
        const QMimeData *held = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  spaced  "));
        QCOMPARE(held->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        QGuiApplication::clipboard()->clear();
    }
};

OSTRELLE_REGISTER_TEST(ClipboardTest)
#include "tst_clipboard.moc"
