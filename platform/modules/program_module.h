#pragma once

// What only some runs of the program need (a display back end, the
// keyboard) is in modules of its own, in its private library folder, loaded
// when a run first needs them: a run that never does maps none of them, nor
// the libraries they bring.

#include <string>
#include <string_view>

// The address of `entry` in the module `file` of the program's private
// library folder, which is loaded for the rest of the run (its code stays
// in use). Nothing when the module cannot be loaded or has no such entry,
// and `error` says so: "<what> could not be loaded (<why>)".
void* LoadModuleEntry(const char* file, const char* entry, std::string_view what, std::string& error);
