#pragma once
// The main window's colour state: which appearance and which state of the two Cancel buttons
// the window's colours were last applied for. The window recolours only when the key changes.
#include <QColor>
#include <QString>

namespace ostrelle {

struct ColourInputs {
    bool dark = false;
    bool cancelEnabled = false;        // CancelButton
    bool cancelVisible = false;
    bool folderCancelEnabled = false;  // CancelFolderButton
    bool folderCancelVisible = false;
};

// "dark" or "light", then ".cen"/".cdis", ".cvis"/".cinv", ".cfen"/".cfdis", ".cfvis"/".cfinv":
// one of 32 keys, such as "light.cen.cvis.cfen.cfinv".
QString colourStateKey(const ColourInputs &inputs);

// True while a record is edited or the folder form is open: one of the Cancel buttons is both
// enabled and visible.
bool editingState(const ColourInputs &inputs);

// The window's fixed colours, the same in both appearances.
namespace window_colours {
inline QColor background() { return QColor(0xE9, 0xE9, 0xE9); }
inline QColor enabledInput() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor disabledInput() { return QColor(0xEA, 0xEA, 0xEA); }
// The design's grey of the small lines at the bottom and of the folder path above a new record.
inline QColor greyText() { return QColor(0x79, 0x79, 0x79); }
// That grey as the window draws it on `background`: the design's grey stands out from the light
// window's &cE9E9E9 at 3.6:1 only, and from a dark window less, so it is taken darker or lighter
// as far as text needs.
QColor greyTextOn(const QColor &background);
} // namespace window_colours

} // namespace ostrelle
