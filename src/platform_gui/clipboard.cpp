/*
 * Puts text on the desktop clipboard together with a secrecy hint, and hands callers either that
 * system clipboard or the override that has been set.
 */
#include "platform_gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ostrelle::platform {

namespace {
Clipboard *s_override = nullptr;
} // namespace

QMimeData *secretMimeData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    // The hint is a second format beside the text, so an ordinary paste still gets the plain text.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return data;
}

void SystemClipboard::copySecret(const QString &text)
{
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(secretMimeData(text), QClipboard::Clipboard);
}

Clipboard &clipboard()
{
    static SystemClipboard system;
    return s_override ? *s_override : system;
}

void setClipboardOverride(Clipboard *clipboard)
{
    s_override = clipboard;
}

} // namespace ostrelle::platform
