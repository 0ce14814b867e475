// Random edit operations on the edit box's text model, checked after each
// against a plain model of the text: a string, an anchor and a caret.

#include "platform/controls/edit_text_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Plain {
    std::string text;
    std::size_t anchor = 0, caret = 0;
    std::size_t Start() const { return std::min(anchor, caret); }
    std::size_t End() const { return std::max(anchor, caret); }
    void Replace(const std::string& insert)
    {
        text.replace(Start(), End() - Start(), insert);
        caret = anchor = Start() + insert.size();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EditTextModel model;
    Plain plain;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const std::uint8_t op = next() % 8;
        const std::size_t a = next(), b = next();
        switch (op) {
        case 0: { // type or paste a short text
            std::string insert(next() % 5, static_cast<char>('a' + next() % 26));
            const bool changed = model.ReplaceSelection(insert, EditTextModel::EditKind::Typing);
            const std::string before = plain.text;
            plain.Replace(insert);
            Require(changed || before == plain.text); // typing over the same text may count as an edit
            break;
        }
        case 1:
            model.Select(a, b);
            plain.anchor = std::min(a, plain.text.size());
            plain.caret = std::min(b, plain.text.size());
            break;
        case 2:
            model.MoveCaret(a, b % 2 == 1);
            plain.caret = std::min(a, plain.text.size());
            if (b % 2 == 0)
                plain.anchor = plain.caret;
            break;
        case 3:
            if (plain.Start() != plain.End())
                plain.Replace("");
            else if (plain.caret > 0) {
                plain.text.erase(plain.caret - 1, 1);
                plain.anchor = --plain.caret;
            }
            model.DeleteBackward();
            break;
        case 4:
            if (plain.Start() != plain.End())
                plain.Replace("");
            else if (plain.caret < plain.text.size())
                plain.text.erase(plain.caret, 1);
            model.DeleteForward();
            break;
        case 5: { // undo, then undo again: back where it was
            const std::string text = model.Text();
            if (model.Undo()) {
                Require(model.Undo());
                Require(model.Text() == text);
            }
            plain.text = model.Text();
            plain.anchor = model.Anchor();
            plain.caret = model.Caret();
            break;
        }
        case 6: {
            const auto [start, end] = model.WordAt(a);
            Require(start <= end && end <= model.Length());
            Require(model.NextWordStart(a) <= model.Length());
            Require(model.PreviousWordStart(std::min(a, model.Length())) <= std::min(a, model.Length()));
            break;
        }
        case 7:
            model.SelectAll();
            plain.anchor = 0;
            plain.caret = plain.text.size();
            break;
        }
        Require(model.Text() == plain.text);
        Require(model.SelectionStart() == plain.Start() && model.SelectionEnd() == plain.End());
        Require(model.Caret() <= model.Length());
    }
    return 0;
}
