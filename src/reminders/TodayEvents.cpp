#include "TodayEvents.h"

#include "notes/NotesSort.h"

#include <QStringList>

namespace TodayEvents {

QString title()
{
    return QStringLiteral("Today events");
}

QStringList lines(const NotesCollection &notes, TDateTime now)
{
    // Only today's few notes are put in deadline order, where sorting the whole collection would put them.
    const QDate today = DateTime::toQDate(now);
    QList<qsizetype> todays;
    for (qsizetype i = 0; i < notes.size(); ++i)
        if (DateTime::toQDate(notes[i].Deadline) == today)
            todays.append(i);
    QStringList lines;
    for (const qsizetype position : deadlineOrderOf(notes, std::move(todays))) {
        const TNotesData &note = notes[position];
        const QString shown = note.Text.size() <= 30 ? note.Text : note.Text.left(27) + QStringLiteral("...");
        lines.append(QStringLiteral("\u2022 ") + shown);
    }
    return lines;
}

QString text(const NotesCollection &notes, TDateTime now)
{
    return lines(notes, now).join(QLatin1Char('\r'));
}

QString balloonBody(const QString &text)
{
    return text.left(kBodyLimit);
}

} // namespace TodayEvents
