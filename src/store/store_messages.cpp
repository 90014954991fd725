/*
 * Keeps one process-wide message function and passes each text to it, or to the debug log while no
 * function is set.
 */
#include "store/store_messages.h"

#include <QDebug>

namespace ostrelle {

namespace {
StoreMessageHandler &handler()
{
    static StoreMessageHandler installed;
    return installed;
}
} // namespace

void setStoreMessageHandler(StoreMessageHandler newHandler)
{
    handler() = std::move(newHandler);
}

void showStoreMessage(const QString &text)
{
    if (handler())
        handler()(text);
    else
        qWarning().noquote() << text;
}

} // namespace ostrelle
