#pragma once
// What part of an outsized text a text control holds. A one-line field lays out its whole text
// at every paint while it has the focus, and a text area lays out each of its lines whole: past
// some ten thousand characters on a line every click, key and paint costs tenths of a second,
// past millions minutes. A control given a longer text holds only its start, the part given
// here, and keeps the rest aside unchanged: what the user edits is that start, and the rest
// follows it as it was (DesignTextField, DesignTextArea).
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ostrelle {

// A one-line field holds at most this many characters (UTF-16 units) of a text.
inline constexpr qsizetype kFieldPartLength = 50'000;
// A text area holds at most this many characters, and of them at most this many on one line.
// The area lays out all it holds when it is given a text or resized: a million characters of
// short lines took a third of a second each time, this part a fifteenth.
inline constexpr qsizetype kAreaPartLength = 200'000;
inline constexpr qsizetype kAreaPartLineLength = 10'000;

// Whether `character` ends a line as a text area counts lines: "\n", "\r", U+2028 and U+2029.
inline bool breaksLine(QChar character)
{
    return character == u'\n' || character == u'\r' || character == QChar::LineSeparator
           || character == QChar::ParagraphSeparator;
}

// The length of the start of `text` that a one-line field holds: the whole text when it is
// within kFieldPartLength. A cut never splits a character beyond the basic plane.
qsizetype fieldPartLength(QStringView text);

// A cut at `at` moved back so that it splits neither a character beyond the basic plane nor a
// "\r\n".
qsizetype areaCutBefore(QStringView text, qsizetype at);

// The length of the start of `text` that a text area holds: the whole text when it is within
// both limits, otherwise up to the first line that passes the line limit, cut there, or up to
// the character limit. Line breaks are "\n", "\r", U+2028 and U+2029, as the area counts them.
// A cut splits neither a character beyond the basic plane nor a "\r\n".
qsizetype areaPartLength(QStringView text, qsizetype characters = kAreaPartLength,
                         qsizetype lineLength = kAreaPartLineLength);

// The notes that say so. The short one fits beside a field's text ("+9,950,000 characters"), the
// long one says what is shown and what editing it does.
QString partNoteShort(qsizetype shown, qsizetype whole);
// A window that does not start at the text's start (`from`, in characters) is named by where
// it lies.
QString partNote(qsizetype shown, qsizetype whole, qsizetype from = 0);
// The long note of a text of which only the start was read: `restBytes` bytes of UTF-8 follow,
// named in bytes, kB, MB or GB of a thousand each.
QString partNoteOfStart(qsizetype shown, qint64 restBytes, qsizetype from = 0);

// The note under an area's text in forms of falling length, each with the whole count: the area
// shows the longest that takes at most two lines, the long note is its tooltip.
QStringList partNoteForms(qsizetype shown, qsizetype whole, qsizetype from);
QStringList partNoteFormsOfStart(qsizetype shown, qint64 restBytes, qsizetype from);
// The field's note in forms of falling length: "+9,950,000 characters", "+9,950,000".
QStringList partNoteShortForms(qsizetype shown, qsizetype whole);

} // namespace ostrelle
