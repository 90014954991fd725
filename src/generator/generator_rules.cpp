/*
 * Turns the length entry and key presses into plain values and decisions, without holding any
 * state. One digit reader serves both readings of the entry: the lenient one accepts what it could
 * read, the strict one rejects leftovers and overflow. Key handling has two steps: keyText makes a
 * code from the key, and generatorKey maps that code and the place of the press to an effect and
 * whether the key is consumed.
 */
#include "generator/generator_rules.h"

#include <Qt>
#include <QByteArray>
#include <QtNumeric>

#include <limits>

namespace ostrelle::generator {

namespace {

struct LeadingNumber {
    qint64 value = 0;
    qsizetype end = 0;     // the index after the last character read
    bool digits = false;   // at least one digit was read
    bool overflow = false; // the digits left the 64-bit range; value holds the nearest bound
};

// An optional sign and the digits that follow it, from `start`.
LeadingNumber readNumber(const QString &text, qsizetype start)
{
    LeadingNumber number;
    qsizetype i = start;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        number.digits = true;
        // Digits after an overflow are still passed over, so that end lies behind the whole
        // number.
        if (number.overflow)
            continue;
        const int digit = text.at(i).unicode() - '0';
        // Built on the negative side, which holds one more value than the positive one.
        if (number.value < (min + digit) / 10) {
            number.overflow = true;
            number.value = negative ? min : max;
            continue;
        }
        // "12" runs 0, -1, -12 and is turned positive after the loop.
        number.value = number.value * 10 - digit;
    }
    if (!number.overflow && !negative) {
        // 9223372036854775808 fits only with a minus sign; negating it here would overflow, so the
        // upper bound is used.
        if (number.value == min) {
            number.overflow = true;
            number.value = max;
        } else {
            number.value = -number.value;
        }
    }
    number.end = i;
    return number;
}

} // namespace

qint64 lenientNumber(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    // "  -7x" gives -7, but "- 7" gives 0, because the digits must follow the sign directly.
    const LeadingNumber number = readNumber(text, start);
    return number.digits ? number.value : 0;
}

std::optional<qint64> strictNumber(const QString &text)
{
    const LeadingNumber number = readNumber(text, 0);
    // Reading starts at index 0, so " 12" has no digits, while "12a" stops at 2 of 3 characters;
    // both are refused.
    if (!number.digits || number.overflow || number.end != text.size())
        return std::nullopt;
    return number.value;
}

qint64 changedLength(const QString &text, qint64 delta)
{
    constexpr qint64 fallback = 8;
    const std::optional<qint64> length = strictNumber(text);
    qint64 sum = 0;
    // "7" with a delta of 1 gives 8; "abc" gives 8 for either arrow.
    if (!length || qAddOverflow(*length, delta, &sum))
        return fallback;
    return sum;
}

qint64 generatedLength(const QString &lengthText)
{
    // Only the upper end is limited: "5000" becomes 4096, while "-3" stays -3.
    return qMin(lenientNumber(lengthText), kMaxGeneratedLength);
}

QString keyText(int qtKey, const QString &typed)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return QStringLiteral("1C");
    case Qt::Key_Right:
        return QStringLiteral("1D");
    case Qt::Key_Up:
        return QStringLiteral("1E");
    case Qt::Key_Down:
        return QStringLiteral("1F");
    case Qt::Key_Return:
        return QStringLiteral("0D");
    case Qt::Key_Enter:
        return QStringLiteral("03");
    case Qt::Key_Tab:
        return QStringLiteral("09");
    default:
        // The hexadecimal is that of the UTF-8 bytes: "a" gives "61", "é" gives "C3A9".
        return QString::fromLatin1(typed.toUtf8().toHex().toUpper());
    }
}

KeyOutcome generatorKey(KeyPlace place, const QString &key)
{
    // Codes not matched below, such as "03" and "09", keep None and are left unconsumed.
    KeyEffect effect = KeyEffect::None;
    if (key == QLatin1String("1E"))
        effect = KeyEffect::LengthUp;
    else if (key == QLatin1String("1F"))
        effect = KeyEffect::LengthDown;
    else if (key == QLatin1String("0D"))
        effect = KeyEffect::Generate;
    if (effect == KeyEffect::None || place == KeyPlace::Window)
        return {effect, false};
    // Reached only for a field with an effect; Return in the password field is the one case that
    // yields false.
    const bool consumed = place == KeyPlace::LengthInput || effect != KeyEffect::Generate;
    return {effect, consumed};
}

} // namespace ostrelle::generator
