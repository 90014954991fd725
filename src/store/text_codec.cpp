#include "store/text_codec.h"

#include <algorithm>

namespace ostrelle {

namespace {
constexpr qsizetype base64LineLength = 76;

// The value of a hexadecimal digit, or -1 for any other character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray withoutLineBreaks(const QByteArray &text)
{
    QByteArray joined(text.size(), Qt::Uninitialized);
    char *end = std::remove_copy_if(text.cbegin(), text.cend(), joined.data(),
                                    [](char c) { return c == '\n' || c == '\r'; });
    joined.truncate(end - joined.constData());
    return joined;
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
    // One copy without the line breaks, decoded where it lies: a record's text can be a hundred
    // megabytes.
    auto decoded = QByteArray::fromBase64Encoding(withoutLineBreaks(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

QByteArray base64LinesStart(const QByteArray &start)
{
    QByteArray joined = withoutLineBreaks(start);
    joined.truncate(joined.size() - joined.size() % 4);
    return joined;
}

qint64 base64LinesDecodedSize(qint64 size)
{
    if (size <= 0)
        return 0;
    const qint64 lineBreaks = (size - 1) / (base64LineLength + 1);
    return (size - lineBreaks) / 4 * 3;
}

qsizetype wholeUtf8Length(const QByteArray &bytes)
{
    // A sequence is at most four bytes: its lead byte is among the last four.
    for (qsizetype at = bytes.size() - 1; at >= 0 && at >= bytes.size() - 4; --at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return at + length > bytes.size() ? at : bytes.size();
    }
    return bytes.size();
}

QByteArray toHexText(const QByteArray &bytes)
{
    return bytes.toHex();
}

std::optional<QByteArray> fromHexText(const QByteArray &text)
{
    // Checked and decoded in one pass: a description's hex text can be a hundred megabytes.
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    const char *digits = text.constData();
    char *out = bytes.data();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const int high = hexValue(digits[2 * at]);
        const int low = hexValue(digits[2 * at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out[at] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

} // namespace ostrelle
