#pragma once
// The generator window's rules without its widgets: how the length entry is read, how the
// arrows change it, how long a generated password may be, and what its keys do.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ostrelle::generator {

// The length entry read leniently, never failing: blanks in front, an optional sign, then the
// leading digits; 0 when there are none ("abc", ""); beyond the 64-bit range the nearest bound.
qint64 lenientNumber(const QString &text);

// The entry read strictly: an optional sign and digits, nothing else; nothing for any other
// text and for a number beyond the 64-bit range.
std::optional<qint64> strictNumber(const QString &text);

// The length that the arrows put in the entry: its strict number plus `delta`, or 8 (without
// the delta) when the entry is not a whole number or the sum leaves the 64-bit range.
qint64 changedLength(const QString &text, qint64 delta);

// The longest password made: a longer entry is generated at this length, so that a huge number
// neither keeps the window busy nor exhausts memory. The entry itself keeps what was typed.
inline constexpr qint64 kMaxGeneratedLength = 4096;

// The length generated for a lenient entry.
qint64 generatedLength(const QString &lengthText);

// The text of a key as the platform delivers it, as two-digit upper-case hexadecimal per
// character: "1E" up arrow, "1F" down arrow, "1C" left, "1D" right, "0D" Return, "03" the keypad's
// Enter, "09" Tab; other keys by the characters they type, empty when they type none.
QString keyText(int qtKey, const QString &typed);

// Where a key was pressed: in one of the two fields, or at the window itself (no control has
// the focus, or the focused one did not consume it).
enum class KeyPlace { LengthInput, PasswordInput, Window };

enum class KeyEffect { None, LengthUp, LengthDown, Generate };

struct KeyOutcome {
    KeyEffect effect = KeyEffect::None;
    bool consumed = false; // the window's own handler never consumes a key
};

// The up and down arrows change the length and Return makes a new password, in both fields and at
// the window; the length field consumes all three, the password field only the arrows, so that
// Return there goes on to the window (and its default button). Every other key is left alone.
KeyOutcome generatorKey(KeyPlace place, const QString &key);

} // namespace ostrelle::generator
