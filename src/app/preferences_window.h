#pragma once
// The sheet in which the user edits the preferences. It shows the values of "p" as they were
// when it opened and writes "p" on Save; the running main window keeps what it read at start.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrelle {

class PreferencesWindow : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesWindow(QWidget *parent = nullptr);

    // Opens a new sheet on `parent` (modal to that window only), centred over it at its top and
    // kept on the screen, and returns at once; the sheet deletes itself when it closes.
    static PreferencesWindow *openSheet(QWidget *parent);

    // Checks the minutes and writes "p"; false, with a message, when the minutes are refused.
    bool save();

private:
    void buildDesign();
    void PushButton1_Action();
    void PushButton2_Action();

    QLabel *Label1 = nullptr;
    QLineEdit *SessionDurationInput = nullptr;
    QCheckBox *AdvancedOptionsCheckBox = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *ShellPathInput = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;
};

} // namespace ostrelle
