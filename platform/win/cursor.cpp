/*
 * Ties stock cursor ids, model shapes and hit-test codes together through one small table, whose
 * entries double as the cursor handles. LoadCursor and CursorOfShape search it by id or by shape
 * and hand out a handle. SetCursor finds the entry again, records the handle in the thread state
 * and passes the shape to the host.
 */
#include "platform/win/cursor.h"

#include "platform/win/host.h"
#include "platform/win/messages.h"
#include "platform/win/window_state.h"

#include <iterator>

namespace {

struct StockCursor {
    unsigned id;
    CursorShape shape;
};

constexpr StockCursor kStock[] = {
    {IDC_ARROW, CursorShape::Arrow},       {IDC_IBEAM, CursorShape::IBeam},
    {IDC_SIZEWE, CursorShape::SizeWE},     {IDC_SIZENS, CursorShape::SizeNS},
    {IDC_SIZENWSE, CursorShape::SizeNWSE}, {IDC_SIZENESW, CursorShape::SizeNESW},
};

// Each stock cursor's handle is the address of its entry: unique, stable
// and never an icon's.
HCURSOR HandleOf(const StockCursor& c)
{
    return reinterpret_cast<HCURSOR>(const_cast<StockCursor*>(&c));
}

const StockCursor* EntryOf(HCURSOR cursor)
{
    // Compares addresses rather than casting the handle back, so a null or foreign handle yields
    // null and is not dereferenced.
    for (const StockCursor& c : kStock)
        if (HandleOf(c) == cursor)
            return &c;
    return nullptr;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, const char* name)
{
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    // MAKEINTRESOURCE keeps the id in the pointer value itself; there is no text to read.
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
    for (const StockCursor& c : kStock)
        if (c.id == id)
            return HandleOf(c);
    return nullptr;
}

HCURSOR CursorOfShape(CursorShape shape)
{
    for (const StockCursor& c : kStock)
        if (c.shape == shape)
            return HandleOf(c);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    ThreadState& s = State();
    const HCURSOR old = s.cursorShown;
    const StockCursor* entry = EntryOf(cursor);
    // A handle outside the table leaves the current cursor in place, and a repeated one does not
    // reach the host again.
    if (!entry || cursor == old)
        return old;
    s.cursorShown = cursor;
    CurrentHost().SetCursorShape(entry->shape);
    return old;
}

CursorShape CursorShapeForHitTest(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return CursorShape::SizeWE;
    case HTTOP:
    case HTBOTTOM: return CursorShape::SizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return CursorShape::SizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return CursorShape::SizeNESW;
    }
    return CursorShape::Arrow;
}
