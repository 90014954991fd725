#include "store/text_codec.h"

#include <algorithm>

namespace ostrelle {

namespace {
constexpr qsizetype base64LineLength = 76;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
} // namespace

QByteArray toBase64Lines(const QByteArray &bytes)
{
    const QByteArray plain = bytes.toBase64();
    QByteArray lines;
    lines.reserve(plain.size() + plain.size() / base64LineLength);
    for (qsizetype at = 0; at < plain.size(); at += base64LineLength) {
        if (at > 0)
            lines.append('\n');
        lines.append(plain.constData() + at, std::min(base64LineLength, plain.size() - at));
    }
    return lines;
}

std::optional<QByteArray> fromBase64Lines(const QByteArray &text)
{
    QByteArray joined = text;
    joined.removeIf([](char c) { return c == '\n' || c == '\r'; });
    auto decoded = QByteArray::fromBase64Encoding(joined, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

QByteArray toHexText(const QByteArray &bytes)
{
    return bytes.toHex();
}

std::optional<QByteArray> fromHexText(const QByteArray &text)
{
    if (text.size() % 2 != 0 || !std::all_of(text.cbegin(), text.cend(), isHexDigit))
        return std::nullopt;
    return QByteArray::fromHex(text);
}

} // namespace ostrelle
