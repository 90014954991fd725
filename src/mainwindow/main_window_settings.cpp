/*
 * Converts the main window's settings to and from JSON and stores them through the settings
 * envelope. Reading runs from the file through the envelope to mainWindowSettingsFromJson, which
 * accepts the object as a whole or not at all. fittedToScreen is a separate step: values that were
 * read can still be too large for the screen or outside the percentage ranges until it has run.
 */
#include "mainwindow/main_window_settings.h"

#include "store/settings_envelope.h"
#include "store/stored_numbers.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace ostrelle {

namespace {

// These names are the file's format. Renaming one of the first eight makes every file already
// written fail to load, since a missing member rejects the whole object.
const char *const kSearchBoxWidth = "search-box-width";
const char *const kFormLabelsWidth = "form-labels-width";
const char *const kWindowLeft = "window-left";
const char *const kWindowTop = "window-top";
const char *const kWindowWidth = "window-width";
const char *const kWindowHeight = "window-height";
const char *const kLastRecordId = "last-record-id";
const char *const kLastFolderId = "last-folder-id";
const char *const kLastUsedProperties = "last-used-properties";

// A content area the window can have: at most 32000 pixels a side. (Its least size follows the
// screen and the form, so only an empty or negative side is no size at all.) The percentages are
// held to the drags' ranges when they are applied.
constexpr IntegerRange kContentSide{1, 32000};
// Keeps the window's left and top within int, so the casts in mainWindowSettingsFromJson lose
// nothing; negative positions are allowed.
constexpr IntegerRange kAnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

} // namespace

Json mainWindowSettingsJson(const MainWindowSettings &settings)
{
    Json object = Json::object();
    object[kSearchBoxWidth] = settings.searchBoxPercent;
    object[kFormLabelsWidth] = settings.formLabelsPercent;
    object[kWindowLeft] = static_cast<qint64>(settings.contentGeometry.left());
    object[kWindowTop] = static_cast<qint64>(settings.contentGeometry.top());
    object[kWindowWidth] = static_cast<qint64>(settings.contentGeometry.width());
    object[kWindowHeight] = static_cast<qint64>(settings.contentGeometry.height());
    object[kLastRecordId] = settings.lastRecordId;
    object[kLastFolderId] = settings.lastFolderId;
    object[kLastUsedProperties] = settings.lastUsedProperties.value_or(Json::object());
    return object;
}

std::optional<MainWindowSettings> mainWindowSettingsFromJson(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto searchBox = numberMember(object, kSearchBoxWidth);
    const auto formLabels = numberMember(object, kFormLabelsWidth);
    const auto left = wholeNumberMember(object, kWindowLeft, kAnyInt);
    const auto top = wholeNumberMember(object, kWindowTop, kAnyInt);
    const auto width = wholeNumberMember(object, kWindowWidth, kContentSide);
    const auto height = wholeNumberMember(object, kWindowHeight, kContentSide);
    const auto record = wholeNumberMember(object, kLastRecordId);
    const auto folder = wholeNumberMember(object, kLastFolderId);
    // One bad member discards all the others too, so a caller never gets a mixture of stored
    // values and defaults.
    if (!searchBox || !formLabels || !left || !top || !width || !height || !record || !folder)
        return std::nullopt;

    MainWindowSettings settings;
    settings.searchBoxPercent = *searchBox;
    settings.formLabelsPercent = *formLabels;
    settings.contentGeometry = QRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
                                     static_cast<int>(*height));
    settings.lastRecordId = *record;
    settings.lastFolderId = *folder;
    const auto lastUsed = object.find(kLastUsedProperties);
    // A missing member leaves the optional empty, which stays distinct from a stored empty object;
    // the next write turns both into {}.
    if (lastUsed != object.end()) {
        if (!lastUsed->is_object())
            return std::nullopt;
        settings.lastUsedProperties = *lastUsed;
    }
    return settings;
}

MainWindowSettings fittedToScreen(MainWindowSettings settings, const QRect &area, const QMargins &chrome)
{
    settings.searchBoxPercent = std::clamp(settings.searchBoxPercent, 15.0, 60.0);
    settings.formLabelsPercent = std::clamp(settings.formLabelsPercent, 16.0, 60.0);
    // The floor of 1 keeps the size positive when the chrome is larger than the area. With an area
    // 1280 wide and 5 px of chrome on each side the limit is 1270.
    const int widest = std::max(1, area.width() - chrome.left() - chrome.right());
    const int highest = std::max(1, area.height() - chrome.top() - chrome.bottom());
    QRect &content = settings.contentGeometry;
    // Each side is limited on its own, without keeping proportions: 1400 x 700 against 1270 x 740
    // becomes 1270 x 700. The top left corner stays put.
    content.setSize(content.size().boundedTo(QSize(widest, highest)));
    return settings;
}

std::optional<MainWindowSettings> readMainWindowSettings(const QString &path)
{
    // A file that does not exist returns early and logs nothing, unlike one that fails to read.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<MainWindowSettings> settings;
    try {
        settings = mainWindowSettingsFromJson(readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Plain));
    } catch (const std::exception &error) {
        qDebug().noquote() << "Main window settings not read:" << error.what();
        return std::nullopt;
    }
    // Reached without an exception: the envelope opened, but its JSON did not have the expected
    // members.
    if (!settings)
        qDebug().noquote() << "Main window settings not read: the file is damaged; the defaults apply.";
    return settings;
}

void writeMainWindowSettings(const QString &path, const MainWindowSettings &settings)
{
    // The key and the envelope form must match those in readMainWindowSettings. Exceptions pass to
    // the caller, whereas reading turns them into an empty result.
    writeSettingsEnvelope(path, mainWindowSettingsJson(settings), settingsKey(), EnvelopeForm::Plain);
}

} // namespace ostrelle
