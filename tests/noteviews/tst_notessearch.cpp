#include "noteviews/NotesViews.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

// Letters with the fold a reader expects, written out by hand.
const std::pair<const char16_t *, const char *> kAlphabet[] = {
    {u"a", "a"}, {u"B", "b"}, {u"k", "k"}, {u"Ż", "z"}, {u"ó", "o"}, {u"ł", "l"}, {u"Ć", "c"},  {u"é", "e"},
    {u"ß", "ss"}, {u"Æ", "ae"}, {u"ü", "u"}, {u"S", "s"}, {u"E", "e"}, {u" ", " "}, {u"\r\n", "\n"}, {u"\n", "\n"}};

struct Generated
{
    QString text;
    QString folded; // the oracle's fold
};

Generated generate(QRandomGenerator &random, int length)
{
    Generated g;
    for (int i = 0; i < length; ++i) {
        const auto &[letter, fold] = kAlphabet[random.bounded(int(std::size(kAlphabet)))];
        g.text += QString::fromUtf16(letter);
        g.folded += QString::fromLatin1(fold);
    }
    return g;
}

struct Oracle
{
    QString text;
    QString location;
};

bool oracleMatches(const Oracle &note, const QStringList &words)
{
    for (const QString &word : words)
        if (!note.text.contains(word) && !note.location.contains(word))
            return false;
    return true;
}

NotesCollection generateNotes(QRandomGenerator &random, TDateTime now, QList<Oracle> *oracle)
{
    NotesCollection notes;
    for (int i = 0; i < 300; ++i) {
        const Generated text = generate(random, random.bounded(1, 30));
        const Generated location = generate(random, random.bounded(0, 6));
        TNotesData note;
        note.Importance = quint8(random.bounded(1, 4));
        note.Progress = random.bounded(4) == 0 ? 100 : quint8(random.bounded(100));
        note.PrivateMsg = random.bounded(3) == 0;
        note.Deadline = random.bounded(2) ? now + random.bounded(1, 5) : DateTime::kNoDeadline;
        note.Text = text.text;
        note.Location = location.text;
        notes.append(note);
        oracle->append({text.folded, location.folded});
    }
    return notes;
}

// Every view as text, to compare two refreshes whole.
QStringList describe(const NotesViews &views)
{
    QStringList lines;
    for (const NoteRow &row : views.rows)
        lines << QStringLiteral("row %1 %2 %3 %4 %5").arg(row.position).arg(row.icon).arg(row.note, row.percent, row.left);
    for (const UpcomingEvent &event : views.upcoming)
        lines << QStringLiteral("event %1 %2 %3 %4").arg(event.position).arg(event.icon).arg(event.note, event.left);
    for (const DayList &day : views.week) {
        lines << QStringLiteral("day %1 %2 %3").arg(day.date.toString()).arg(day.header.value_or(QStringLiteral("-"))).arg(day.headerIcon);
        for (const DayRow &row : day.rows)
            lines << QStringLiteral("  %1 %2 %3 %4").arg(row.position).arg(row.icon).arg(row.text, row.id);
    }
    if (views.counters)
        lines << QStringLiteral("counters %1 %2 %3 %4")
                     .arg(views.counters->highest)
                     .arg(views.counters->increased)
                     .arg(views.counters->normal)
                     .arg(views.counters->finished);
    lines << QStringLiteral("alarms %1").arg(views.alarms.size());
    return lines;
}

// The options every test here starts from: a fixed clock and fixed formats.
NotesRefreshOptions optionsAt(TDateTime now, NotesSortOrder order = NotesSortOrder::Disabled)
{
    NotesRefreshOptions options;
    options.now = now;
    options.sortOrder = order;
    options.formats = LocaleFormats::fixedForTesting();
    return options;
}

} // namespace

class TestNotesSearch final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refresh_listsWhatAPlainSearchFinds_data();
    void refresh_listsWhatAPlainSearchFinds();
    void narrowing_givesWhatTheWholeRefreshGives_data();
    void narrowing_givesWhatTheWholeRefreshGives();
    void fits_onlyTheSameNotesAndOptions();
    void refreshAfterAChange_findsWhatAFreshRefreshFinds_data();
    void stepBack_givesWhatAFreshRefreshGives_data();
    void stepBack_givesWhatAFreshRefreshGives();
    void refreshAfterAChange_findsWhatAFreshRefreshFinds();
};

void TestNotesSearch::refresh_listsWhatAPlainSearchFinds_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("hidePrivate");
    QTest::addColumn<bool>("showFinished");
    for (quint32 seed = 1; seed <= 3; ++seed)
        for (bool hidePrivate : {false, true})
            for (bool showFinished : {true, false})
                QTest::addRow("seed %u private %s finished %s", seed, hidePrivate ? "hidden" : "shown",
                              showFinished ? "shown" : "hidden")
                    << seed << hidePrivate << showFinished;
}

void TestNotesSearch::refresh_listsWhatAPlainSearchFinds()
{
    QFETCH(quint32, seed);
    QFETCH(bool, hidePrivate);
    QFETCH(bool, showFinished);
    QRandomGenerator random(seed);
    const TDateTime now = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 9), QTime(12, 0)));

    QList<Oracle> oracle;
    const NotesCollection notes = generateNotes(random, now, &oracle);

    for (int round = 0; round < 40; ++round) {
        // Words cut from the notes themselves, so that many searches find something; now and then one
        // typed in capitals.
        QStringList typed;
        QStringList words;
        for (int w = random.bounded(1, 3); w > 0; --w) {
            const Generated word = generate(random, random.bounded(1, 4));
            const QString folded = word.folded.simplified();
            if (folded.contains(QLatin1Char(' ')) || folded.isEmpty())
                continue;
            typed.append(round % 5 == 0 ? word.text.toUpper() : word.text);
            words.append(folded);
        }
        const NotesFilter filter(hidePrivate, showFinished, SearchQuery(typed.join(QLatin1Char(' '))));

        NotesRefreshOptions options = optionsAt(now);
        options.filter = filter;
        NotesCollection refreshed = notes;
        const NotesViews views = RefreshNotes(refreshed, options);

        QList<qsizetype> expected;
        NoteCounters counters;
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const TNotesData &note = notes[i];
            if (!oracleMatches(oracle[i], words))
                continue;
            if (note.Progress == 100)
                ++counters.finished;
            else
                ++(note.Importance == 1 ? counters.highest : note.Importance == 2 ? counters.increased : counters.normal);
            if ((hidePrivate && note.PrivateMsg) || (!showFinished && note.Progress == 100))
                continue;
            expected.append(i);
        }
        QList<qsizetype> listed;
        for (const NoteRow &row : views.rows)
            listed.append(row.position);
        QCOMPARE(listed, expected);
        QCOMPARE(views.counters, counters);
        for (const UpcomingEvent &event : views.upcoming)
            QVERIFY(expected.contains(event.position));
        for (const DayList &day : views.week)
            for (const DayRow &row : day.rows)
                QVERIFY(expected.contains(row.position));
    }
}

void TestNotesSearch::narrowing_givesWhatTheWholeRefreshGives_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("hidePrivate");
    QTest::addColumn<bool>("showFinished");
    QTest::addColumn<bool>("count");
    QTest::newRow("all shown") << 4u << false << true << true;
    QTest::newRow("private hidden") << 5u << true << true << true;
    QTest::newRow("finished hidden, not counted") << 6u << false << false << false;
}

// Typed a letter at a time, with a word now and then erased, the filter-only path gives at each step what
// the whole refresh gives.
void TestNotesSearch::narrowing_givesWhatTheWholeRefreshGives()
{
    QFETCH(quint32, seed);
    QFETCH(bool, hidePrivate);
    QFETCH(bool, showFinished);
    QFETCH(bool, count);
    QRandomGenerator random(seed);
    const TDateTime now = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 9), QTime(12, 0)));
    QList<Oracle> oracle;
    NotesCollection notes = generateNotes(random, now, &oracle);

    NotesRefreshOptions options = optionsAt(now, NotesSortOrder::ByDaysLeft);
    options.filter = NotesFilter(hidePrivate, showFinished);
    options.countNotes = count;
    SearchableViews kept;
    RefreshNotes(notes, options, &kept);

    QString typed;
    for (int step = 0; step < 60; ++step) {
        if (step % 12 == 11)
            typed.chop(typed.size() - typed.lastIndexOf(QLatin1Char(' ')) - 1);
        else
            typed += step % 5 == 4 ? QStringLiteral(" ") : generate(random, 1).text;
        options.filter.search = SearchQuery(typed);
        QVERIFY2(kept.fits(notes, options), qPrintable(typed));
        NotesCollection refreshed = notes;
        QCOMPARE(describe(kept.narrowed(options.filter.search)), describe(RefreshNotes(refreshed, options)));
    }
}

void TestNotesSearch::fits_onlyTheSameNotesAndOptions()
{
    const TDateTime now = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 9), QTime(12, 0, 10)));
    NotesCollection notes(3);
    NotesRefreshOptions options;
    options.now = now;
    SearchableViews kept;
    QVERIFY(!kept.fits(notes, options));
    RefreshNotes(notes, options, &kept);
    QVERIFY(kept.fits(notes, options));

    NotesRefreshOptions later = options;
    later.now = now + 40.0 / 86400;
    QVERIFY(kept.fits(notes, later));
    later.now = now + 55.0 / 86400;
    QVERIFY(!kept.fits(notes, later));
    NotesRefreshOptions hiding = options;
    hiding.filter.hidePrivate = true;
    QVERIFY(!kept.fits(notes, hiding));
    NotesRefreshOptions otherWeek = options;
    otherWeek.weekStart = QDate(2026, 12, 14);
    QVERIFY(!kept.fits(notes, otherWeek));

    const NotesCollection before = notes;
    notes[1].Progress = 100;
    QVERIFY(!kept.fits(notes, options));
    QVERIFY(kept.fits(before, options));
}

namespace {
enum Change { None, Text, Location, DeleteFirst, InsertFirst, Reverse };
} // namespace

void TestNotesSearch::refreshAfterAChange_findsWhatAFreshRefreshFinds_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("clearedBetween");
    QTest::newRow("unchanged") << int(None) << false;
    QTest::newRow("unchanged, search cleared") << int(None) << true;
    QTest::newRow("a text edited") << int(Text) << false;
    QTest::newRow("a text edited, search cleared") << int(Text) << true;
    QTest::newRow("a location edited") << int(Location) << false;
    QTest::newRow("first note deleted") << int(DeleteFirst) << false;
    QTest::newRow("note inserted first, search cleared") << int(InsertFirst) << true;
    QTest::newRow("order reversed") << int(Reverse) << false;
}

// A search made before the change (its folds kept), then the change and the refresh under a new search:
// what is found is what a refresh that never searched before finds.
void TestNotesSearch::refreshAfterAChange_findsWhatAFreshRefreshFinds()
{
    QFETCH(int, change);
    QFETCH(bool, clearedBetween);
    QRandomGenerator random(11);
    const TDateTime now = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 9), QTime(12, 0)));
    QList<Oracle> oracle;
    NotesCollection notes = generateNotes(random, now, &oracle);
    NotesRefreshOptions options = optionsAt(now);
    options.filter = NotesFilter(false, true, SearchQuery(u"a"));
    SearchableViews kept;
    RefreshNotes(notes, options, &kept);
    if (clearedBetween)
        kept.narrowed({});

    TNotesData marked;
    marked.Importance = 2;
    marked.Text = u"Qqż"_qs;
    switch (change) {
    case None:
        break;
    case Text:
        notes[5].Text = u"xQqŻ"_qs;
        break;
    case Location:
        notes[6].Location = u"qqz"_qs;
        break;
    case DeleteFirst:
        notes.removeFirst();
        notes[0].Text += u" qqz"_qs;
        break;
    case InsertFirst:
        notes.prepend(marked);
        break;
    case Reverse:
        std::reverse(notes.begin(), notes.end());
        notes[0].Text = u"qqz"_qs;
        break;
    }
    for (const QString &typed : {u"qqz"_qs, u"a"_qs, u"b e"_qs}) {
        options.filter.search = SearchQuery(typed);
        NotesCollection fresh = notes;
        const QStringList found = describe(RefreshNotes(notes, options, &kept));
        QCOMPARE(found, describe(RefreshNotes(fresh, options)));
        // The changed note is among those found, so a fold left from before would show.
        if (typed == u"qqz"_qs && change != None)
            QVERIFY(!found.filter(u"row "_qs).isEmpty());
    }
}

void TestNotesSearch::stepBack_givesWhatAFreshRefreshGives_data()
{
    QTest::addColumn<int>("seconds"); // from the refresh of the collection stepped back to
    QTest::addColumn<bool>("snoozed"); // an alert snoozed in between
    QTest::newRow("at once") << 0 << false;
    QTest::newRow("at once, an alert snoozed") << 0 << true;
    QTest::newRow("next minute") << 70 << false;
    QTest::newRow("next minute, an alert snoozed") << 70 << true;
}

// A collection refreshed, changed and refreshed, then given back (an undo): the views are a fresh refresh's,
// alarms included.
void TestNotesSearch::stepBack_givesWhatAFreshRefreshGives()
{
    QFETCH(int, seconds);
    QFETCH(bool, snoozed);
    QRandomGenerator random(12);
    const TDateTime now = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 9), QTime(12, 0)));
    QList<Oracle> oracle;
    NotesCollection notes = generateNotes(random, now, &oracle);
    for (qsizetype i = 0; i < notes.size(); i += 3)
        notes[i].Deadline = now + (i - 150) / 1440.0; // alerts due around now, some passed within the minute
    ReminderLedger ledger;
    NotesRefreshOptions options = optionsAt(now);
    options.reminders = &ledger;
    options.alertHours = 0;
    SearchableViews kept;
    RefreshNotes(notes, options, &kept);
    const NotesCollection before = notes;
    notes.remove(3, 40);
    RefreshNotes(notes, options, &kept);

    if (snoozed)
        ledger.snooze(reminderKey(before[3]), before[3].Deadline, now + 1);
    options.now = now + seconds / 86400.0;
    options.filter.search = SearchQuery(u"a"_qs);
    notes = before;
    NotesCollection fresh = before;
    const NotesViews stepped = RefreshNotes(notes, options, &kept);
    const NotesViews whole = RefreshNotes(fresh, options);
    QCOMPARE(describe(stepped), describe(whole));
    const auto alarms = [](const NotesViews &views) {
        QStringList lines;
        for (const AlarmEntry &alarm : views.alarms)
            lines << QStringLiteral("%1 %2 %3").arg(alarm.name).arg(alarm.time).arg(alarm.due);
        return lines;
    };
    QCOMPARE(alarms(stepped), alarms(whole));
}

QTEST_GUILESS_MAIN(TestNotesSearch)
#include "tst_notessearch.moc"
