/*
 * Drives EditTextModel without a window. Each row of a table gives a fresh model its text and
 * selection, applies small functions to it in order, and compares text, anchor and caret once,
 * after the last of them. Two further tests cover what the table does not look at: SetText,
 * CanUndo, and the results that edits and Undo return.
 */
#include "platform/text/edit_text_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Kind = EditTextModel::EditKind;
using Operation = std::function<void(EditTextModel&)>;

struct Expected {
    std::string text;
    // The anchor is the end of the selection that stays and the caret the end that moves. Equal
    // values mean that nothing is selected; a caret below the anchor is a backward selection.
    std::size_t anchor;
    std::size_t caret;
};

// A text with its anchor and caret, then operations in order, then what the
// model must hold.
struct Case {
    const char* name;
    const char* text;
    std::size_t anchor;
    std::size_t caret;
    std::vector<Operation> operations;
    Expected expected;
};

Operation Type(const char* text)
{
    // Each character is a separate Typing edit, as from separate key presses, so a single Undo
    // that removes all of "abc" shows that the model joins them. The lambda keeps only the
    // pointer, so the text must outlive it, as a string literal does.
    return [text](EditTextModel& m) {
        for (const char* p = text; *p; ++p)
            m.ReplaceSelection(std::string_view(p, 1), Kind::Typing);
    };
}
Operation Paste(const char* text)
{
    // One edit whatever its length, and of the kind that is not joined: after Paste("a") and
    // Paste("b"), Undo leaves "a".
    return [text](EditTextModel& m) { m.ReplaceSelection(text, Kind::Replacing); };
}
Operation Backspace() { return [](EditTextModel& m) { m.DeleteBackward(); }; }
Operation Delete() { return [](EditTextModel& m) { m.DeleteForward(); }; }
Operation Undo() { return [](EditTextModel& m) { m.Undo(); }; }
Operation MoveTo(std::size_t position, bool extend = false)
{
    return [=](EditTextModel& m) { m.MoveCaret(position, extend); };
}
Operation NextWord(bool extend = false)
{
    // The caret is read when the operation runs, not when the table is built, so it reflects the
    // operations before it.
    return [=](EditTextModel& m) { m.MoveCaret(m.NextWordStart(m.Caret()), extend); };
}
Operation PreviousWord(bool extend = false)
{
    return [=](EditTextModel& m) { m.MoveCaret(m.PreviousWordStart(m.Caret()), extend); };
}
Operation SelectWordAt(std::size_t index)
{
    return [=](EditTextModel& m) {
        // The end is one past the word: in "1.5 e+3  kg" index 5 is the plus sign, and the word
        // runs from 4 to 7. The caret lands on that end.
        const auto [start, end] = m.WordAt(index);
        m.Select(start, end);
    };
}

// A second Undo takes back the first: "xabc" becomes "x", then "xabc" again. In the row where a
// caret move ends a run, the caret goes from 2 to 1 and back to 2 before "c" is typed. Typing
// resumes just where it stopped, so only the moves can have split the run, and Undo removes "c"
// alone.
const Case kCases[] = {
    // Editing
    {"typing inserts at the caret", "1245", 2, 2, {Type("3")}, {"12345", 3, 3}},
    {"typing replaces a backward selection", "12345", 4, 1, {Type("x")}, {"1x5", 2, 2}},
    {"backspace at the start does nothing", "12", 0, 0, {Backspace()}, {"12", 0, 0}},
    {"backspace deletes before the caret", "123", 2, 2, {Backspace()}, {"13", 1, 1}},
    {"backspace deletes the selection only", "12345", 1, 3, {Backspace()}, {"145", 1, 1}},
    {"delete at the end does nothing", "12", 2, 2, {Delete()}, {"12", 2, 2}},
    {"delete deletes after the caret", "123", 1, 1, {Delete()}, {"13", 1, 1}},
    {"paste replaces the selection", "a-b", 1, 2, {Paste("123")}, {"a123b", 4, 4}},
    // Caret and selection
    {"a move beyond the text stops at its end", "abc", 0, 0, {MoveTo(9)}, {"abc", 3, 3}},
    {"an extending move keeps the anchor", "abcdef", 4, 4, {MoveTo(1, true)}, {"abcdef", 4, 1}},
    {"next word from inside a word", "one two", 1, 1, {NextWord()}, {"one two", 4, 4}},
    {"next word skips a run of spaces", "one   two", 3, 3, {NextWord()}, {"one   two", 6, 6}},
    {"next word from the last word is the end", "one two", 5, 5, {NextWord(true)}, {"one two", 5, 7}},
    {"previous word from inside a word", "one two", 6, 6, {PreviousWord()}, {"one two", 4, 4}},
    {"previous word from a word start", "one  two", 5, 5, {PreviousWord()}, {"one  two", 0, 0}},
    {"previous word at the start stays", "one", 0, 0, {PreviousWord()}, {"one", 0, 0}},
    {"word at a letter", "1.5 e+3  kg", 0, 0, {SelectWordAt(5)}, {"1.5 e+3  kg", 4, 7}},
    {"word at a space is the run of spaces", "1.5 e+3  kg", 0, 0, {SelectWordAt(8)}, {"1.5 e+3  kg", 7, 9}},
    {"word beyond the end is the last word", "ab cd", 0, 0, {SelectWordAt(5)}, {"ab cd", 3, 5}},
    {"word in an empty text", "", 0, 0, {SelectWordAt(0)}, {"", 0, 0}},
    // Undo
    {"undo takes back a run of typing whole", "x", 1, 1, {Type("abc"), Undo()}, {"x", 1, 1}},
    {"undo twice restores the edit", "x", 1, 1, {Type("abc"), Undo(), Undo()}, {"xabc", 4, 4}},
    {"a caret move ends a run of typing", "", 0, 0, {Type("ab"), MoveTo(1), MoveTo(2), Type("c"), Undo()}, {"ab", 2, 2}},
    {"undo restores a replaced selection", "12345", 1, 4, {Type("xy"), Undo()}, {"12345", 1, 4}},
    {"a run of backspaces undoes whole", "abcd", 4, 4, {Backspace(), Backspace(), Undo()}, {"abcd", 4, 4}},
    {"typing after deleting starts a new step", "abcd", 4, 4, {Backspace(), Type("x"), Undo()}, {"abc", 3, 3}},
    {"each paste is its own step", "", 0, 0, {Paste("a"), Paste("b"), Undo()}, {"a", 1, 1}},
    {"undo with nothing to undo does nothing", "ab", 0, 2, {Undo()}, {"ab", 0, 2}},
};

TEST(EditTextModel, OperationsGiveTextCaretAndSelection)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EditTextModel model(c.text);
        // The anchor comes first: 4, 1 on "12345" selects "234" backward, and typing "x" then
        // gives "1x5".
        model.Select(c.anchor, c.caret);
        for (const Operation& op : c.operations)
            op(model);
        EXPECT_EQ(model.Text(), c.expected.text);
        EXPECT_EQ(model.Anchor(), c.expected.anchor);
        EXPECT_EQ(model.Caret(), c.expected.caret);
    }
}

TEST(EditTextModel, ReplacingTheWholeTextForgetsUndoAndSelection)
{
    EditTextModel model;
    model.ReplaceSelection("abc", Kind::Typing);
    model.Select(1, 2);
    // Without this check, CanUndo could be false below merely because the typing had left nothing
    // to undo.
    ASSERT_TRUE(model.CanUndo());
    model.SetText("xyz");
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo());
    EXPECT_EQ(model.Caret(), 0u);
    EXPECT_FALSE(model.HasSelection());
}

TEST(EditTextModel, EditsReportWhetherTheTextChanged)
{
    EditTextModel model("ab");
    EXPECT_FALSE(model.ReplaceSelection("", Kind::Replacing)); // nothing selected, nothing inserted
    EXPECT_FALSE(model.CanUndo());
    model.SelectAll();
    EXPECT_EQ(model.SelectedText(), "ab");
    EXPECT_EQ(model.TextWithSelectionReplacedBy("xyz"), "xyz");
    EXPECT_EQ(model.Text(), "ab"); // judging a replacement does not make it
    // The same call that changed nothing at first now deletes the selected "ab" and reports true:
    // the result tells of the text, not of what was inserted.
    EXPECT_TRUE(model.ReplaceSelection("", Kind::Replacing));
    EXPECT_EQ(model.Text(), "");
}

} // namespace
