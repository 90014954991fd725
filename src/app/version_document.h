#pragma once
// The update server's answer read without the network or a window, so that it can be checked
// against any bytes a server might send.
#include <QByteArray>
#include <QString>

#include <optional>

namespace ostrelle {

// The published version in the update server's answer: a JSON object whose "version" is one
// short line of digits, ASCII letters, ".", "-" and "+" ("_" reads as "."). Nothing for any
// other answer.
std::optional<QString> versionIn(const QByteArray &body);

} // namespace ostrelle
