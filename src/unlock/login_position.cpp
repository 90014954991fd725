#include "unlock/login_position.h"

#include "platform/data_folder.h"
#include "store/settings_envelope.h"

#include <QDebug>
#include <QFileInfo>

#include <limits>

namespace ostrelle::unlock {

namespace {

const char *const kLeft = "window-left";
const char *const kTop = "window-top";
const char *const kWidth = "window-width";
const char *const kHeight = "window-height";

std::optional<int> wholeNumber(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    const auto value = found->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

QString loginPositionFile()
{
    return platform::DataFolder::filePath(QStringLiteral("x"));
}

Json loginPositionJson(const QRect &geometry)
{
    Json object = Json::object();
    object[kLeft] = geometry.left();
    object[kTop] = geometry.top();
    object[kWidth] = geometry.width();
    object[kHeight] = geometry.height();
    return object;
}

std::optional<QRect> loginPositionFromJson(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto left = wholeNumber(object, kLeft);
    const auto top = wholeNumber(object, kTop);
    const auto width = wholeNumber(object, kWidth);
    const auto height = wholeNumber(object, kHeight);
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return QRect(*left, *top, *width, *height);
}

std::optional<QRect> readLoginPosition(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        return loginPositionFromJson(readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Plain));
    } catch (const std::exception &error) {
        qDebug().noquote() << "Login window position not read:" << error.what();
    }
    return std::nullopt;
}

bool writeLoginPosition(const QString &path, const QRect &geometry)
{
    try {
        writeSettingsEnvelope(path, loginPositionJson(geometry), settingsKey(), EnvelopeForm::Plain);
        return true;
    } catch (const std::exception &error) {
        qDebug().noquote() << "Login window position not written:" << error.what();
    }
    return false;
}

} // namespace ostrelle::unlock
