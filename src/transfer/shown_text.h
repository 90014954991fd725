#pragma once
// What the import window's text area shows of an opened file. A text area lays out every line it
// holds, and a long line wraps into as many screen lines as it needs: a text of some hundred
// thousand lines, or one line of millions of characters, would freeze the window. Such a text
// is shown in part (its beginning, long lines cut, with a note saying so), while the whole text
// stays what the window checks and imports. No widgets here.
#include <QString>

namespace ostrelle::transfer {

// The most the text area is given at once; a text within all three is shown whole. At these
// sizes it shows within a fraction of a second.
struct ShowLimits {
    qsizetype lines = 100'000;
    qsizetype characters = 4'000'000;
    qsizetype lineLength = 10'000;
};

struct ShownText {
    // What the text area shows: the text itself when `whole`, otherwise a note on its first line,
    // then the first lines that fit the limits, each longer line cut with the number of
    // characters left out, and a last line with the number of lines left out (when any were).
    QString text;
    bool whole = true;
};

// `document` says whether the text is an export document, which the note then says is checked
// and imported whole. A line ends at a line feed; the count of lines is one more than theirs.
ShownText shownText(const QString &text, bool document, const ShowLimits &limits = {});

} // namespace ostrelle::transfer
