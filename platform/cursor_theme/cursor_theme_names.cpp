/*
 * Maps a pointer shape to a pair of string literals, so the returned pointers stay valid for the
 * whole run.
 */
#include "platform/cursor_theme/cursor_theme_names.h"

CursorThemeNames CursorThemeNamesOf(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow: return {"default", "left_ptr"};
    case CursorShape::IBeam: return {"text", "xterm"};
    case CursorShape::SizeWE: return {"ew-resize", "sb_h_double_arrow"};
    case CursorShape::SizeNS: return {"ns-resize", "sb_v_double_arrow"};
    case CursorShape::SizeNWSE: return {"nwse-resize", "bottom_right_corner"};
    case CursorShape::SizeNESW: return {"nesw-resize", "bottom_left_corner"};
    }
    // A value with no case above gets the arrow's names.
    return {"default", "left_ptr"};
}
