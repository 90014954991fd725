/*
 * Condenses the appearance and the Cancel buttons' flags into a text key, derives from the same
 * flags whether editing is going on, and fits the grey text to a background.
 */
#include "mainwindow/colour_state.h"

#include "platform_gui/contrast.h"

namespace ostrelle {

QString colourStateKey(const ColourInputs &inputs)
{
    QString key = inputs.dark ? QStringLiteral("dark") : QStringLiteral("light");
    key += inputs.cancelEnabled ? QStringLiteral(".cen") : QStringLiteral(".cdis");
    key += inputs.cancelVisible ? QStringLiteral(".cvis") : QStringLiteral(".cinv");
    key += inputs.folderCancelEnabled ? QStringLiteral(".cfen") : QStringLiteral(".cfdis");
    key += inputs.folderCancelVisible ? QStringLiteral(".cfvis") : QStringLiteral(".cfinv");
    return key;
}

bool editingState(const ColourInputs &inputs)
{
    // Both flags must hold for the same button: one enabled but hidden beside one visible but
    // disabled gives false.
    return (inputs.cancelEnabled && inputs.cancelVisible) || (inputs.folderCancelEnabled && inputs.folderCancelVisible);
}

QColor window_colours::greyTextOn(const QColor &background)
{
    return readableOn(greyText(), background);
}

} // namespace ostrelle
