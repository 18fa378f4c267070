// Exclusive locks (flock) on the directories whose files a program writes,
// held until the program ends. A directory already locked by another program
// is waited for, with a line on the console saying so.
//
// Process-wide state: the registry of the locks this process holds.
// Single-threaded: called by the nine programs and by the main thread of the
// talvero command only, never from its worker threads.
#pragma once
#include <string>

namespace talvero {

// Locks the directory of a suite path (empty: the current directory; else
// ending in '/'), named in the waiting line as typed or as "el directorio
// actual". True when it was taken by another program: the locks held
// before were let go while waiting, so files under them may have changed. A
// directory that cannot be opened is left alone: its files fail on their own.
// `aviso`, when given, writes the waiting line instead of the console.
bool BloquearDirectorio(const std::string& dir, void (*aviso)(const std::string& linea) = nullptr);

}  // namespace talvero
