#include "mainwindow/main_window_settings.h"

#include "store/settings_envelope.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrelle {

namespace {

const char *const kSearchBoxWidth = "search-box-width";
const char *const kFormLabelsWidth = "form-labels-width";
const char *const kWindowLeft = "window-left";
const char *const kWindowTop = "window-top";
const char *const kWindowWidth = "window-width";
const char *const kWindowHeight = "window-height";
const char *const kLastRecordId = "last-record-id";
const char *const kLastFolderId = "last-folder-id";
const char *const kLastUsedProperties = "last-used-properties";

std::optional<double> finiteNumber(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Any JSON number, a fraction dropped, within [low, high].
template <typename Integer>
std::optional<Integer> wholeNumber(const Json &object, const char *key)
{
    constexpr Integer low = std::numeric_limits<Integer>::min();
    constexpr Integer high = std::numeric_limits<Integer>::max();
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(high))
            return std::nullopt;
        return static_cast<Integer>(value);
    }
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        if (value < low || value > high)
            return std::nullopt;
        return static_cast<Integer>(value);
    }
    if (!found->is_number_float())
        return std::nullopt;
    const double value = std::trunc(found->get<double>());
    // high + 1 is a power of two, exact as a double, while high itself may not be.
    if (!std::isfinite(value) || value < static_cast<double>(low) || value >= static_cast<double>(high) + 1.0)
        return std::nullopt;
    return static_cast<Integer>(value);
}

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
    const auto searchBox = finiteNumber(object, kSearchBoxWidth);
    const auto formLabels = finiteNumber(object, kFormLabelsWidth);
    const auto left = wholeNumber<int>(object, kWindowLeft);
    const auto top = wholeNumber<int>(object, kWindowTop);
    const auto width = wholeNumber<int>(object, kWindowWidth);
    const auto height = wholeNumber<int>(object, kWindowHeight);
    const auto record = wholeNumber<qint64>(object, kLastRecordId);
    const auto folder = wholeNumber<qint64>(object, kLastFolderId);
    if (!searchBox || !formLabels || !left || !top || !width || !height || !record || !folder)
        return std::nullopt;

    MainWindowSettings settings;
    settings.searchBoxPercent = *searchBox;
    settings.formLabelsPercent = *formLabels;
    settings.contentGeometry = QRect(*left, *top, *width, *height);
    settings.lastRecordId = *record;
    settings.lastFolderId = *folder;
    const auto lastUsed = object.find(kLastUsedProperties);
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
    const int widest = std::max(1, area.width() - chrome.left() - chrome.right());
    const int highest = std::max(1, area.height() - chrome.top() - chrome.bottom());
    QRect &content = settings.contentGeometry;
    content.setSize(content.size().boundedTo(QSize(widest, highest)));
    return settings;
}

std::optional<MainWindowSettings> readMainWindowSettings(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::optional<MainWindowSettings> settings;
    try {
        // "last-used-properties" holds a member for each record opened.
        settings = mainWindowSettingsFromJson(
            readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Plain, kAnyObjectMembers));
    } catch (const std::exception &error) {
        qDebug().noquote() << "Main window settings not read:" << error.what();
        return std::nullopt;
    }
    if (!settings)
        qDebug().noquote() << "Main window settings not read: the file is damaged; the defaults apply.";
    return settings;
}

void writeMainWindowSettings(const QString &path, const MainWindowSettings &settings)
{
    writeSettingsEnvelope(path, mainWindowSettingsJson(settings), settingsKey(), EnvelopeForm::Plain);
}

} // namespace ostrelle
