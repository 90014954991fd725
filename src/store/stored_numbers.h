#pragma once
// Numbers read from a data file. Each file holds only what its own window or writer ever puts
// there: a number beyond that range is damage, as much as a missing entry, and is never taken,
// wrapped or cut to fit (a session length of -2^63 seconds, a 2^64 - 1 read back as -1).
#include "store/json.h"

#include <QtGlobal>

#include <limits>
#include <optional>

namespace ostrelle {

// Both ends included.
struct IntegerRange {
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
};

// The member `key` of `object` when it is a JSON integer within `range`; nothing when it is
// missing, of another type (a fraction or a text included) or beyond the range, however large.
std::optional<qint64> integerMember(const Json &object, const char *key, IntegerRange range = {});

// As integerMember, but any JSON number, its fraction dropped (files whose reader takes any
// number for a whole one).
std::optional<qint64> wholeNumberMember(const Json &object, const char *key, IntegerRange range = {});

// The member `key` of `object` when it is a finite JSON number.
std::optional<double> numberMember(const Json &object, const char *key);

} // namespace ostrelle
