#include "app/version_document.h"

#include "store/json.h"

#include <QRegularExpression>

namespace ostrelle {

std::optional<QString> versionIn(const QByteArray &body)
{
    const Json document = parseJson(body);
    if (!document.is_object())
        return std::nullopt;
    const auto version = document.find("version");
    if (version == document.end() || !version->is_string())
        return std::nullopt;
    // One short line of digits, ASCII letters, ".", "-" and "+": the server's text goes into a
    // message of the program's own and may not bring lines or look-alike characters into it.
    static const QRegularExpression oneShortLine(QStringLiteral("^[0-9A-Za-z.+-]{1,32}$"));
    QString text = fromStd(version->get<std::string>()).replace(QLatin1Char('_'), QLatin1Char('.'));
    if (!oneShortLine.match(text).hasMatch())
        return std::nullopt;
    return text;
}

} // namespace ostrelle
