/*
 * Each reader looks the member up, checks its JSON kind and only then converts it, so that no
 * integer wraps before its range is checked. The two integer readers share integerOf and within. A
 * null pointer or an empty optional carries a failure up to the caller, without saying which check
 * failed.
 */
#include "store/stored_numbers.h"

#include <cmath>
#include <cstdint>

namespace ostrelle {

namespace {

const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<qint64> within(qint64 value, IntegerRange range)
{
    if (value < range.low || value > range.high)
        return std::nullopt;
    return value;
}

// An integer of either JSON kind; an unsigned one beyond 2^63 - 1 is beyond every range.
std::optional<qint64> integerOf(const Json &value, IntegerRange range)
{
    // Tested first, because is_number_integer() is also true for unsigned values, and 2^64 - 1
    // read as qint64 would become -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return within(static_cast<qint64>(number), range);
    }
    if (value.is_number_integer())
        return within(value.get<qint64>(), range);
    return std::nullopt;
}

} // namespace

std::optional<qint64> integerMember(const Json &object, const char *key, IntegerRange range)
{
    const Json *value = member(object, key);
    return value ? integerOf(*value, range) : std::nullopt;
}

std::optional<qint64> wholeNumberMember(const Json &object, const char *key, IntegerRange range)
{
    const Json *value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    if (!value->is_number_float())
        return integerOf(*value, range);
    // The fraction goes, toward zero, before the range is checked: with a low end of 0, -0.5
    // passes as 0, while -1.5 becomes -1 and is refused.
    const double whole = std::trunc(value->get<double>());
    // Compared as doubles first: 2^63 is exact as a double, while 2^63 - 1 is not.
    if (!std::isfinite(whole) || whole < -0x1p63 || whole >= 0x1p63)
        return std::nullopt;
    return within(static_cast<qint64>(whole), range);
}

std::optional<double> numberMember(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    // An integer beyond 2^53 may be rounded to a neighbouring double here.
    const double number = value->get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace ostrelle
