#pragma once
// The store shows a few modal messages of its own (a failed migration record, a database error
// of a deleted-record entry, ...). The core library has no widgets, so the application installs
// the function that shows them; until then they go to the debug log. No message ever holds a
// key, a password or a record value.
#include <QString>

#include <functional>

namespace ostrelle {

using StoreMessageHandler = std::function<void(const QString &text)>;

// Installs the function that shows the store's messages; an empty one restores the debug log.
void setStoreMessageHandler(StoreMessageHandler handler);

// Shows one message of the store (modal when the application has installed its handler).
void showStoreMessage(const QString &text);

} // namespace ostrelle
