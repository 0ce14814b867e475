// A file of the converter's window that reaches up for the program's About
// box: the build's check of the layers must refuse it.
#include "app/about_dlg.h"
#include "platform/framework/cdialog.h"
