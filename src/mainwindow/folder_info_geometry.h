#pragma once
// Where the folder information view puts a folder's title and description in the form area:
// the title at a fixed height, the description below it as tall as its wrapped text. The
// horizontal placement is the form's own pass (formWidths with the description label hidden).
// No widgets here.
#include "platform_gui/text_measurer.h"

#include <QString>

namespace ostrelle::mainwindow {

struct FolderInfoGeometry {
    int titleTop = 60;         // FolderTitleLabel; it keeps its height and font
    int descriptionTop = 105;  // DescriptionInput
    int descriptionHeight = 0;
};

// `descriptionFont` is the description area's own font (not bold), `descriptionWidth` its width
// before the form's horizontal pass. The height has no lower or upper bound: the text's wrapped
// height + 4 px.
FolderInfoGeometry folderInfoGeometry(const platform::TextMeasurer &measurer, const QString &description,
                                      platform::FontSpec descriptionFont, int descriptionWidth);

} // namespace ostrelle::mainwindow
