#pragma once
// The main window's settings file "w": the widths of list and label column, the window's
// place and size, the record and folder last in view and the property last used per record.
// One compact JSON object in the plain settings envelope under the application's settings key.
#include "store/json.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

namespace ostrelle {

struct MainWindowSettings {
    double searchBoxPercent = 30;   // "search-box-width"
    double formLabelsPercent = 30;  // "form-labels-width"
    QRect contentGeometry;          // "window-left", "window-top", "window-width", "window-height"
    qint64 lastRecordId = 0;        // "last-record-id"
    qint64 lastFolderId = 0;        // "last-folder-id"
    // "last-used-properties": record id as decimal text -> display position. Absent from an
    // older file, which then restores everything else.
    std::optional<Json> lastUsedProperties;
};

// The nine members in the order of writing; an absent lastUsedProperties is written as {}.
Json mainWindowSettingsJson(const MainWindowSettings &settings);

// Nothing when a member among the first eight is missing or is not a number that fits its field
// (a width must be finite, the others whole numbers after dropping a fraction: a side of 1 to
// 32000 pixels, an edge within an int, an id within 64 bits), or "last-used-properties" is
// present but not an object.
std::optional<MainWindowSettings> mainWindowSettingsFromJson(const Json &object);

// The settings as a window can take them on a screen whose available area is `area`, the window
// adding `chrome` (its frame and its menu bar) around the content area: a content area whose
// window would not fit the area is reduced until it does, and the two percentages are held to
// the ranges that the separator drags and the width fitting allow (list 15 to 60, labels 16 to
// 60). The place is left as it is: keeping the window on its screen moves it.
MainWindowSettings fittedToScreen(MainWindowSettings settings, const QRect &area, const QMargins &chrome);

// The stored settings; nothing when "w" is missing or cannot be read, decrypted or parsed. A
// damaged file is written to the debug log (never its content) and counts as missing.
std::optional<MainWindowSettings> readMainWindowSettings(const QString &path);

// Replaces "w" in one step (a temporary file renamed over it). Throws EnvelopeFileError.
void writeMainWindowSettings(const QString &path, const MainWindowSettings &settings);

} // namespace ostrelle
