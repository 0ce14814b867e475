// Random edits, moves, clipboard commands and undo on the edit box's text
// model, checked after each step against a plain model written from the
// model's contract: a string, an anchor, a caret and one undo step. Word
// boundaries and the preview that a caller judges an edit by are checked
// against plain answers as well.

#include "platform/text/edit_text_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using EditKind = EditTextModel::EditKind;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct PlainState {
    std::string text;
    std::size_t anchor = 0;
    std::size_t caret = 0;
};

// The model as its header describes it, with nothing shared with its code.
struct PlainModel {
    PlainState now;
    std::optional<PlainState> undo;
    // The run that the next edit joins if it is of the same kind: typing or
    // deleting. A move, an undo and a replacement leave no run open.
    std::optional<EditKind> run;

    std::size_t Start() const { return std::min(now.anchor, now.caret); }
    std::size_t End() const { return std::max(now.anchor, now.caret); }

    std::string WithSelectionReplacedBy(std::string_view insert) const
    {
        return now.text.substr(0, Start()) + std::string(insert) + now.text.substr(End());
    }

    void Select(std::size_t anchor, std::size_t caret)
    {
        now.anchor = std::min(anchor, now.text.size());
        now.caret = std::min(caret, now.text.size());
        run.reset();
    }

    void SetText(std::string text)
    {
        now = {std::move(text), 0, 0};
        undo.reset();
        run.reset();
    }

    // The undo step keeps the state from before the first edit of a run.
    void Edit(EditKind kind, PlainState after)
    {
        if (kind == EditKind::Replacing || run != kind)
            undo = now;
        run = kind == EditKind::Replacing ? std::nullopt : std::optional(kind);
        now = std::move(after);
    }

    bool Replace(std::string_view insert, EditKind kind)
    {
        if (Start() == End() && insert.empty())
            return false;
        const std::size_t caret = Start() + insert.size();
        Edit(kind, {WithSelectionReplacedBy(insert), caret, caret});
        return true;
    }

    bool DeleteBackward()
    {
        if (Start() != End())
            return Replace("", EditKind::Replacing);
        if (now.caret == 0)
            return false;
        PlainState after = now;
        after.caret = after.anchor = now.caret - 1;
        after.text.erase(after.caret, 1);
        Edit(EditKind::Deleting, std::move(after));
        return true;
    }

    bool DeleteForward()
    {
        if (Start() != End())
            return Replace("", EditKind::Replacing);
        if (now.caret == now.text.size())
            return false;
        PlainState after = now;
        after.text.erase(now.caret, 1);
        Edit(EditKind::Deleting, std::move(after));
        return true;
    }

    bool Undo()
    {
        if (!undo)
            return false;
        const bool changed = undo->text != now.text;
        std::swap(now, *undo);
        run.reset();
        return changed;
    }
};

// --- Words: runs of characters other than spaces and tabs ---------------------

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool IsWordStart(const std::string& text, std::size_t i)
{
    return i < text.size() && !IsSpace(text[i]) && (i == 0 || IsSpace(text[i - 1]));
}

// The first word start after `from`, or the end of the text.
std::size_t PlainNextWordStart(const std::string& text, std::size_t from)
{
    for (std::size_t i = std::min(from, text.size()) + 1; i < text.size(); ++i) {
        if (IsWordStart(text, i))
            return i;
    }
    return text.size();
}

// The last word start before `from`, or the start of the text.
std::size_t PlainPreviousWordStart(const std::string& text, std::size_t from)
{
    for (std::size_t i = std::min(from, text.size()); i-- > 0;) {
        if (IsWordStart(text, i))
            return i;
    }
    return 0;
}

// The run of spaces or of other characters that holds `index`, the last
// character standing in for any index past the end.
std::pair<std::size_t, std::size_t> PlainWordAt(const std::string& text, std::size_t index)
{
    index = std::min(index, text.size() - 1);
    std::size_t start = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        if (end == text.size() || IsSpace(text[end]) != IsSpace(text[start])) {
            if (index < end)
                return {start, end};
            start = end;
        }
    }
    return {0, 0}; // only the empty text
}

void CheckWords(const EditTextModel& model, std::size_t at)
{
    const std::string& text = model.Text();
    Require(model.NextWordStart(at) == PlainNextWordStart(text, at));
    Require(model.PreviousWordStart(at) == PlainPreviousWordStart(text, at));
    const std::pair<std::size_t, std::size_t> word =
        text.empty() ? std::pair<std::size_t, std::size_t>{0, 0} : PlainWordAt(text, at);
    Require(model.WordAt(at) == word);
}

void CheckState(const EditTextModel& model, const PlainModel& plain)
{
    Require(model.Text() == plain.now.text);
    Require(model.Anchor() == plain.now.anchor && model.Caret() == plain.now.caret);
    Require(model.SelectionStart() == plain.Start() && model.SelectionEnd() == plain.End());
    Require(model.HasSelection() == (plain.Start() != plain.End()));
    Require(model.IsAllSelected() == (plain.Start() == 0 && plain.End() == plain.now.text.size()));
    const std::string_view selected(plain.now.text);
    Require(model.SelectedText() == selected.substr(plain.Start(), plain.End() - plain.Start()));
    Require(model.CanUndo() == plain.undo.has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t i = 0;
    const auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    const auto text = [&](std::size_t length) {
        std::string bytes;
        while (bytes.size() < length)
            bytes += static_cast<char>(next());
        return bytes;
    };
    // A position, mostly within a short text, sometimes far past any text.
    const auto position = [](std::uint8_t byte) {
        return byte == 255 ? std::numeric_limits<std::size_t>::max() : std::size_t{byte % 64u};
    };

    EditTextModel model;
    PlainModel plain;
    std::string clipboard;
    // A caller that limits the width (here in bytes) refuses an edit whose
    // text would be wider than the box, or than the text already is. It
    // judges the text that the edit would make before making it.
    const std::uint8_t widthByte = next();
    const std::size_t width =
        widthByte == 255 ? std::numeric_limits<std::size_t>::max() : std::size_t{widthByte % 48u};
    const auto fits = [&](std::string_view insert) {
        const std::string after = model.TextWithSelectionReplacedBy(insert);
        Require(after == plain.WithSelectionReplacedBy(insert));
        return after.size() <= std::max(width, model.Length());
    };

    while (i < size) {
        const std::uint8_t op = next() % 12;
        const std::size_t a = position(next());
        const std::size_t b = position(next());
        switch (op) {
        case 0: { // a few characters as one edit of any kind
            const std::string insert = text(next() % 4);
            const auto kind = static_cast<EditKind>(b % 3);
            if (fits(insert))
                Require(model.ReplaceSelection(insert, kind) == plain.Replace(insert, kind));
            break;
        }
        case 1:
            model.Select(a, b);
            plain.Select(a, b);
            break;
        case 2: {
            const bool extend = b % 2 == 1;
            model.MoveCaret(a, extend);
            plain.Select(extend ? plain.now.anchor : a, a);
            break;
        }
        case 3:
            Require(model.DeleteBackward() == plain.DeleteBackward());
            break;
        case 4:
            Require(model.DeleteForward() == plain.DeleteForward());
            break;
        case 5:
            Require(model.Undo() == plain.Undo());
            break;
        case 6:
            CheckWords(model, a);
            break;
        case 7:
            model.SelectAll();
            plain.Select(0, plain.now.text.size());
            break;
        case 8: // copy
            if (model.HasSelection())
                clipboard = model.SelectedText();
            break;
        case 9: // cut: copy, then clear the selection as one replacement
            if (model.HasSelection()) {
                clipboard = model.SelectedText();
                Require(model.ReplaceSelection({}, EditKind::Replacing));
                Require(plain.Replace({}, EditKind::Replacing));
            }
            break;
        case 10: // paste
            if (!clipboard.empty() && fits(clipboard)) {
                Require(model.ReplaceSelection(clipboard, EditKind::Replacing));
                Require(plain.Replace(clipboard, EditKind::Replacing));
            }
            break;
        case 11: {
            std::string newText = text(next() % 8);
            model.SetText(newText);
            plain.SetText(std::move(newText));
            break;
        }
        }
        CheckState(model, plain);
    }
    return 0;
}
