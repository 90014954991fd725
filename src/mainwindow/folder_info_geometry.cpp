/*
 * Computes just the description's height; both tops keep the struct's defaults.
 */
#include "mainwindow/folder_info_geometry.h"

#include "mainwindow/width_fitting.h"

namespace ostrelle::mainwindow {

FolderInfoGeometry folderInfoGeometry(const platform::TextMeasurer &measurer, const QString &description,
                                      platform::FontSpec descriptionFont, int descriptionWidth)
{
    // The font is a by-value copy, so the caller's keeps its weight.
    descriptionFont.bold = false;
    FolderInfoGeometry geometry;
    geometry.descriptionHeight = measuredTextHeight(measurer, description, descriptionFont, descriptionWidth) + 4;
    return geometry;
}

} // namespace ostrelle::mainwindow
