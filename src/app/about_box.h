#pragma once
#include <QString>

class QWidget;

namespace ostrelle {

// "Ostrelle App", the version and the credit line, as one text.
QString aboutText();

// Shows the About box as a modal message box.
void showAboutBox(QWidget *parent);

} // namespace ostrelle
