/*
 * Maps a Qt key to the short string that key handlers compare, and that string to hexadecimal. The
 * key decides first, so the text Qt supplies counts only for keys the switch does not list.
 */
#include "widgets/key_text.h"

#include <QKeyEvent>

namespace ostrelle {

QString keyText(int key, const QString &text)
{
    const auto control = [](char code) { return QString(QChar(code)); };
    switch (key) {
    case Qt::Key_Left: return control(0x1C);
    case Qt::Key_Right: return control(0x1D);
    case Qt::Key_Up: return control(0x1E);
    case Qt::Key_Down: return control(0x1F);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return control(0x09);
    case Qt::Key_Return: return control(0x0D);
    case Qt::Key_Enter: return control(0x03);
    case Qt::Key_Escape: return control(0x1B);
    case Qt::Key_Backspace: return control(0x08);
    case Qt::Key_Delete: return control(0x7F);
    case Qt::Key_Home: return control(0x01);
    case Qt::Key_End: return control(0x04);
    case Qt::Key_PageUp: return control(0x0B);
    case Qt::Key_PageDown: return control(0x0C);
    default: return text;
    }
}

QString keyText(const QKeyEvent &event)
{
    return keyText(event.key(), event.text());
}

QString keyCode(const QString &keyText)
{
    // The code is that of the UTF-8 bytes, so a character beyond ASCII gives more than two digits
    // ("é" becomes "C3A9") and an empty key text gives an empty code.
    return QString::fromLatin1(keyText.toUtf8().toHex().toUpper());
}

} // namespace ostrelle
