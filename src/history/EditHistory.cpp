#include "EditHistory.h"

#include <algorithm>

namespace {

// The same text by its storage first: after an edit the other notes still share theirs with the
// recorded list, so only the edited ones are compared character by character.
bool sameText(const QString &a, const QString &b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

// TNotesData::operator==, field for field.
bool sameNote(const TNotesData &a, const TNotesData &b)
{
    return a.Importance == b.Importance && a.Progress == b.Progress && a.PrivateMsg == b.PrivateMsg
        && a.Deadline == b.Deadline && sameText(a.Text, b.Text) && sameText(a.Location, b.Location) && a.ID == b.ID;
}

// What operator== of the lists says, without reading shared records.
bool sameNotes(const NotesCollection &a, const NotesCollection &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), sameNote);
}

} // namespace

void EditHistory::reset(const EditState &state)
{
    m_current = state;
    m_undo.clear();
    m_redo.clear();
}

EditHistory::Change EditHistory::record(const EditState &state)
{
    Change change;
    change.notes = !sameNotes(state.notes, m_current.notes);
    change.book = state.book != m_current.book;
    if (!change) {
        // A sort order chosen without reordering anything is no step, but an undo must return to it.
        // Equal lists are shared from here on, so the next comparison costs nothing.
        m_current = state;
        return change;
    }
    change.removed = state.notes.size() < m_current.notes.size() ||
                     state.book.Expenditures.size() < m_current.book.Expenditures.size();
    m_undo.append({m_current, state, change.notes, change.book});
    m_redo.clear();
    m_current = state;
    return change;
}

void EditHistory::absorbBook(const ExpenditureBook &book)
{
    m_current.book = book;
}

EditState EditHistory::moveTo(const Step &step, const EditState &to)
{
    EditState state = m_current;
    if (step.notes) {
        state.notes = to.notes;
        state.sortOrder = to.sortOrder;
    }
    if (step.book)
        state.book = to.book;
    m_current = state;
    return state;
}

std::optional<EditState> EditHistory::undo()
{
    if (m_undo.isEmpty())
        return std::nullopt;
    const Step step = m_undo.takeLast();
    m_redo.append(step);
    return moveTo(step, step.before);
}

std::optional<EditState> EditHistory::redo()
{
    if (m_redo.isEmpty())
        return std::nullopt;
    const Step step = m_redo.takeLast();
    m_undo.append(step);
    return moveTo(step, step.after);
}
