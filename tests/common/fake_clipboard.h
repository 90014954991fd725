#pragma once
// A clipboard that records what the program copies, put in place of the system one for as long
// as it lives.
#include "platform_gui/clipboard.h"

#include <QStringList>

namespace ostrelle::test {

class FakeClipboard final : public platform::Clipboard {
public:
    FakeClipboard() { platform::setClipboardOverride(this); }
    ~FakeClipboard() override { platform::setClipboardOverride(nullptr); }
    FakeClipboard(const FakeClipboard &) = delete;
    FakeClipboard &operator=(const FakeClipboard &) = delete;

    void copySecret(const QString &text) override { secrets << text; }

    QStringList secrets; // every copy, oldest first
};

} // namespace ostrelle::test
