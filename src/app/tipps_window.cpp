/*
 * Builds the tips window from a table of labels and keeps at most one open. instance() creates it
 * through the shared slot, and closeEvent empties that slot, so the next request makes a new
 * window.
 */
#include "app/tipps_window.h"

#include "app/main_menu_bar.h"
#include "app/window_frame.h"

#include "app/single_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShortcut>

namespace ostrelle {

namespace {
using OpenTippsWindow = SingleWindow<TippsWindow>;

// Positions are in design units; the constructor multiplies them by the window's scale.
struct TipLabel {
    const char *name;
    const char *text;
    int top;
    bool heading;
};

// Headings at left 20 and 100 wide in bold; tip lines at left 43 and 457 wide; all 20 high.
// A tip that runs over two lines is two labels.
constexpr TipLabel tipLabels[] = {
    {"Label1", "Keyboard", 20, true},
    {"Label2", "You can navigate through passwords list and passwords by Arrow keys.", 44, false},
    {"Label6", "Pressing <space> inside listbox or searchfield activates the searchbox", 76, false},
    {"Label7", "and gets you to first position", 93, false},
    {"Label8", "typing chars navigates inside ListBox", 125, false},
    {"Label9", "By <return> or <tab> you can open, close or naviagate through folders", 157, false},
    {"Label4", "Holding down shift or alt by klicking copy button or run button inside", 189, false},
    {"Label5", " a property minimizes the window.", 205, false},
    {"Label10", "Mouse", 237, true},
    {"Label11", "You can re order items or drag folders in the box", 258, false},
};
} // namespace

TippsWindow *TippsWindow::instance()
{
    // The function runs only when no window is open; otherwise the open one is returned as it is.
    return OpenTippsWindow::instance([] { return new TippsWindow; });
}

TippsWindow::TippsWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tipps"));
    MainMenuBar::instance().install(this);
    const double scale = makeFixedCloseOnlyWindow(this, QSize(512, 317));

    for (const TipLabel &tip : tipLabels) {
        auto *label = new QLabel(QString::fromUtf8(tip.text), centralWidget());
        label->setObjectName(QString::fromLatin1(tip.name));
        // Tips contain words such as <space> and <return>, which rich text would take for tags and
        // not show.
        label->setTextFormat(Qt::PlainText);
        if (tip.heading) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        // At a scale of 1.5 a heading's left edge of 20 becomes 30 and its width of 100 becomes
        // 150.
        const QRect design = tip.heading ? QRect(20, tip.top, 100, 20) : QRect(43, tip.top, 457, 20);
        label->setGeometry(qRound(design.x() * scale), qRound(design.y() * scale), qRound(design.width() * scale),
                           qRound(design.height() * scale));
    }

    // Escape closes it, as it closes the program's other small windows and sheets.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// Showing, raising and activating leave a minimised window minimised.
void TippsWindow::showInFront()
{
    // Clears only the minimised bit, so a maximised or full-screen state is kept.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TippsWindow::closeEvent(QCloseEvent *event)
{
    // The base class handles the event first, because only an accepted close may empty the slot;
    // after a refused one the window is still open and must stay reachable.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        OpenTippsWindow::forget(this);
}

} // namespace ostrelle
