/*
 * Edits a byte string between an anchor and a caret, and keeps one snapshot for undo. Every edit
 * calls BeginEdit before it touches the text, since that saves the state Undo returns to. Setting
 * the text, selecting and undoing close the current run, so that the next edit takes a snapshot of
 * its own.
 */
#include "platform/text/edit_text_model.h"

#include <algorithm>

namespace {

bool IsSpace(char ch) { return ch == ' ' || ch == '\t'; }

} // namespace

std::string_view EditTextModel::SelectedText() const
{
    return std::string_view(m_text).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditTextModel::SetText(std::string text)
{
    m_text = std::move(text);
    m_anchor = m_caret = 0;
    m_undo.reset();
    EndRun();
}

void EditTextModel::Select(std::size_t anchor, std::size_t caret)
{
    m_anchor = std::min(anchor, Length());
    m_caret = std::min(caret, Length());
    EndRun();
}

void EditTextModel::MoveCaret(std::size_t position, bool extend)
{
    Select(extend ? m_anchor : position, position);
}

std::size_t EditTextModel::NextWordStart(std::size_t from) const
{
    // Leaves the rest of the word, then the spaces after it: in "ab  cd", 0, 2 and 3 all give 4,
    // and 4 gives 6.
    std::size_t i = std::min(from, Length());
    while (i < Length() && !IsSpace(m_text[i]))
        ++i;
    while (i < Length() && IsSpace(m_text[i]))
        ++i;
    return i;
}

std::size_t EditTextModel::PreviousWordStart(std::size_t from) const
{
    // Spaces first, then the word: in "ab  cd", 4 gives 0 and 5 gives 4.
    std::size_t i = std::min(from, Length());
    while (i > 0 && IsSpace(m_text[i - 1]))
        --i;
    while (i > 0 && !IsSpace(m_text[i - 1]))
        --i;
    return i;
}

std::pair<std::size_t, std::size_t> EditTextModel::WordAt(std::size_t index) const
{
    if (m_text.empty())
        return {0, 0};
    // An index at or past the end means the last character. The subtraction needs the test for
    // empty text above.
    index = std::min(index, Length() - 1);
    const bool space = IsSpace(m_text[index]);
    std::size_t start = index;
    while (start > 0 && IsSpace(m_text[start - 1]) == space)
        --start;
    std::size_t end = index + 1;
    while (end < Length() && IsSpace(m_text[end]) == space)
        ++end;
    return {start, end};
}

std::string EditTextModel::TextWithSelectionReplacedBy(std::string_view insert) const
{
    std::string result;
    result.reserve(Length() - (SelectionEnd() - SelectionStart()) + insert.size());
    result.append(m_text, 0, SelectionStart());
    result.append(insert);
    result.append(m_text, SelectionEnd());
    return result;
}

void EditTextModel::BeginEdit(EditKind kind)
{
    // Only the first edit of a run saves the state: after typing a, b and c in a row, the snapshot
    // is the text before a, and one Undo removes all three.
    if (!m_runOpen || kind != m_runKind || kind == EditKind::Replacing)
        m_undo = Snapshot{m_text, m_anchor, m_caret};
    m_runKind = kind;
    m_runOpen = true;
}

bool EditTextModel::ReplaceSelection(std::string_view insert, EditKind kind)
{
    if (!HasSelection() && insert.empty())
        return false;
    BeginEdit(kind);
    const std::size_t start = SelectionStart();
    m_text.replace(start, SelectionEnd() - start, insert);
    m_anchor = m_caret = start + insert.size();
    return true;
}

bool EditTextModel::DeleteBackward()
{
    if (HasSelection())
        return ReplaceSelection({}, EditKind::Replacing);
    if (m_caret == 0)
        return false;
    BeginEdit(EditKind::Deleting);
    m_text.erase(--m_caret, 1);
    // The anchor follows, or the moved caret would leave a selection behind.
    m_anchor = m_caret;
    return true;
}

bool EditTextModel::DeleteForward()
{
    if (HasSelection())
        return ReplaceSelection({}, EditKind::Replacing);
    if (m_caret == Length())
        return false;
    BeginEdit(EditKind::Deleting);
    m_text.erase(m_caret, 1);
    return true;
}

bool EditTextModel::Undo()
{
    if (!m_undo)
        return false;
    Snapshot current{m_text, m_anchor, m_caret};
    // Compared before the move below empties the snapshot. Undoing a replacement by equal text
    // gives false, yet still restores the selection.
    const bool changed = current.text != m_undo->text;
    m_text = std::move(m_undo->text);
    m_anchor = m_undo->anchor;
    m_caret = m_undo->caret;
    m_undo = std::move(current);
    // Otherwise typing after an undo could join the old run and take no snapshot.
    EndRun();
    return changed;
}
