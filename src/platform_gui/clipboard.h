#pragma once
// The system clipboard as the program's windows use it. Whatever the program copies is a secret
// or may be one (passwords, record values), so every copy carries the mark by which clipboard
// managers know to keep it out of their history.
#include <QString>

class QMimeData;

namespace ostrelle::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with `text`, unchanged, marked as a secret.
    virtual void copySecret(const QString &text) = 0;
};

// The clipboard of the desktop session, through QClipboard.
class SystemClipboard final : public Clipboard {
public:
    void copySecret(const QString &text) override;
};

// What a secret copy puts on the clipboard: the text as plain text, and beside it the MIME type
// "x-kde-passwordManagerHint" with the value "secret". The caller owns the result.
QMimeData *secretMimeData(const QString &text);

// The program's clipboard: the system one unless a test has put another in its place.
Clipboard &clipboard();
// Tests put a fake in place of the system clipboard; nullptr restores the system one. The fake
// must outlive its use.
void setClipboardOverride(Clipboard *clipboard);

} // namespace ostrelle::platform
