#pragma once

// What only some runs of the program need (a display back end, the
// keyboard) is in modules of its own, in its private library folder, loaded
// when a run first needs them: a run that never does maps none of them, nor
// the libraries they bring.

#include <string>

// The address of `entry` in the module `file` of the program's private
// library folder, which is loaded for the rest of the run (its code stays
// in use). Nothing, with the reason in `error`, when the module cannot be
// loaded or has no such entry.
void* LoadModuleEntry(const char* file, const char* entry, std::string& error);
