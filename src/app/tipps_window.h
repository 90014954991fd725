#pragma once
// The tips window: keyboard and mouse tips for the main window. At most one is open; everyone
// reaches it through instance().
#include <QMainWindow>

namespace ostrelle {

class TippsWindow : public QMainWindow {
    Q_OBJECT

public:
    // The open tips window; when none is open, a new one is created and shown.
    static TippsWindow *instance();

    // Shows the window in front and active, restored first when it was minimised (the window
    // manager may give it a minimise button of its own).
    void showInFront();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TippsWindow();
};

} // namespace ostrelle
