#pragma once
// Fakes of the URL opener and the modifier keys for widget and editor tests.
#include "platform_gui/modifier_keys.h"
#include "platform_gui/url_opener.h"

#include <QStringList>

namespace ostrelle::test {

class FakeUrlOpener final : public platform::UrlOpener {
public:
    bool open(const QString &address) override
    {
        addresses << address;
        return opens;
    }

    QStringList addresses;
    bool opens = true;  // what open() reports
};

// The keys held down "now"; the test presses and releases them between steps.
class FakeModifierKeys final : public platform::ModifierKeys {
public:
    platform::ModifierState current() const override { return held; }

    platform::ModifierState held;
};

} // namespace ostrelle::test
