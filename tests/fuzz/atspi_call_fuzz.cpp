// Any method call that a client on the accessibility bus can make, to any
// of the objects of a dialog with every control: the server must answer
// each with a well-formed reply or error, whatever the arguments, and what
// it then does on the client's behalf must leave the dialog working.
//
// An input is: which object (a byte, among the objects of the tree, or a
// path of its own when the byte is 255), which method (a byte), the call's
// flags (a byte: NO_REPLY_EXPECTED, or none), then the arguments, read from
// the bytes in the method's signature.

#include "platform/accessibility/atspi_names.h"
#include "platform/accessibility/atspi_server.h"

#include "platform/controls/standard_classes.h"
#include "platform/headless/headless_host.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/platform/every_control_dialog.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Method {
    std::string_view interface, member, signature;
};

// What the server answers, and a few things it does not.
constexpr Method kMethods[] = {
    {"org.freedesktop.DBus.Properties", "Get", "ss"},
    {"org.freedesktop.DBus.Properties", "GetAll", "s"},
    {"org.freedesktop.DBus.Properties", "Set", "ssv"},
    {"org.a11y.atspi.Accessible", "GetChildAtIndex", "i"},
    {"org.a11y.atspi.Accessible", "GetChildren", ""},
    {"org.a11y.atspi.Accessible", "GetIndexInParent", ""},
    {"org.a11y.atspi.Accessible", "GetRelationSet", ""},
    {"org.a11y.atspi.Accessible", "GetRole", ""},
    {"org.a11y.atspi.Accessible", "GetRoleName", ""},
    {"org.a11y.atspi.Accessible", "GetState", ""},
    {"org.a11y.atspi.Accessible", "GetAttributes", ""},
    {"org.a11y.atspi.Accessible", "GetInterfaces", ""},
    {"org.a11y.atspi.Application", "GetLocale", "u"},
    {"org.a11y.atspi.Component", "Contains", "iiu"},
    {"org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu"},
    {"org.a11y.atspi.Component", "GetExtents", "u"},
    {"org.a11y.atspi.Component", "GetPosition", "u"},
    {"org.a11y.atspi.Component", "GetLayer", ""},
    {"org.a11y.atspi.Component", "GrabFocus", ""},
    {"org.a11y.atspi.Action", "GetName", "i"},
    {"org.a11y.atspi.Action", "GetKeyBinding", "i"},
    {"org.a11y.atspi.Action", "GetActions", ""},
    {"org.a11y.atspi.Action", "DoAction", "i"},
    {"org.a11y.atspi.Selection", "GetSelectedChild", "i"},
    {"org.a11y.atspi.Selection", "IsChildSelected", "i"},
    {"org.a11y.atspi.Selection", "SelectChild", "i"},
    {"org.a11y.atspi.Text", "GetText", "ii"},
    {"org.a11y.atspi.Text", "GetStringAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextBeforeOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAfterOffset", "iu"},
    {"org.a11y.atspi.Text", "GetCharacterAtOffset", "i"},
    {"org.a11y.atspi.Text", "GetSelection", "i"},
    {"org.a11y.atspi.Text", "SetSelection", "iii"},
    {"org.a11y.atspi.Text", "AddSelection", "ii"},
    {"org.a11y.atspi.Text", "RemoveSelection", "i"},
    {"org.a11y.atspi.Text", "SetCaretOffset", "i"},
    {"org.a11y.atspi.Text", "GetCharacterExtents", "iu"},
    {"org.a11y.atspi.Text", "GetRangeExtents", "iiu"},
    {"org.a11y.atspi.Text", "GetOffsetAtPoint", "iiu"},
    {"org.a11y.atspi.Text", "GetAttributeRun", "ib"},
    {"org.a11y.atspi.Text", "GetAttributeValue", "is"},
    {"org.a11y.atspi.EditableText", "SetTextContents", "s"},
    {"org.a11y.atspi.EditableText", "InsertText", "isi"},
    {"org.a11y.atspi.EditableText", "DeleteText", "ii"},
    {"org.a11y.atspi.EditableText", "CutText", "ii"},
    {"org.a11y.atspi.Accessible", "GetRole", "s"}, // the wrong arguments
    {"org.a11y.atspi.Nothing", "Nothing", ""},
};

// Arguments of `signature` from the bytes; a variant holds an int, a
// string or a boolean.
void WriteArguments(std::string_view signature, FuzzBytes& bytes, DBusWriter& w)
{
    for (const char code : signature) {
        switch (code) {
        case 'i': w.Int32(static_cast<std::int32_t>(bytes.Word())); break;
        case 'u': w.Uint32(bytes.Word()); break;
        case 'b': w.Boolean(bytes.Byte() & 1); break;
        case 's': w.String(bytes.Text()); break;
        case 'v':
            switch (bytes.Byte() % 3) {
            case 0: w.BeginVariant("i"); w.Int32(static_cast<std::int32_t>(bytes.Word())); break;
            case 1: w.BeginVariant("s"); w.String(bytes.Text()); break;
            default: w.BeginVariant("b"); w.Boolean(bytes.Byte() & 1); break;
            }
            break;
        }
    }
}

// Every object of the program, the application first.
std::vector<AccessibleId> AllObjects()
{
    std::vector<AccessibleId> all{AccessibleId{}};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const AccessibleId& child : AccessibleChildren(all[i]))
            all.push_back(child);
    return all;
}

struct World {
    HeadlessHost host;
    HWND dialog = nullptr;
    std::optional<AtspiServer> server;
    std::vector<DBusMessage> sent;
    std::vector<std::function<void()>> deferred;

    World()
    {
        RegisterStandardClasses();
        SetResourceModule(&every_control::kResources);
        Reset();
    }

    // A fresh dialog, so that each input meets the same one.
    void Reset()
    {
        server.reset();
        ResetWindowing();
        dialog = CreateDialogIndirectParam(every_control::Template(), nullptr, every_control::DialogProc, 0);
        every_control::FillIn(dialog);
        host.PumpUntilIdle(dialog);
        server.emplace(
            ":1.1", "every", [this](DBusMessage m) { sent.push_back(std::move(m)); },
            [this](std::function<void()> action) {
                deferred.push_back(std::move(action));
                return true;
            });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    FuzzBytes bytes({data, size});
    const std::vector<AccessibleId> objects = AllObjects();
    const std::uint8_t which = bytes.Byte();
    const std::string path =
        which == 255 ? bytes.Text() : AtspiPathOf(objects[which % objects.size()]);
    const Method& method = kMethods[bytes.Byte() % std::size(kMethods)];
    const std::uint8_t flags = bytes.Byte() & kDBusNoReplyExpected;

    DBusMessage call = DBusMessage::MethodCall(":1.1", path, method.interface, method.member);
    call.serial = 7;
    call.sender = ":1.2";
    call.flags = flags;
    DBusWriter w;
    WriteArguments(method.signature, bytes, w);
    call.SetBody(method.signature, std::move(w));
    // Only what the wire lets through reaches the server.
    const std::optional<DBusMessage> received = DecodeDBusMessage(EncodeDBusMessage(call));
    if (!received)
        return 0;

    world.sent.clear();
    world.server->Handle(*received);
    // One answer, which the wire takes: a reply to the call, or an error;
    // none when the caller asked for none.
    if (!received->WantsReply()) {
        Require(world.sent.empty());
    } else {
        Require(world.sent.size() == 1);
        DBusMessage answer = world.sent.front();
        Require(answer.replySerial == 7 && answer.destination == ":1.2");
        answer.serial = 1;
        Require(DecodeDBusMessage(EncodeDBusMessage(answer)).has_value());
    }

    if (!world.deferred.empty()) {
        // What the client asked for is done. A menu that it opens runs a
        // loop of its own, which the user leaves with Escape.
        for (int i = 0; i < 4; ++i)
            world.host.Then([&] { world.host.Press(VK_ESCAPE); });
        for (auto& action : std::exchange(world.deferred, {}))
            action();
        world.host.PumpUntilIdle(world.dialog);
        world.host.ClearScript();
        Require(IsWindow(world.dialog));
        world.Reset();
    }
    return 0;
}
