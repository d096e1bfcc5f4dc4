#pragma once
// Programs the program starts for a piece of its own work (a backup's
// server tools, the query tool's reader) end with it.

class QProcess;

// A started program ends with this one: the kernel kills it when the thread
// that started it ends, however that happens, and one whose starter is
// already gone ends at once. Set before `process` starts.
void endWithStarter(QProcess& process);
