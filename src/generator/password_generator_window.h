#pragma once
// The password generator: a small sheet over a window that always shows one generated password
// and makes a new one whenever a setting changes (character classes, length, dash grouping). It
// copies the password, and in row mode sets it into the property row whose menu opened it.
//
//   password_generator_window.cpp          construction, modes, generation, length and keys
//   password_generator_window_design.cpp   the controls at their design places
//   password_generator_window_actions.cpp  copy, Set Password, closing and the saved settings
#include "generator/generator_host.h"
#include "generator/generator_rules.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrelle {

class HintBubbles;
class Password;
class PictureButton;
class UpDownArrows;

class PasswordGeneratorWindow : public QDialog {
    Q_OBJECT

public:
    // A sheet for `window` (its parent, to which it is modal). An index of 1 or more selects
    // row mode: Set Password writes into the property row of that control index through `host`
    // (normally the window itself), which must outlive the sheet or see it closed first. Any
    // other index selects menu mode, which only generates and copies; `host` is then not used.
    // Reads the saved settings ("o", written with the defaults when missing) and shows a password
    // made with them. The caller shows the sheet with open(); it deletes itself once closed.
    PasswordGeneratorWindow(QWidget *window, qint64 index, GeneratorHost *host = nullptr);
    ~PasswordGeneratorWindow() override;

    // Creates a sheet as above and shows it, window-modal; returns at once.
    static PasswordGeneratorWindow *openSheet(QWidget *window, qint64 index, GeneratorHost *host = nullptr);

    // --- Generation -----------------------------------------------------------------------------
    // Replaces the password with a new one made from the controls' present values.
    void generate_password();
    // The settings of the controls as a settings object (nothing is written to "o").
    Password password_class_from_settings() const;
    // Changes the length entry by `delta` (or sets 8 when it is not a whole number), which makes
    // a new password when the text changes.
    void set_password_length(qint64 delta);

    // --- Actions ----------------------------------------------------------------------------------
    // Copies the password (marked as a secret), shows "password copied" in the sheet and gives
    // the password field the focus.
    void copy_password();
    // The Edit menu's Copy: writes "password copied" to the debug log and copies; always handled.
    bool _EditCopy_Action();
    // Row mode: sets the password into the row through the host, shows the host's hint, keeps the
    // row highlighted and lets the form check its changes. Either mode: closes 10 ms later.
    void SetPasswordButton_Action();
    void ClosePushButton_Action();
    void close_me();

    // --- Mode and state (read by tests and by the host) ------------------------------------------
    QString SetPasswordTo;                            // "PasswordsWindow" in row mode, else ""
    GeneratorHost *PasswordWindowInstance = nullptr;  // the host in row mode, else none
    qint64 propertyIndex = -1;                        // the target row's index, -1 in menu mode
    QList<qint64> HintLabelIndexes() const;
    HintBubbles &hints() const { return *m_hints; }

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // --- Design -----------------------------------------------------------------------------------
    void buildDesign();
    void connectHandlers();
    void AddMenuHandlers();
    void showSettings(const Password &settings);
    // Takes the keyboard focus from every control of the sheet, 5 and 20 ms after the sheet is
    // made and again after it first becomes active.
    void scheduleFocusClearing();
    void clearKeyboardFocus();
    bool m_wasActive = false;

    // --- Handlers ---------------------------------------------------------------------------------
    bool LengthInput_KeyDown(const QString &key);
    bool PasswordInput_KeyDown(const QString &key);
    bool Event_KeyDown(const QString &key);
    bool GeneratePasswordCanva_MouseDown(int x, int y);
    bool PropertyCopyButton_MouseDown(int x, int y);
    // Carries out the key's effect; true when it was consumed.
    bool handleKey(generator::KeyPlace place, const QString &key);

    // --- Closing ----------------------------------------------------------------------------------
    // Runs once on every way the sheet closes: releases the host's highlight lock (row mode),
    // then saves the settings when "Save Settings" is ticked.
    void Event_Close();
    void Destructor();
    void save_settings_if_ticked();
    bool m_closed = false;

    // --- Controls ---------------------------------------------------------------------------------
    QWidget *m_content = nullptr; // the design's area below the menu bar; hints are centred in it
    HintBubbles *m_hints = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *UpperCharsCheckBox = nullptr;
    QCheckBox *LowerCharsCheckBox = nullptr;
    QCheckBox *NumbersCheckBox = nullptr;
    QCheckBox *SpecialCharsCheckBox = nullptr;
    QCheckBox *DashSeparationCheckBox = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *LengthInput = nullptr;
    UpDownArrows *LengthUpDownArrows = nullptr;
    QLineEdit *PasswordInput = nullptr;
    PictureButton *GeneratePasswordCanva = nullptr;
    PictureButton *PropertyCopyButton = nullptr;
    QCheckBox *SaveSettingsCheckBox = nullptr;
    QPushButton *ClosePushButton = nullptr;
    QPushButton *SetPasswordButton = nullptr;
};

} // namespace ostrelle
