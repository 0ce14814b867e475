#pragma once

// The text of a single-line edit box without the window: the bytes, the
// caret, the selection anchor, word boundaries and the one undo step.
// Positions are byte offsets, 0 to Length(); the selection runs between the
// anchor and the caret, which may lie on either side of it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class EditTextModel {
public:
    // How an edit joins the undo step. A run of typed characters, or of
    // deleted ones, is undone as one; any move of the caret or the selection
    // ends the run, and a replacement (paste, cut, clear) always stands alone.
    enum class EditKind { Typing, Deleting, Replacing };

    EditTextModel() = default;
    explicit EditTextModel(std::string text) : m_text(std::move(text)) {}

    const std::string& Text() const { return m_text; }
    std::size_t Length() const { return m_text.size(); }
    std::size_t Caret() const { return m_caret; }
    std::size_t Anchor() const { return m_anchor; }
    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string_view SelectedText() const;
    bool IsAllSelected() const { return SelectionStart() == 0 && SelectionEnd() == Length(); }

    // Replaces the whole text: the caret at the start, nothing selected and
    // nothing to undo.
    void SetText(std::string text);
    // Places the anchor and the caret, each held within the text.
    void Select(std::size_t anchor, std::size_t caret);
    // Moves the caret; with `extend` the anchor stays where it is, otherwise
    // it follows the caret and nothing is selected.
    void MoveCaret(std::size_t position, bool extend);
    void SelectAll() { Select(0, Length()); }

    // Words are runs of characters other than spaces and tabs.
    // The start of the word after the one at `from` (or the end of the text).
    std::size_t NextWordStart(std::size_t from) const;
    // The start of the word before `from`, or of the word that holds it.
    std::size_t PreviousWordStart(std::size_t from) const;
    // The word, or the run of spaces, that holds the character at `index`.
    std::pair<std::size_t, std::size_t> WordAt(std::size_t index) const;

    // The text as it would be if the selection were replaced by `insert`,
    // for a caller that must judge the result before making it.
    std::string TextWithSelectionReplacedBy(std::string_view insert) const;

    // The edits. Each returns whether the text changed.
    // Replaces the selection (or inserts at the caret); the caret ends
    // after the inserted text.
    bool ReplaceSelection(std::string_view insert, EditKind kind);
    // Deletes the selection, or else the character before the caret.
    bool DeleteBackward();
    // Deletes the selection, or else the character after the caret.
    bool DeleteForward();

    bool CanUndo() const { return m_undo.has_value(); }
    // Swaps the text and selection with those from before the last edit:
    // undoing twice restores the edit.
    bool Undo();

private:
    struct Snapshot {
        std::string text;
        std::size_t anchor = 0;
        std::size_t caret = 0;
    };

    void BeginEdit(EditKind kind);
    void EndRun() { m_runOpen = false; }

    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    std::optional<Snapshot> m_undo;
    EditKind m_runKind = EditKind::Replacing;
    bool m_runOpen = false;
};
