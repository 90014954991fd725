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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TippsWindow();
};

} // namespace ostrelle
