#include "unlock/login_position.h"

#include "platform/data_folder.h"
#include "store/settings_envelope.h"

#include <QDebug>
#include <QFileInfo>
#include <QSize>

#include <cstdint>
#include <limits>

namespace ostrelle::unlock {

namespace {

const char *const kLeft = "window-left";
const char *const kTop = "window-top";
const char *const kWidth = "window-width";
const char *const kHeight = "window-height";

const QSize kDesignSize(361, 280);

std::optional<qint64> wholeNumber(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    if (found->is_number_unsigned()
        && found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return found->get<qint64>();
}

bool usableSide(qint64 side, int design)
{
    return side >= (design + 1) / 2 && side <= qint64(design) * 4;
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

std::optional<QRect> loginPositionFromJson(const Json &object, const QRect &screens)
{
    if (!object.is_object())
        return std::nullopt;
    const auto left = wholeNumber(object, kLeft);
    const auto top = wholeNumber(object, kTop);
    const auto width = wholeNumber(object, kWidth);
    const auto height = wholeNumber(object, kHeight);
    if (!left || !top || !width || !height || !usableSide(*width, kDesignSize.width())
        || !usableSide(*height, kDesignSize.height()))
        return std::nullopt;
    // Only small numbers are added up here: a far-off edge must not overflow on its way into a
    // rectangle.
    const bool outside = *left <= qint64(screens.left()) - *width || *left > screens.right()
        || *top <= qint64(screens.top()) - *height || *top > screens.bottom();
    if (outside)
        return std::nullopt;
    return QRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
                 static_cast<int>(*height));
}

std::optional<QRect> readLoginPosition(const QString &path, const QRect &screens)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        return loginPositionFromJson(readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Plain), screens);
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
