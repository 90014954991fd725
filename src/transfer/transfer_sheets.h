#pragma once
// What the export and the import sheets share: their kind of window, the unlock from the
// master password typed into them, and the file dialogs and the printer, which tests answer
// through hooks instead of real modal dialogs.
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace ostrelle {
class Credential;
}

namespace ostrelle::transfer {

// A sheet over its parent window, modal to that window only, titled `title`, with a close button
// and no minimise or maximise button, in the design's font. It deletes itself once closed. Call
// it before the controls are made.
void makeSheet(QDialog *sheet, const QString &title);

// A store of its own unlocked with `masterPassword`, or nullptr after the message box
// "Authentication failed" (an empty or wrong password, a data file that cannot be read or is
// damaged; the store's own reason, which never holds a secret, is the explanation).
std::unique_ptr<Credential> unlockStore(QWidget *sheet, const QString &masterPassword);

enum class PrintOutcome { Printed, Cancelled, Failed };

class TransferDialogs {
public:
    // The save dialog for an export file, offering `suggestedName` in the documents folder; the
    // chosen path, empty when cancelled.
    static QString saveFileName(QWidget *parent, const QString &suggestedName);
    // The open dialog for an export file; the chosen path, empty when cancelled.
    static QString openFileName(QWidget *parent);
    // The print dialog for a new printer setup, then one page with `text` (printText).
    static PrintOutcome printPage(QWidget *parent, const QString &text);

    using SaveHook = std::function<QString(const QString &suggestedName)>;
    using OpenHook = std::function<QString()>;
    using PrintHook = std::function<PrintOutcome(const QString &text)>;
    // Tests replace the real dialogs; an empty hook restores them.
    static void setSaveHook(SaveHook hook);
    static void setOpenHook(OpenHook hook);
    static void setPrintHook(PrintHook hook);
};

// Draws `text` on one page of `printer`, in the default font and without wrapping (each line
// end starts a new line), one inch in from the left and the top of the page's drawing area.
// False when the printer cannot be drawn on.
bool printText(QPrinter &printer, const QString &text);

} // namespace ostrelle::transfer
