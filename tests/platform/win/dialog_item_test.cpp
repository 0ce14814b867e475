#include "tests/platform/test_dialog.h"

namespace {

TEST(DialogItem, AControlIsFoundByItsIdAsControlsComeAndGoAndIdsChange)
{
    HeadlessHost host;
    RegisterWindowClass("Plain", DefWindowProc);
    const HWND dialog = CreateWindowEx(0, "Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0);
    const auto child = [&](int id) {
        return CreateWindowEx(0, "Plain", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, dialog, static_cast<UINT_PTR>(id));
    };
    const HWND first = child(5), second = child(5), other = child(7);
    // The first child with the id, however often it is asked for.
    EXPECT_EQ(GetDlgItem(dialog, 5), first);
    EXPECT_EQ(GetDlgItem(dialog, 5), first);
    DestroyWindow(first);
    EXPECT_EQ(GetDlgItem(dialog, 5), second);
    SetWindowLongPtr(second, GWLP_ID, 9);
    EXPECT_EQ(GetDlgItem(dialog, 5), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 9), second);
    SetWindowLongPtr(other, GWLP_ID, 9);
    EXPECT_EQ(GetDlgItem(dialog, 9), second);
    DestroyWindow(second);
    EXPECT_EQ(GetDlgItem(dialog, 9), other);
    EXPECT_EQ(GetDlgItem(nullptr, 9), nullptr);
    ResetWindowing();
}

} // namespace
