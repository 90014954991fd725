#pragma once
// The login window's position file "x": left, top, width and height, in the plain settings
// envelope under the application's settings key.
#include "store/json.h"

#include <QRect>
#include <QString>

#include <optional>

namespace ostrelle::unlock {

// The path of "x" in the data folder; the file need not exist.
QString loginPositionFile();

Json loginPositionJson(const QRect &geometry);
// Nothing when a key is missing or is not a whole number, when the size is not one the login
// window can have (from half to four times its design's 361 x 280), or when the window would
// lie wholly outside `screens` (the area of all screens together): the window then centres
// itself. A window partly outside is kept, to be moved back onto the screen.
std::optional<QRect> loginPositionFromJson(const Json &object, const QRect &screens);

// The stored geometry; nothing when "x" is missing or cannot be read, decrypted or parsed, or
// holds no usable geometry for `screens`, in which case the window opens centred.
std::optional<QRect> readLoginPosition(const QString &path, const QRect &screens);

// Writes "x"; a failure is written to the debug log and otherwise ignored: a lost position is
// no reason to stop the program. Returns whether the file was written.
bool writeLoginPosition(const QString &path, const QRect &geometry);

} // namespace ostrelle::unlock
