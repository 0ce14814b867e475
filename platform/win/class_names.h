#pragma once

// The names of the standard window classes. Code that meets a window it did
// not make (the dialog manager, the accessible objects) tells what it is by
// comparing GetClassName with these, and needs nothing else of the class.

inline constexpr const char* kDialogClassName = "#32770";
inline constexpr const char* kPopupMenuClassName = "#32768";
inline constexpr const char* kButtonClassName = "Button";
inline constexpr const char* kStaticClassName = "Static";
inline constexpr const char* kEditClassName = "Edit";
inline constexpr const char* kComboBoxClassName = "ComboBox";
inline constexpr const char* kComboListClassName = "ComboLBox";
inline constexpr const char* kToolTipClassName = "tooltips_class32";
