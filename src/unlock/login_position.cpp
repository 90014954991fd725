/*
 * Stores the login window's rectangle as four JSON numbers in a settings envelope and turns them
 * back into a rectangle that is worth using. Writing and reading share the member names, the
 * settings key and the plain form, so these must change together. Neither the reader nor the
 * writer lets a std::exception out: one answers with nothing, the other with false.
 */
#include "unlock/login_position.h"

#include "platform/data_folder.h"
#include "store/settings_envelope.h"
#include "store/stored_numbers.h"

#include <QDebug>
#include <QFileInfo>
#include <QSize>

namespace ostrelle::unlock {

namespace {

const char *const kLeft = "window-left";
const char *const kTop = "window-top";
const char *const kWidth = "window-width";
const char *const kHeight = "window-height";

const QSize kDesignSize(361, 280);

// From half to four times the design's side.
IntegerRange usableSide(int design)
{
    // The lower half is rounded up: a width of 361 allows 181 to 1444, a height of 280 allows 140
    // to 1120.
    return {(design + 1) / 2, qint64(design) * 4};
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
    const auto left = integerMember(object, kLeft);
    const auto top = integerMember(object, kTop);
    const auto width = integerMember(object, kWidth, usableSide(kDesignSize.width()));
    const auto height = integerMember(object, kHeight, usableSide(kDesignSize.height()));
    if (!left || !top || !width || !height)
        return std::nullopt;
    // Only small numbers are added up here: a far-off edge must not overflow on its way into a
    // rectangle.
    const bool outside = *left <= qint64(screens.left()) - *width || *left > screens.right()
        || *top <= qint64(screens.top()) - *height || *top > screens.bottom();
    // On screens that start at 0, a window 361 wide is outside at left -361, where its last column
    // is -1; at -360 one column still shows.
    if (outside)
        return std::nullopt;
    return QRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*width),
                 static_cast<int>(*height));
}

std::optional<QRect> readLoginPosition(const QString &path, const QRect &screens)
{
    // A missing file is normal before the first write, so it leaves no line in the log.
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
