#include "browser/text_measurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace ostrelle::browser {

double FontMetricsMeasurer::lineWidth(const QString &text, const TextFont &font) const
{
    QFont measured = QGuiApplication::font();
    if (!font.name.isEmpty())
        measured.setFamily(font.name);
    // A size of 0 or less (other than the default's -1) is no size a font can take; the default
    // size stays then.
    if (font.size > 0)
        measured.setPointSizeF(static_cast<qreal>(font.size));
    if (font.bold)
        measured.setBold(true);
    return QFontMetricsF(measured).horizontalAdvance(text);
}

} // namespace ostrelle::browser
