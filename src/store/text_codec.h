#pragma once
// The two text forms of the stored files: Base64 broken into lines, and hexadecimal digits.
#include <QByteArray>

#include <optional>

namespace ostrelle {

// Base64 (standard alphabet, "=" padding) with "\n" after every 76 characters; no line end
// after the last line.
QByteArray toBase64Lines(const QByteArray &bytes);

// The inverse of toBase64Lines. Line breaks ("\n", "\r") are skipped; any other character
// outside the Base64 alphabet, or a broken padding, gives std::nullopt.
std::optional<QByteArray> fromBase64Lines(const QByteArray &text);

// Of the start of a longer Base64 text: its whole four-character groups, without line breaks.
// What fromBase64Lines makes of them is the start of what it makes of the whole text.
QByteArray base64LinesStart(const QByteArray &start);

// About how many bytes fromBase64Lines makes of a text of `size` characters as toBase64Lines
// writes it: up to two more than it does, since the padding at the end is not counted.
qint64 base64LinesDecodedSize(qint64 size);

// The length of the longest start of `bytes` that cuts no UTF-8 sequence in two: a trailing
// sequence that its lead byte says is longer than what is left is dropped.
qsizetype wholeUtf8Length(const QByteArray &bytes);

// Each byte as two lower-case hexadecimal digits, without separators.
QByteArray toHexText(const QByteArray &bytes);

// The inverse of toHexText. Accepts digits of either case; an odd number of digits or any other
// character gives std::nullopt.
std::optional<QByteArray> fromHexText(const QByteArray &text);

} // namespace ostrelle
