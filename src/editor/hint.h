#pragma once
#include <QString>

namespace ostrelle::editor {

// A hint bubble's text and kind, as the editor's rules decide it; the window shows it with
// show_hint(text, alert, 400).
struct Hint {
    QString text;
    bool alert = false;

    friend bool operator==(const Hint &, const Hint &) = default;
};

} // namespace ostrelle::editor
