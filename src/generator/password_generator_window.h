#pragma once
// The password generator window.
#include <QMainWindow>

namespace ostrelle {

class PasswordGeneratorWindow : public QMainWindow {
    Q_OBJECT

public:
    PasswordGeneratorWindow();

    bool _EditCopy_Action();

private:
    void AddMenuHandlers();
};

} // namespace ostrelle
