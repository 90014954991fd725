// The hint bubbles: the four control arrays a hint is made of, and the entry points that show
// and hide hints.
#include "mainwindow/passwords_window.h"

#include "app/pictures.h"
#include "mainwindow/design_controls.h"

namespace ostrelle {

namespace {

// The icons sit inside their hint's box: a place given in window coordinates is turned into
// the box's own.
PictureCanvas *hintIcon(WindowCanvas *canvas, RoundedRectangle *box, const char *name, const QPixmap &picture,
                        const QRect &geometry)
{
    QWidget *parent = box ? static_cast<QWidget *>(box) : canvas;
    auto *icon = new PictureCanvas(parent);
    icon->setObjectName(QString::fromLatin1(name));
    icon->setBackdrop(picture);
    icon->setGeometry(box ? geometry.translated(-box->geometry().topLeft()) : geometry);
    return icon;
}

} // namespace

void PasswordsWindow::makeHintArrays()
{
    HintLabelBackground.setMaker([this](qint64) {
        auto *box = new RoundedRectangle(m_canvas);
        box->setObjectName(QStringLiteral("HintLabelBackground"));
        box->setGeometry(409, -127, 273, 65);
        box->cornerSize = QSize(16, 16);
        box->borderThickness = 0;
        box->borderColour = QColor(0xFF, 0x26, 0x00);
        box->fillColour = QColor(0xDF, 0x35, 0x00);
        return box;
    });
    HintAlertIcon.setMaker([this](qint64 index) {
        return hintIcon(m_canvas, HintLabelBackground[index], "HintAlertIcon", pictures::ExclamationTriangleWhite(),
                        {631, -115, 40, 35});
    });
    HintCheck.setMaker([this](qint64 index) {
        return hintIcon(m_canvas, HintLabelBackground[index], "HintCheck", pictures::check_circle_white(),
                        {646, -99, 30, 30});
    });
    HintLabel.setMaker([this](qint64) {
        auto *label = new DesignLabel(QStringLiteral("Password copied to clipboard"), m_canvas);
        label->setObjectName(QStringLiteral("HintLabel"));
        label->setGeometry(392, -127, 214, 63);
        label->setAlignment(Qt::AlignCenter);
        setFontPixelSize(label, 14);
        return label;
    });
}

// The hint bubbles come with their own change: the controls are made above, placed and shown by it.
void PasswordsWindow::show_hint(const QString &, bool, qint64) {}

void PasswordsWindow::hide_hint() {}

} // namespace ostrelle
