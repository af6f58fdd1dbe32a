#include "ReminderLedger.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

bool sameTime(TDateTime a, TDateTime b)
{
    return (qIsNaN(a) && qIsNaN(b)) || a == b;
}

bool sameStorage(const NotesCollection &a, const NotesCollection &b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

bool hasDeadline(const TNotesData &note)
{
    return note.Deadline != DateTime::kNoDeadline && std::isfinite(note.Deadline);
}

TDateTime dueTime(const TNotesData &note, int alertHours)
{
    return note.Deadline - alertHours / 24.0;
}

// reminderKey without a copy of the uid; `digest` holds the key of a note without one.
const QString &keyOf(const TNotesData &note, QString *digest)
{
    if (!note.uid.isEmpty())
        return note.uid;
    *digest = reminderKey(note);
    return *digest;
}

} // namespace

bool ReminderState::operator==(const ReminderState &other) const
{
    return sameTime(deliveredDue, other.deliveredDue) && sameTime(snoozedUntil, other.snoozedUntil);
}

QString reminderKey(const TNotesData &note)
{
    if (!note.uid.isEmpty())
        return note.uid;
    // A digest keeps the ledger small and says nothing of a protected folder's texts.
    return QString::fromLatin1(
        QCryptographicHash::hash(note.Text.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

std::optional<TDateTime> ReminderLedger::pendingTime(const QString &key, TDateTime due) const
{
    const auto found = m_states.constFind(key);
    if (found == m_states.constEnd() || found->deliveredDue != due)
        return due;
    if (found->isSnoozed())
        return found->snoozedUntil;
    return std::nullopt;
}

bool ReminderLedger::claim(const QString &key, TDateTime due, TDateTime now)
{
    const std::optional<TDateTime> when = pendingTime(key, due);
    if (!when || *when > now)
        return false;
    settle(key, due);
    return true;
}

void ReminderLedger::snooze(const QString &key, TDateTime due, TDateTime until)
{
    m_states.insert(key, ReminderState{due, until});
    ++m_changes;
}

void ReminderLedger::settle(const QString &key, TDateTime due)
{
    m_states.insert(key, ReminderState{due, qQNaN()});
    ++m_changes;
}

namespace {
const QString kDueField = QStringLiteral("ReminderDue");
const QString kUntilField = QStringLiteral("ReminderSnoozedUntil");

// Full precision and no locale: a time read back must equal the one written, or the alert repeats.
QString timeText(TDateTime value)
{
    return QString::number(value, 'g', 17);
}

TDateTime timeOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && qIsFinite(value) ? value : qQNaN();
}
} // namespace

void ReminderLedger::writeTo(NotesCollection &notes) const
{
    if (m_writtenAt == m_changes && sameStorage(notes, m_writtenNotes))
        return;
    // Read first, written only where a field changes: a list shared with the undo history or a save
    // in flight stays shared, and the next comparison with it costs nothing.
    const NotesCollection &reading = notes;
    QString digest;
    for (qsizetype i = 0; i < reading.size(); ++i) {
        const TNotesData &note = reading[i];
        const auto found = m_states.constFind(keyOf(note, &digest));
        QString due;
        QString until;
        if (found != m_states.constEnd()) {
            due = timeText(found->deliveredDue);
            if (found->isSnoozed())
                until = timeText(found->snoozedUntil);
        }
        const auto holds = [&note](const QString &field, const QString &text) {
            const auto value = note.extra.constFind(field);
            return text.isNull() ? value == note.extra.constEnd()
                                 : value != note.extra.constEnd() && *value == text;
        };
        if (holds(kDueField, due) && holds(kUntilField, until))
            continue;
        TNotesData &changed = notes[i];
        changed.extra.remove(kDueField);
        changed.extra.remove(kUntilField);
        if (!due.isNull())
            changed.extra.insert(kDueField, due);
        if (!until.isNull())
            changed.extra.insert(kUntilField, until);
    }
    m_writtenNotes = notes;
    m_writtenAt = m_changes;
}

void ReminderLedger::readFrom(const NotesCollection &notes)
{
    m_states.clear();
    ++m_changes;
    for (const TNotesData &note : notes) {
        const TDateTime due = timeOf(note.extra.value(kDueField));
        if (!qIsNaN(due))
            m_states.insert(reminderKey(note), ReminderState{due, timeOf(note.extra.value(kUntilField))});
    }
}

bool ReminderLedger::keepOnly(const NotesCollection &notes, TDateTime checked)
{
    if (m_states.isEmpty())
        return false;
    if (m_prunedAt == m_changes && sameTime(m_prunedChecked, checked) && sameStorage(notes, m_prunedNotes))
        return false;
    // The latest deadline under each key: two notes of the same text share one state. Only the keys
    // with a state are looked for, so the notes are read once and nothing is built for each of them.
    struct Latest
    {
        bool seen = false;
        TDateTime deadline = 0;
    };
    QHash<QString, Latest> latest;
    latest.reserve(m_states.size());
    for (auto state = m_states.cbegin(); state != m_states.cend(); ++state)
        latest.insert(state.key(), Latest{});
    QString digest;
    for (const TNotesData &note : notes) {
        const auto found = latest.find(keyOf(note, &digest));
        if (found == latest.end())
            continue;
        found->deadline = found->seen ? std::max(found->deadline, note.Deadline) : note.Deadline;
        found->seen = true;
    }
    const bool forgot = m_states.removeIf([&](const auto &entry) {
        const Latest &found = latest.value(entry.key());
        if (!found.seen)
            return true;
        return !entry.value().isSnoozed() && found.deadline < checked;
    }) > 0;
    if (forgot)
        ++m_changes;
    m_prunedNotes = notes;
    m_prunedChecked = checked;
    m_prunedAt = m_changes;
    return forgot;
}

bool ReminderLedger::operator==(const ReminderLedger &other) const
{
    return m_states == other.m_states && sameTime(m_lastChecked, other.m_lastChecked);
}

QList<AlarmEntry> pendingAlarmEntries(const NotesCollection &notes, int alertHours, TDateTime now,
                                      const ReminderLedger &ledger)
{
    QList<AlarmEntry> alarms;
    const TDateTime lastChecked = ledger.lastChecked();
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const TNotesData &note = notes[i];
        if (!hasDeadline(note))
            continue;
        const TDateTime due = dueTime(note, alertHours);
        const std::optional<TDateTime> when = ledger.pendingTime(reminderKey(note), due);
        if (!when)
            continue;
        const bool snoozed = *when != due;
        const bool uncheckedYet = qIsNaN(lastChecked) || due > lastChecked;
        if (snoozed || due >= now || note.Deadline >= now || uncheckedYet)
            alarms.append(AlarmEntry{QString::number(i), *when, note, due});
    }
    return alarms;
}

QList<AlarmEntry> catchUpMissed(const NotesCollection &notes, int alertHours, TDateTime now, ReminderLedger &ledger,
                                bool deliverMissed)
{
    QList<AlarmEntry> missed;
    // A new folder has no past to catch up on.
    const TDateTime since = qIsNaN(ledger.lastChecked()) ? now : ledger.lastChecked();
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const TNotesData &note = notes[i];
        if (!hasDeadline(note))
            continue;
        const TDateTime due = dueTime(note, alertHours);
        const QString key = reminderKey(note);
        const std::optional<TDateTime> when = ledger.pendingTime(key, due);
        if (!when || *when > now)
            continue;
        const bool snoozed = *when != due;
        if (deliverMissed && (snoozed || due > since)) {
            ledger.claim(key, due, now);
            missed.append(AlarmEntry{QString::number(i), *when, note, due});
        } else if (snoozed || note.Deadline >= now || due > since) {
            // Each would fire at the first refresh; older ones cannot, and need no record.
            ledger.settle(key, due);
        }
    }
    ledger.setLastChecked(now);
    return missed;
}
