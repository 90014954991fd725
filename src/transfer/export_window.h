#pragma once
// The export sheet: it shows an export key of its own, unlocks the store with the master
// password typed into it, seals every record and folder under the key and writes them to the
// file the user picks. It prints the key, with the file last written, for the import later.
// The program has one export sheet at a time; once closed it is gone with its key.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrelle {

class ExportWindow : public QDialog {
    Q_OBJECT

public:
    // A sheet over `window` with a newly generated key (reading "o", or writing its defaults).
    explicit ExportWindow(QWidget *window);

    // The open export sheet, shown again, or a new one over `window`, shown window-modal.
    static ExportWindow *openSheet(QWidget *window);
    // The open export sheet, or nullptr.
    static ExportWindow *current();

    // Unlocks, builds and seals the document, asks for the file and writes it. Every failure
    // shows a message and leaves the fields and `saved_file` as they were.
    void ExportButton_Action();
    // Prints the page of printPageText: the key, and the file once one has been written.
    void PushButton1_Action();
    // Closes the sheet.
    void ExportButton1_Action();

    // The file written by the last export of this sheet; empty until one has been written.
    QString saved_file;

private:
    void buildDesign();

    QLineEdit *MasterPasswordInput = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EncryptionKeyInput = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *ExportButton1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *ExportButton = nullptr;
};

} // namespace ostrelle
