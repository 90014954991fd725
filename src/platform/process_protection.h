#pragma once
// The running program holds the master password, the database key and every export key in its
// memory; no core dump and no other process of the same user may read them.
#include <QStringList>

namespace ostrelle::platform {

// Makes this process non-dumpable (which also keeps other processes of the user from attaching
// to it or reading its memory) and sets its core-file limit to zero. Call it first thing, before
// any secret is read. The steps that failed, each as one line for the debug log; empty when
// both took effect.
QStringList protectProcessMemory();

} // namespace ostrelle::platform
