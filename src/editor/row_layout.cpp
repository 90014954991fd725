/*
 * Computes where property rows stand, how they look and which groups of them need controls, from
 * plain values and without keeping any state. Row tops, band limits and the description's top all
 * build on the same row pitch, so they must change together. Choices that depend on a row's type
 * go through propertyKind, which ignores letter case.
 */
#include "editor/row_layout.h"

#include "editor/property_order.h"

#include <algorithm>
#include <cmath>

namespace ostrelle::editor {

namespace {

bool hasRunButton(PropertyKind kind)
{
    return kind == PropertyKind::Url || kind == PropertyKind::Shell || kind == PropertyKind::HiddenShell;
}

} // namespace

int separatorLineY(int rowTop, int valueInputHeight)
{
    // Halves round up: (60 - h) / 2 with h odd ends in .5.
    const int half = static_cast<int>(std::floor((60 - valueInputHeight) / 2.0 + 0.5));
    return rowTop + valueInputHeight - 30 + half + 1;
}

int rowInputHeight(int fontNeeds)
{
    return std::max(kValueInputHeight, fontNeeds);
}

int rowPitch(int rowHeight)
{
    // Height 22 gives 30 and height 28 gives 36; a height below 22 still gives 30.
    return std::max(kRowPitch, rowHeight + kRowPitch - kValueInputHeight);
}

RowGeometry rowGeometry(const FormLayoutValues &layout, qint64 position, const QString &type)
{
    const int valueInputHeight = layout.rowHeight;
    // Half of the extra height, rounded down: inputs 27 high move the buttons down by 2, inputs 28
    // high by 3. Lower inputs never move them up.
    const int buttonsDown = std::max(0, valueInputHeight - kValueInputHeight) / 2;
    RowGeometry row;
    row.top = layout.form_top + static_cast<int>(rowPitch(layout.rowHeight) * position);
    row.copyButtonTop = row.top + 2 + buttonsDown;
    row.runButtonTop = row.top + 2 + buttonsDown;
    row.menuButtonTop = row.top + 3 + buttonsDown;
    row.labelLeft = layout.Form_left;
    row.labelWidth = layout.form_labels_right - layout.Form_left;
    row.valueLeft = layout.form_values_left;
    // A run button takes 22 px more, the same step as between the buttons in rowButtonLefts. With
    // values from 200 to 500 the input is 256 wide, or 234 beside a run button.
    row.valueWidth = layout.form_right - layout.form_values_left - (hasRunButton(propertyKind(type)) ? 66 : 44);
    const int lineY = separatorLineY(row.top, valueInputHeight);
    row.labelLine = {layout.Form_left + 4, layout.form_labels_right - 4, lineY};
    row.valueLine = {layout.form_values_left + 4, layout.form_right - 26, lineY};
    return row;
}

int descriptionTop(const FormLayoutValues &layout, qsizetype rowCount)
{
    return layout.form_top + static_cast<int>(rowPitch(layout.rowHeight) * rowCount);
}

qint64 rowBand(qint64 position)
{
    return position / kRowsPerBand;
}

std::vector<qint64> bandsNearSight(qint64 firstInSight, qint64 lastInSight, qsizetype rowCount)
{
    std::vector<qint64> bands;
    if (rowCount <= 0)
        return bands;
    const qint64 lastBand = rowBand(rowCount - 1);
    // Clamping keeps the extra band on either side within the record. For 200 rows the last band
    // is 6, so band 1 in sight gives 0, 1 and 2, and 6 is added below.
    const qint64 first = std::clamp<qint64>(firstInSight - 1, 0, lastBand);
    const qint64 last = std::clamp<qint64>(lastInSight + 1, 0, lastBand);
    // The two tests on the sight range do not change during the loop. They keep it from running at
    // all when no band is in sight, so that only the last band is returned.
    for (qint64 band = first; band <= last && firstInSight >= 0 && firstInSight <= lastInSight; ++band)
        bands.push_back(band);
    // Skipped when the loop has already reached the last band, which keeps each band single.
    if (bands.empty() || bands.back() != lastBand)
        bands.push_back(lastBand);
    return bands;
}

BandSpan bandSpan(const FormLayoutValues &layout, qint64 band, qsizetype rowCount)
{
    const qint64 first = band * kRowsPerBand;
    // The outer max keeps a band past the last row empty instead of negative: for 40 rows, band 2
    // starts at row 64, and its end is raised from 40 to 64.
    const qint64 end = std::max(first, std::min<qint64>(first + kRowsPerBand, rowCount));
    BandSpan span;
    const int pitch = rowPitch(layout.rowHeight);
    span.top = band == 0 ? 0 : layout.form_top + static_cast<int>(pitch * first);
    // Uses the same formula as the next band's top, so bands meet without gap or overlap. With
    // form_top 130, pitch 30 and 40 rows, band 0 covers 0 to 1090 and band 1 covers 1090 to 1330.
    span.bottom = end > first ? layout.form_top + static_cast<int>(pitch * end) : span.top;
    return span;
}

RowButtonLefts rowButtonLefts(int windowWidth)
{
    // The order is menu, copy, run, from right to left: 762, 740 and 718 in a window 800 wide.
    return {windowWidth - 38, windowWidth - 60, windowWidth - 82};
}

QString runPictureName(const QString &type)
{
    switch (propertyKind(type)) {
    case PropertyKind::Url:
        return QStringLiteral("link");
    case PropertyKind::Shell:
    case PropertyKind::HiddenShell:
        return QStringLiteral("play");
    default:
        return QString();
    }
}

RowAccessibleNames rowAccessibleNames(const QString &type, const QString &label)
{
    const QString value = label.isEmpty() ? QStringLiteral("value") : label;
    RowAccessibleNames names;
    names.valueInput = value;
    names.copyButton = QStringLiteral("Copy %1").arg(value);
    switch (propertyKind(type)) {
    case PropertyKind::Url: names.runButton = QStringLiteral("Open %1").arg(value); break;
    case PropertyKind::Shell:
    case PropertyKind::HiddenShell: names.runButton = QStringLiteral("Run %1").arg(value); break;
    default: break;
    }
    names.menuButton = QStringLiteral("Menu of %1").arg(value);
    return names;
}

QString labelInputAccessibleName(qint64 position)
{
    return QStringLiteral("Label of row %1").arg(position + 1);
}

bool maskedWhenMade(const QString &type)
{
    return propertyKind(type) == PropertyKind::Password;
}

bool separatorLinesShown(const QString &type)
{
    return propertyKind(type) == PropertyKind::Separator;
}

RowLook rowLook(const QString &type, bool editMode, const Appearance &appearance)
{
    const PropertyKind kind = propertyKind(type);
    RowLook look;
    look.labelInputVisible = editMode;
    look.labelInputReadOnly = !editMode;
    look.staticLabelVisible = !editMode;
    look.valueInputReadOnly = !editMode;
    if (!editMode && kind == PropertyKind::Password)
        look.valueMasked = true;
    // In the dark appearance the entry stays empty, so the pass leaves the inputs' background
    // alone.
    if (!appearance.dark)
        look.inputBackground = editMode ? appearance.enabledInput : appearance.disabledInput;

    // The menu of a password row offers show and generate also while viewing.
    look.menuEnabled = editMode || kind == PropertyKind::Password;
    look.menuCursor = look.menuEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor;
    // A disabled button looks disabled in both appearances; the picture store draws the
    // disabled chevron fainter in the dark one.
    if (!look.menuEnabled)
        look.menuPicture = QStringLiteral("chevron_down_disabled");
    else
        look.menuPicture = appearance.dark ? QStringLiteral("chevron_down_darkmode") : QStringLiteral("chevron_down");

    // Has to come after the general settings, because it overrides the label input's visibility
    // set from the mode. The static label is left as it was, so a separator keeps its caption
    // while viewing.
    if (kind == PropertyKind::Separator) {
        look.labelInputVisible = false;
        look.valueInputVisible = false;
        look.copyButtonVisible = false;
        look.linesVisible = true;
    }
    return look;
}

TitlePlacement titlePlacement(bool newRecordInFolder)
{
    TitlePlacement placement;
    placement.folderPathShown = newRecordInFolder;
    placement.titleTop = newRecordInFolder ? 115 : 80;
    return placement;
}

int folderPathWidth(double textWidth)
{
    return static_cast<int>(textWidth + 10);
}

int descriptionTopAfterLoading(int titleTop, qsizetype rowCount, int pitch)
{
    // Three rows at pitch 30 under a title at 80 give 80 + 47 + 90 = 217.
    return titleTop + 47 + static_cast<int>(pitch * rowCount);
}

int titleInputWidth(double textWidth, int formWidth, int room)
{
    double width = textWidth;
    if (width < 40)
        width = 40;
    else if (width > formWidth)
        width = formWidth;
    // The room is applied last and wins over both limits: in a form 300 wide, a text of 400 gives
    // 312, but only 305 if that is the room. A text of 20 counts as 40 and gives 52.
    return std::min(static_cast<int>(12 + width), room);
}

} // namespace ostrelle::editor
