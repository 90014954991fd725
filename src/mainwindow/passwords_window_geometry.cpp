// The entry points of the form geometry, the width fitting and the separator drags. Until they
// are filled in, list and form keep their design places and move only with their locked edges.
#include "mainwindow/passwords_window.h"

namespace ostrelle {

void PasswordsWindow::set_form_widths() {}
void PasswordsWindow::properties_window_size() {}
void PasswordsWindow::set_text_area_height(DesignTextArea *) {}
void PasswordsWindow::Event_MouseDrag(int, int) {}
void PasswordsWindow::Event_MouseUp(int, int) {}
bool PasswordsWindow::LayoutPartDragSearchBoxIcon_MouseDown(PictureCanvas *, int, int) { return false; }
void PasswordsWindow::LayoutPartDragFormLabelIcon_MouseEnter(PictureCanvas *) {}
void PasswordsWindow::LayoutPartDragFormLabelIcon_MouseExit(PictureCanvas *) {}
bool PasswordsWindow::LayoutPartDragFormLabelIcon_MouseDown(PictureCanvas *, int, int) { return false; }

} // namespace ostrelle
