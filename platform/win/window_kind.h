#pragma once

// What a top-level window is to the desktop.
enum class WindowKind {
    Main,         // a window of its own, with a task-bar entry
    Dialog,       // a dialog box over its owner
    MessageBox,   // a message box over its owner
    PopupMenu,    // a menu: over everything, no activation
    DropDownList, // a combo box's list: over everything, no activation
    ToolTip,      // a tip: over everything, no activation, no input
};
