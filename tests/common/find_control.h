#pragma once
// A window's control by its object name; the test stops when the design lacks it.
#include <QWidget>

namespace ostrelle::test {

template <typename Control>
Control *control(const QWidget *window, const char *name)
{
    auto *found = window->findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("control %s missing", name);
    return found;
}

} // namespace ostrelle::test
