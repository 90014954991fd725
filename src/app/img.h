#pragma once
// A small object that the main window creates once: it keeps a copy of the copy icon's
// drawing as text. Nothing reads it.
#include <QPixmap>
#include <QString>

namespace ostrelle {

class img {
public:
    // Reads the resource "copy.svg" whole; throws std::runtime_error when it cannot be read.
    img();

    QString copyXml;
    QPixmap SvgPicture; // never set
};

} // namespace ostrelle
