#pragma once
// Highlighting of the property rows and the keyboard navigation between them on the main
// window: the rules of property_navigation.h applied to the rows' controls. A row counts as
// highlighted while its static label shows the highlight colour.
#include "editor/property_navigation.h"

namespace ostrelle {

class PasswordsWindow;

class PropertyRowHighlight {
public:
    explicit PropertyRowHighlight(PasswordsWindow &window);

    // Gives row I the highlighted look, or the plain one; nothing while the window's
    // highlight_property_lock is set.
    void highlight_property(qint64 index, bool on);
    // Every listed row plain.
    void highlight_property_clear_all();
    // The first highlighted row in display order, or -1.
    qint64 current_property_index() const;
    // Highlights the row that navigation from display position P lands on, alone, and gives its
    // acting button the focus; nothing when it lands on no row.
    void key_navigation_properties(qint64 position, editor::NavigationDirection direction);
    // Starts the navigation at the record's last used property, if one is remembered.
    void key_naviagtion_last_property();

private:
    PasswordsWindow &w;
};

} // namespace ostrelle
