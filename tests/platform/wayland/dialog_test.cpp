// Windows that belong to another are dialogs to a compositor that knows
// dialogs: kept over their owner, and marked modal while the owner takes
// no input, so that it can show that the owner waits on them.

#include "platform/dialog/message_box.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/platform/wayland/wayland_host_fixture.h"

#include <string>
#include <vector>

namespace {

using WaylandDialogTest = WaylandHostTest;

// A toplevel that was never made a dialog gives the null reference. It tests false, and no logged
// request has it as its target, so Modality then finds nothing told.
ObjectRef DialogObjectOf(const RequestLog& log, const ObjectRef& toplevel)
{
    return log.MadeFor("xdg_wm_dialog_v1", "get_xdg_dialog", toplevel);
}

// What the dialog object was told of its modality, in order.
std::vector<std::string> Modality(const RequestLog& log, const ObjectRef& dialog)
{
    std::vector<std::string> told;
    for (const Request* r : log.On(dialog))
        if (r->name == "set_modal" || r->name == "unset_modal")
            told.push_back(r->name);
    return told;
}

struct OwnedCase {
    const char* what;
    bool owned;
    bool ownerTakesInput;      // as the window shows
    bool ownerTakesInputAfter; // once it shows
    // The exact sequence expected: a repeated or extra request fails the case as much as a missing
    // one.
    std::vector<std::string> modality;
};

const OwnedCase kOwnedCases[] = {
    {"a dialog over a window that takes no input", true, false, false, {"set_modal"}},
    {"a dialog whose owner still takes input", true, true, true, {"unset_modal"}},
    {"a dialog whose owner takes input again", true, false, true, {"set_modal", "unset_modal"}},
    {"a window of its own", false, true, true, {}},
};

TEST_F(WaylandDialogTest, OwnedWindowsAreDialogsModalWhileTheirOwnerTakesNoInput)
{
    for (const OwnedCase& c : kOwnedCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Connect());
        const HWND main = OpenMainWindow();
        // Set before the dialog opens, so that the first thing told reflects the case's starting
        // state. In the third case the owner starts disabled and is enabled once the dialog shows,
        // which gives set_modal, then unset_modal.
        EnableWindow(main, c.ownerTakesInput);
        const HWND window = OpenDialog(c.owned ? main : nullptr, "Options");
        const std::optional<Toplevel> shownMain = WaitUntilShown(main);
        const std::optional<Toplevel> shown = WaitUntilShown(window);
        ASSERT_TRUE(shownMain && shown);
        // The wait's result is not asserted: should it fail, the comparison of the modality below
        // fails too and prints what was told.
        if (c.ownerTakesInputAfter != c.ownerTakesInput) {
            EnableWindow(main, c.ownerTakesInputAfter);
            RunUntil("the dialog told of its owner", [&](const RequestLog& log) {
                return Modality(log, DialogObjectOf(log, shown->toplevel)) == c.modality;
            });
        }

        const RequestLog log = m_compositor->Log();
        const ObjectRef dialog = DialogObjectOf(log, shown->toplevel);
        EXPECT_EQ(static_cast<bool>(dialog), c.owned);
        EXPECT_EQ(Modality(log, dialog), c.modality);
        EXPECT_EQ(shown->parent, c.owned ? shownMain->toplevel : ObjectRef{});
        EXPECT_FALSE(DialogObjectOf(log, shownMain->toplevel)) << "the main window is nobody's dialog";
        // Called by hand because the next turn of the loop connects again. GoogleTest calls it
        // once more after the body, so it has to bear being run twice.
        TearDown();
    }
}

TEST_F(WaylandDialogTest, WithoutXdgDialogGnomesHintMarksTheDialogModalOnceTheCompositorMadeIt)
{
    CompositorOptions gnome;
    gnome.gtkShellForDialogs = true;
    ASSERT_NO_FATAL_FAILURE(Connect(gnome));
    const HWND main = OpenMainWindow();
    EnableWindow(main, FALSE);
    const HWND window = OpenDialog(main, "Options");
    const std::optional<Toplevel> shownMain = WaitUntilShown(main);
    const std::optional<Toplevel> shown = WaitUntilShown(window);
    ASSERT_TRUE(shownMain && shown);
    EnableWindow(main, TRUE);
    RunUntil("the hint taken back", [&](const RequestLog& log) {
        return Modality(log, log.MadeFor("gtk_shell1", "get_gtk_surface", shown->surface)) ==
               std::vector<std::string>{"set_modal", "unset_modal"};
    });

    const RequestLog log = m_compositor->Log();
    const ObjectRef hints = log.MadeFor("gtk_shell1", "get_gtk_surface", shown->surface);
    ASSERT_TRUE(hints);
    EXPECT_FALSE(log.MadeFor("gtk_shell1", "get_gtk_surface", shownMain->surface)) << "the main window is nobody's dialog";
    EXPECT_EQ(shown->parent, shownMain->toplevel);
    // mutter makes the window at its first commit: the hint follows the
    // first configure, which the program acknowledges.
    const std::vector<const Request*> acks = log.On(shown->xdgSurface, "ack_configure");
    ASSERT_FALSE(acks.empty());
    EXPECT_GT(log.IndexOf(log.On(hints, "set_modal").front()), log.IndexOf(acks.front()));
}

TEST_F(WaylandDialogTest, AMessageBoxIsAModalDialogOfItsOwnerUntilItEnds)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const HWND main = OpenMainWindow();
    const std::optional<Toplevel> shownMain = WaitUntilShown(main);
    ASSERT_TRUE(shownMain);
    std::optional<Toplevel> box;
    // Queued before MessageBox is called, since that call returns only once the box has ended, and
    // the keys that end it come from this script. The condition fills `box`, and may run several
    // times before both a frame and a modality are there.
    Then(
        "the message box shown as a modal dialog",
        [&](const RequestLog& log) {
            box = log.Titled("Notice");
            return box && log.LatestFrame(box->surface) && !Modality(log, DialogObjectOf(log, box->toplevel)).empty();
        },
        [] {
            InputKeyDown(VK_RETURN);
            InputKeyUp(VK_RETURN);
        });
    EXPECT_EQ(MessageBox(main, "Nothing to convert.", "Notice", 0), IDOK);
    EXPECT_TRUE(ScriptFinished());
    ASSERT_TRUE(box);
    ASSERT_TRUE(RunUntil("the message box's toplevel destroyed",
                         [&](const RequestLog& log) { return !log.On(box->toplevel, "destroy").empty(); }));

    const RequestLog log = m_compositor->Log();
    const ObjectRef dialog = DialogObjectOf(log, box->toplevel);
    ASSERT_TRUE(dialog);
    // With set_modal as the last word, the box was not told unset_modal on its way out.
    EXPECT_EQ(Modality(log, dialog).back(), "set_modal");
    EXPECT_EQ(box->parent, shownMain->toplevel);
    const std::vector<const Request*> dialogGone = log.On(dialog, "destroy");
    ASSERT_EQ(dialogGone.size(), 1u);
    EXPECT_LT(log.IndexOf(dialogGone[0]), log.IndexOf(log.On(box->toplevel, "destroy").front()));
}

} // namespace
