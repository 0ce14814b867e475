// The text of an object that shows text: Text (reading it by character,
// word and line, where each character is, the selection and caret) and,
// where the user may type, EditableText. Offsets in texts count
// characters; the platform's code page has one byte for each.

#include "platform/accessibility/atspi_interfaces.h"

#include "platform/accessibility/atspi_coordinates.h"

#include "platform/text/windows1252.h"

#include <algorithm>
#include <cctype>

namespace {

struct Range {
    std::size_t start = 0, end = 0;
};

bool IsWordCharacter(char c) { return !std::isspace(static_cast<unsigned char>(c)); }

// The word at `offset` with the blanks after it, as AT-SPI's word start
// boundary has it; the whole text is one line, one sentence, one paragraph.
Range WordAt(std::string_view text, std::size_t offset)
{
    std::size_t start = std::min(offset, text.size());
    const auto startsWord = [&](std::size_t i) {
        return i < text.size() && IsWordCharacter(text[i]) && !IsWordCharacter(text[i - 1]);
    };
    while (start > 0 && !startsWord(start))
        --start;
    std::size_t end = start;
    while (end < text.size() && IsWordCharacter(text[end]))
        ++end;
    while (end < text.size() && !IsWordCharacter(text[end]))
        ++end;
    return {start, end};
}

// Granularities of GetStringAtOffset: character, word, sentence, line,
// paragraph; boundaries of the older calls: character, word start and end,
// sentence start and end, line start and end.
Range UnitAt(std::string_view text, std::size_t offset, bool character, bool word)
{
    if (character)
        return offset < text.size() ? Range{offset, offset + 1} : Range{text.size(), text.size()};
    if (word)
        return WordAt(text, offset);
    return {0, text.size()};
}

} // namespace

// ---- Text

bool HandleAtspiText(AtspiCall& c)
{
    const std::optional<AccessibleText> found = AccessibleTextOf(c.id);
    if (!found)
        return false;
    const std::string& text = found->text;
    const std::size_t length = text.size();
    const auto clamp = [length](std::int32_t offset) {
        return offset < 0 ? length : std::min(static_cast<std::size_t>(offset), length);
    };
    const auto utf8 = [&](Range r) { return Windows1252ToUtf8(std::string_view(text).substr(r.start, r.end - r.start)); };
    const auto answerRange = [&](Range r) {
        DBusWriter w;
        w.String(utf8(r));
        w.Int32(static_cast<std::int32_t>(r.start));
        w.Int32(static_cast<std::int32_t>(r.end));
        c.Answer("sii", std::move(w));
    };
    // Each character's place, and the end's; none off the screen.
    const std::vector<RECT> cells = AccessibleCharacterBounds(c.id);
    const auto cell = [&](std::size_t i) { return cells.empty() ? RECT{} : cells[std::min(i, cells.size() - 1)]; };
    DBusWriter w;
    std::int32_t a = 0, b = 0, x = 0, y = 0;
    std::uint32_t unit = 0, coordinates = 0;
    bool flag = false;
    std::string name;
    if (c.Is("GetText", "ii") && c.args.Int32(a) && c.args.Int32(b)) {
        const std::size_t start = std::min(clamp(a), clamp(b));
        w.String(utf8({start, std::max(start, clamp(b))}));
        c.Answer("s", std::move(w));
    } else if (c.Is("GetStringAtOffset", "iu") && c.args.Int32(a) && c.args.Uint32(unit)) {
        answerRange(UnitAt(text, clamp(a), unit == 0, unit == 1));
    } else if ((c.Is("GetTextAtOffset", "iu") || c.Is("GetTextBeforeOffset", "iu") ||
                c.Is("GetTextAfterOffset", "iu")) &&
               c.args.Int32(a) && c.args.Uint32(unit)) {
        const bool character = unit == 0, word = unit == 1 || unit == 2;
        const Range at = UnitAt(text, clamp(a), character, word);
        if (c.message.member == "GetTextAtOffset")
            answerRange(at);
        else if (c.message.member == "GetTextBeforeOffset")
            answerRange(at.start == 0 || (!character && !word) ? Range{0, 0} : UnitAt(text, at.start - 1, character, word));
        else
            answerRange(at.end >= length || (!character && !word) ? Range{length, length} : UnitAt(text, at.end, character, word));
    } else if (c.Is("GetCharacterAtOffset", "i") && c.args.Int32(a)) {
        const std::size_t at = clamp(a);
        w.Int32(at < length ? static_cast<std::int32_t>(Windows1252ToUnicode(static_cast<unsigned char>(text[at]))) : 0);
        c.Answer("i", std::move(w));
    } else if (c.Is("GetNSelections", "")) {
        w.Int32(found->selectionStart != found->selectionEnd ? 1 : 0);
        c.Answer("i", std::move(w));
    } else if (c.Is("GetSelection", "i") && c.args.Int32(a)) {
        const bool any = a == 0 && found->selectionStart != found->selectionEnd;
        w.Int32(any ? static_cast<std::int32_t>(found->selectionStart) : 0);
        w.Int32(any ? static_cast<std::int32_t>(found->selectionEnd) : 0);
        c.Answer("ii", std::move(w));
    } else if ((c.Is("AddSelection", "ii") && c.args.Int32(a) && c.args.Int32(b)) ||
               (c.Is("SetSelection", "iii") && c.args.Int32(x) && c.args.Int32(a) && c.args.Int32(b)) ||
               (c.Is("SetCaretOffset", "i") && c.args.Int32(a) && ((b = a), true)) ||
               (c.Is("RemoveSelection", "i") && c.args.Int32(x) &&
                ((a = b = static_cast<std::int32_t>(found->caret)), true))) {
        w.Boolean(x == 0 && SetAccessibleSelection(c.id, clamp(a), clamp(b)));
        c.Answer("b", std::move(w));
    } else if ((c.Is("GetCharacterExtents", "iu") && c.args.Int32(a) && c.args.Uint32(coordinates)) ||
               (c.Is("GetRangeExtents", "iiu") && c.args.Int32(a) && c.args.Int32(b) && c.args.Uint32(coordinates))) {
        // A character's extents are those of the range of that one character.
        const std::size_t start = clamp(a);
        const std::size_t end = c.message.member == "GetCharacterExtents" ? std::min(start + 1, length) : clamp(b);
        const RECT first = cell(start);
        const RECT last = cell(end > start ? end - 1 : start);
        RECT r{first.left, first.top, std::max(first.right, last.right), first.bottom};
        if (!cells.empty())
            r = ToAtspiCoordinates(c.id, coordinates, r);
        w.Int32(r.left);
        w.Int32(r.top);
        w.Int32(r.Width());
        w.Int32(r.Height());
        c.Answer("iiii", std::move(w));
    } else if (c.Is("GetOffsetAtPoint", "iiu") && c.args.Int32(x) && c.args.Int32(y) && c.args.Uint32(coordinates)) {
        const POINT screen = FromAtspiCoordinates(c.id, coordinates, x, y);
        std::int32_t offset = -1;
        for (std::size_t i = 0; i < length && offset < 0; ++i)
            if (cell(i).Contains(screen))
                offset = static_cast<std::int32_t>(i);
        w.Int32(offset);
        c.Answer("i", std::move(w));
    } else if ((c.Is("GetAttributes", "i") && c.args.Int32(a)) ||
               (c.Is("GetAttributeRun", "ib") && c.args.Int32(a) && c.args.Boolean(flag))) {
        // One run of plain text, without attributes.
        const auto array = w.BeginArray(8);
        w.EndArray(array);
        w.Int32(0);
        w.Int32(static_cast<std::int32_t>(length));
        c.Answer("a{ss}ii", std::move(w));
    } else if (c.Is("GetDefaultAttributes", "") || c.Is("GetDefaultAttributeSet", "")) {
        const auto array = w.BeginArray(8);
        w.EndArray(array);
        c.Answer("a{ss}", std::move(w));
    } else if (c.Is("GetAttributeValue", "is") && c.args.Int32(a) && c.args.String(name)) {
        w.String("");
        c.Answer("s", std::move(w));
    } else {
        return false;
    }
    return true;
}

// ---- EditableText

bool HandleAtspiEditableText(AtspiCall& c)
{
    const std::optional<AccessibleText> found = AccessibleTextOf(c.id);
    if (!found)
        return false;
    const std::string& old = found->text;
    const auto at = [&](std::int32_t offset) {
        return offset < 0 ? old.size() : std::min(static_cast<std::size_t>(offset), old.size());
    };
    std::optional<std::string> wanted;
    std::string utf8;
    std::int32_t a = 0, b = 0;
    if (c.Is("SetTextContents", "s") && c.args.String(utf8)) {
        wanted = Utf8ToWindows1252(utf8);
        if (!wanted)
            wanted = old; // no character of it can be typed here: refused below
        else
            utf8.clear();
    } else if (c.Is("InsertText", "isi") && c.args.Int32(a) && c.args.String(utf8) && c.args.Int32(b)) {
        if (const std::optional<std::string> inserted = Utf8ToWindows1252(utf8)) {
            wanted = old;
            wanted->insert(at(a), inserted->substr(0, static_cast<std::size_t>(std::max(b, 0))));
            utf8.clear();
        }
    } else if (c.Is("DeleteText", "ii") && c.args.Int32(a) && c.args.Int32(b)) {
        const std::size_t start = std::min(at(a), at(b));
        wanted = old;
        wanted->erase(start, std::max(start, at(b)) - start);
    } else if (c.Is("CopyText", "ii")) {
        c.Answer("", DBusWriter());
        return true;
    } else if (c.Is("CutText", "ii") || c.Is("PasteText", "i")) {
        // The clipboard is the user's, not another program's to fill or empty.
        DBusWriter w;
        w.Boolean(false);
        c.Answer("b", std::move(w));
        return true;
    } else {
        return false;
    }
    // Text that cannot be put into the box is refused; what can goes in as
    // the user's own edit would, once the caller has its answer.
    const AccessibleId target = c.id;
    const bool can = wanted && utf8.empty() && found->editable &&
                     DescribeAccessible(c.id).states.Has(AccessibleState::Sensitive) &&
                     c.Later([target, text = *wanted] { SetAccessibleText(target, text); });
    DBusWriter w;
    w.Boolean(can);
    c.Answer("b", std::move(w));
    return true;
}
