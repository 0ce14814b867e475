#pragma once

// Registers the window classes of the dialog manager and of the standard
// controls, as the platform has them before any program runs.
void RegisterStandardClasses();
