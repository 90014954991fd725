#pragma once
// The import sheet: it opens an export file with the key the user types, shows the document,
// lets the user edit it until every entry has its members, then unlocks a store of its own with
// the master password, compares the document with the database and merges it by id. Each step
// enables the next; a check mark beside each tells that it has passed. Every import takes a new
// sheet, and the sheet's store lives until the sheet is closed.
//
//   import_window.cpp          construction, the key, reading the file, editing and validation
//   import_window_design.cpp   the controls at their design places and their hook-ups
//   import_window_merge.cpp    the database check and the import
#include "store/json.h"
#include "transfer/import_host.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ostrelle {

class Credential;
class PictureCanvas;

namespace transfer {
struct DocumentCheck;
struct ImportEntries;
}

class ImportWindow : public QDialog {
    Q_OBJECT

public:
    // A sheet over `window`, the key field focused; the opener sets PasswordsWindowInstance and
    // shows it with open().
    explicit ImportWindow(QWidget *window);
    ~ImportWindow() override;

    // --- Reading, editing and validation --------------------------------------------------------
    void EncryptionKeyInput_TextChange();
    // Asks for a file, opens it with the key and shows what it holds: the document indented,
    // then validated, or any other text as it is (empty for a wrong key or another file). The
    // records result line says what went wrong: an empty file, another file, a wrong key or a
    // damaged file, a text that is no export document.
    void ReadFileButton_Action();
    void MasterPasswordInput_TextChange();
    void EditJsonButton_Action();
    void CheckJsonInputButton_Action();
    // Whether the document shown has every member an import needs. Repairs typographic quotes
    // in a text that does not parse, names the missing members in a message (a list or an entry
    // of the wrong kind in the records result line), and on success closes the way back to
    // reading a file and opens the master password field.
    bool json_valid();
    // The document shown, parsed; an empty object when the text is not a JSON object. When the
    // text area shows only the beginning of a large document, the whole document. After a
    // passed check, the document that passed, parsed when it was read or checked.
    Json ParsedJson() const;
    void PushButton1_Action();

    // --- Database check and import --------------------------------------------------------------
    // Reads every entry, unlocks a store with the master password and shows how many records
    // the store holds and how many of the document's would be updated and created. A bad entry,
    // a failed unlock or a database error shows a message and changes nothing.
    void CheckDatabaseButton_Action();
    // After a confirmation when the store holds records: merges the document in one
    // transaction, shows the result lines and rebuilds the main window's folder view. A failure
    // shows a message, writes nothing and leaves the button for another try.
    void ImportButton_Action();

    // The store that the database check unlocked; the import writes through it.
    std::unique_ptr<Credential> CredentialsInstance;
    // The main window whose folder view the import rebuilds.
    ImportHostPointer PasswordsWindowInstance;

private:
    void buildDesign();
    void connectHandlers();
    void showStepPassed(PictureCanvas *mark, bool passed);

    // What json_valid does with a check of the whole text; keeps the document that passed.
    bool applyCheck(transfer::DocumentCheck &&check);
    // Every entry of the document that passed its check, read and checked (ImportError).
    transfer::ImportEntries importEntries() const;
    // Puts `text` into the text area, or its beginning when it is too large to show whole
    // (shown_text.h); `document` when it is an export document.
    void showText(const QString &text, bool document);
    // The text that is checked and imported: the text area's, or the whole of a text shown in part.
    QString wholeText() const;
    // Sets a result line, which keeps its right edge and takes the width its text needs up to the
    // Close button, and is elided (the whole text in its tool tip) beyond that.
    void setResultLine(QLabel *line, const QString &text);
    void fitResultLine(QLabel *line);

    // The whole text while the text area shows only its beginning.
    std::optional<QString> m_wholeText;
    // The document of the last passed check, while its text cannot change: the check and the
    // import read it instead of parsing the text again.
    std::optional<Json> m_document;

    QLineEdit *EncryptionKeyInput = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *ReadFileButton = nullptr;
    QPlainTextEdit *ResultTextArea = nullptr;
    QLineEdit *MasterPasswordInput = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *CheckDatabaseButton = nullptr;
    QPushButton *ImportButton = nullptr;
    QLabel *PasswordsCoundLabel = nullptr;
    QLabel *PasswordsCoundLabel1 = nullptr;
    PictureCanvas *CheckCircleFileImportCanva = nullptr;
    PictureCanvas *CheckCircleDatabaseCanva = nullptr;
    QLabel *WillUpdateCoundLabel = nullptr;
    QLabel *PasswordsCoundLabel3 = nullptr;
    QLabel *WillCreateCoundLabel = nullptr;
    QLabel *PasswordsCoundLabel5 = nullptr;
    PictureCanvas *CheckCircleImportCanva = nullptr;
    QPushButton *EditJsonButton = nullptr;
    QPushButton *CheckJsonInputButton = nullptr;
    QLabel *ImportMessageLabel = nullptr;
    QLabel *FolderImportMessageLabel = nullptr;
    QPushButton *PushButton1 = nullptr;
    QLabel *Label3 = nullptr;
};

} // namespace ostrelle
