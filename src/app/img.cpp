/*
 * Registers the embedded resources before opening one SVG file among them, then keeps its markup
 * as UTF-8 text, unrendered.
 */
#include "app/img.h"

#include "app/pictures.h"

#include <QFile>

#include <stdexcept>

namespace ostrelle {

img::img()
{
    ensurePictureResources();
    QFile file(QStringLiteral(":/pictures/copy.svg"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The picture copy.svg could not be read.");
    copyXml = QString::fromUtf8(file.readAll());
}

} // namespace ostrelle
