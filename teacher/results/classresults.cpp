/*
 * Turns a class folder's result and answer lines into what the teacher's results page shows.
 * readResultsFolder reads the folder once and gathers German problem messages. classTable,
 * questionStatistics and pupilHistory then each pass the lines through a ResultsFilter and group
 * them by pupil key, by question file or by lesson. readCourseLessons supplies the course's lesson
 * order and thresholds, which lessonOrder and the HTML colouring use. The text helpers write
 * numbers with a decimal comma for CSV, HTML and status messages, and names are sorted with one
 * shared German collator. The sheet functions find PDF result sheets through the result lines or
 * the timestamp in their names; removeFiles deletes files and deletedText reports the outcome.
 */
#include "classresults.h"

#include "classfolder.h"
#include "lessonfile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace wk::teacher {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Picks the singular text only for exactly one and otherwise fills %1 of the plural with the
// count, so 0 also takes the plural, as in "wurden 0 beschädigte Zeilen".
QString lines(int count, const QString& one, const QString& many)
{
    return count == 1 ? one : many.arg(count);
}

// What reading one file found that the teacher should know.
void tell(const ResultsFileState& state, const QString& path, QStringList& problems)
{
    // A missing file adds nothing. Each earlier check returns at once, so an unreadable or foreign
    // file gets exactly one message, while damaged and newer lines in one file can both be
    // reported.
    if (!state.exists)
        return;
    if (!state.readable) {
        problems.append(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(native(path)));
        return;
    }
    if (!state.ours) {
        problems.append(QStringLiteral("Die Datei %1 ist keine Ergebnisdatei von Winkora; sie wird nicht gelesen "
                                       "und nicht verändert.")
                            .arg(native(path)));
        return;
    }
    if (state.damaged > 0) {
        problems.append(QStringLiteral("In der Datei %1 %2 übersprungen.")
                            .arg(native(path), lines(state.damaged, QStringLiteral("wurde eine beschädigte Zeile"),
                                                     QStringLiteral("wurden %1 beschädigte Zeilen"))));
    }
    if (state.newer > 0) {
        problems.append(QStringLiteral("Die Datei %1 enthält %2 einer neueren Version von Winkora; gezeigt wird, "
                                       "was diese Version davon kennt.")
                            .arg(native(path), lines(state.newer, QStringLiteral("eine Zeile"),
                                                     QStringLiteral("%1 Zeilen"))));
    }
}

QCollator& collator()
{
    // Built once on first use and shared by every sort in this file. Numeric mode sorts "Kind2"
    // before "Kind10", and case is ignored.
    static QCollator c = [] {
        QCollator german(QLocale(QLocale::German, QLocale::Germany));
        german.setCaseSensitivity(Qt::CaseInsensitive);
        german.setNumericMode(true);
        return german;
    }();
    return c;
}

void sortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = collator().compare(a, b);
        // When the collator calls two names equal, for example names differing only in case, the
        // plain QString order decides, so the sort always gives the same result.
        return order != 0 ? order < 0 : a < b;
    });
}

// The course's lessons first in their order, then the others alphabetically.
QStringList lessonOrder(const QStringList& found, const QList<CourseLesson>& course)
{
    QStringList ordered;
    // Only course lessons that really occur are taken, in course order. The contains check keeps a
    // name that the course lists twice from appearing twice.
    for (const CourseLesson& l : course) {
        if (found.contains(l.name) && !ordered.contains(l.name))
            ordered.append(l.name);
    }
    QStringList rest;
    for (const QString& name : found) {
        if (!ordered.contains(name))
            rest.append(name);
    }
    // Lessons that are not in the course, such as names from lines written against another course,
    // follow in collator order.
    sortNames(rest);
    return ordered + rest;
}

QString number(double value, int decimals)
{
    // Decimal comma: number(12.5, 1) gives "12,5" and number(80, 2) gives "80,00".
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

} // namespace

QList<CourseLesson> readCourseLessons(const QString& programFolder)
{
    QList<CourseLesson> course;
    // With no program folder the course is empty: lessons then sort by name only, and no HTML cell
    // gets a band colour.
    if (programFolder.isEmpty())
        return course;
    // Files LEKTION0 to LEKTION5 are tried in turn. A file that cannot be read is skipped, so
    // index keeps the file's number and the list may have gaps.
    for (int n = 0; n <= 5; ++n) {
        const LessonResult read =
            readLesson(programFolder + QStringLiteral("\\LEKTION%1.VEK").arg(n), programFolder, false);
        if (!read.lesson)
            continue;
        CourseLesson l;
        l.index = n;
        // The same choice the result line makes: the name, else the heading.
        l.name = read.lesson->head.name.trimmed();
        if (l.name.isEmpty())
            l.name = read.lesson->head.heading.trimmed();
        // Each of the five thresholds is converted to a number; judgementBand compares percentages
        // against them from index 0 to index 4.
        for (int k = 0; k < 5; ++k)
            l.thresholds[k] = read.lesson->thresholds[k].toNumber();
        course.append(l);
    }
    return course;
}

// Returns the first lesson whose name matches exactly, as a pointer into course, so it stays valid
// only while that list is unchanged and alive; nullptr when no lesson matches.
const CourseLesson* findLesson(const QList<CourseLesson>& course, const QString& name)
{
    for (const CourseLesson& l : course) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

int judgementBand(double percentage, const std::array<double, 5>& thresholds)
{
    // As the lesson's end chooses its text: the first threshold reached,
    // counting from the highest.
    for (int k = 0; k < 5; ++k) {
        // Example with thresholds 90, 75, 60, 45, 30: 68 % misses 90 and 75 and reaches 60, giving
        // band 2. 100 % gives band 0, and 20 % falls through all five to band 5.
        if (percentage >= thresholds[k])
            return k;
    }
    return 5;
}

QString bandColour(int band)
{
    static const QString colours[] = {
        QStringLiteral("#7ccf8e"), QStringLiteral("#b7e4be"), QStringLiteral("#e3f1b0"),
        QStringLiteral("#fde49a"), QStringLiteral("#f9c08f"), QStringLiteral("#f29a9a"),
    };
    // Out-of-range bands are clamped, so a negative band gets the band 0 colour and anything above
    // 5 gets the band 5 colour.
    return colours[std::clamp(band, 0, 5)];
}

ResultsFolder readResultsFolder(const QString& folder)
{
    ResultsFolder f;
    f.folder = folder;
    const QFileInfo info(folder);
    // A missing folder gives back only this problem, with writable left at its default and no
    // lines read.
    if (!info.isDir()) {
        f.problems.append(QStringLiteral("Den Ordner %1 gibt es nicht (mehr).").arg(native(folder)));
        return f;
    }
    f.writable = info.isWritable();
    ClassFolderRead read = readClassFolder(folder);
    // Every file the class folder read visited adds its own messages, in the order readClassFolder
    // listed the files.
    for (const ClassFile& file : read.files)
        tell(file.state, file.path, f.problems);
    // Only one of these two notes is ever added: the read-only note matters only when there are
    // lines a teacher might want to delete.
    if (read.files.isEmpty())
        f.problems.append(QStringLiteral("Im Ordner %1 liegen noch keine Ergebnisse.").arg(native(folder)));
    else if (!f.writable)
        f.problems.append(QStringLiteral("In den Ordner %1 darf nicht geschrieben werden: Löschen ist hier nicht "
                                         "möglich.")
                              .arg(native(folder)));
    f.signature = read.signature;
    f.results = std::move(read.results);
    f.answers = std::move(read.answers);
    return f;
}

QStringList allPupils(const QList<ResultLine>& results, const QList<AnswerLine>& answers)
{
    // Keys come from both lists, so a pupil with answer lines but no result line still appears.
    // The set merges duplicates before sorting.
    QSet<QString> keys;
    for (const ResultLine& r : results)
        keys.insert(pupilKey(r));
    for (const AnswerLine& a : answers)
        keys.insert(pupilKey(a));
    QStringList pupils(keys.begin(), keys.end());
    sortNames(pupils);
    return pupils;
}

QHash<QString, QString> earlierNames(const QList<ResultLine>& results)
{
    // Each account's names in the order it handed lessons in.
    QHash<QString, QList<std::pair<QDateTime, QString>>> byAccount;
    for (const ResultLine& r : results) {
        // Lines without an account, as in the shared pair of files, never take part in name
        // tracking.
        if (!r.account.isEmpty())
            byAccount[r.account].append({r.finished, r.pupil});
    }
    QHash<QString, QString> earlier;
    for (auto it = byAccount.begin(); it != byAccount.end(); ++it) {
        auto& names = it.value();
        // More than two names under one account is a login the class
        // shares (one per computer): a mark on every child would say nothing.
        QSet<QString> distinct;
        for (const auto& entry : names)
            distinct.insert(entry.second);
        // Example: an account that handed lessons in as "X" and later as "Y" has two distinct
        // names and is kept; a third distinct name makes it a shared login and it is skipped.
        if (distinct.size() > 2)
            continue;
        // Sorting by finish time makes the first entry the earliest name; a stable sort keeps file
        // order when two times are equal.
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const QString first = names.first().second;
        // Every later name that differs from the earliest one maps, under its pupil key with this
        // account, to the earliest name. The earliest name itself gets no entry.
        for (const auto& [when, name] : names) {
            if (name != first)
                earlier.insert(pupilKey(name, it.key()), first);
        }
    }
    return earlier;
}

bool ResultsFilter::accepts(const QDateTime& finished, const QString& lessonName) const
{
    // Only the calendar day counts, and both ends are inclusive. An invalid from or to leaves that
    // end open, and an empty lesson accepts every lesson.
    const QDate day = finished.date();
    if (from.isValid() && day < from)
        return false;
    if (to.isValid() && day > to)
        return false;
    return lesson.isEmpty() || lesson == lessonName;
}

ClassTable classTable(const QList<ResultLine>& results, const ResultsFilter& filter, const QList<CourseLesson>& course)
{
    QHash<QString, QHash<QString, ClassCell>> byPupil;
    QStringList lessons;
    for (const ResultLine& r : results) {
        // Repetition lines are left out, so runs, best and last count whole runs of the lesson
        // only.
        if (r.repetition || !filter.accepts(r.finished, r.lesson))
            continue;
        ClassCell& cell = byPupil[pupilKey(r)][r.lesson];
        // The first accepted line of a cell sets best from its own percentage instead of relying
        // on the cell's starting value. It also records lessons in order of first appearance for
        // lessonOrder.
        if (cell.runs == 0) {
            cell.best = r.percentage;
            if (!lessons.contains(r.lesson))
                lessons.append(r.lesson);
        }
        ++cell.runs;
        cell.best = std::max(cell.best, r.percentage);
        // The file is in the order lessons ended, but a shared folder mixes
        // computers whose clocks differ: the latest time counts.
        if (cell.runs == 1 || r.finished >= cell.lastFinished) {
            cell.last = r.percentage;
            cell.lastFinished = r.finished;
        }
    }
    ClassTable table;
    // The hash gives its keys in no set order; sortNames then fixes the row order.
    table.pupils = byPupil.keys();
    sortNames(table.pupils);
    table.lessons = lessonOrder(lessons, course);
    for (const QString& pupil : table.pupils) {
        const auto& cells = byPupil[pupil];
        QList<ClassCell> row;
        row.reserve(table.lessons.size());
        for (const QString& lesson : table.lessons)
            row.append(cells.value(lesson));
        table.cells.append(row);
    }
    return table;
}

QList<QuestionStats> questionStatistics(const QList<AnswerLine>& answers, const QString& lesson,
                                        const ResultsFilter& filter)
{
    // index maps the upper-cased file name to a position in stats. numbered runs parallel to stats
    // and holds the time of the line whose number was taken.
    QHash<QString, qsizetype> index;
    QList<QuestionStats> stats;
    QList<QDateTime> numbered; // when each question's number was last taken from a whole run
    for (const AnswerLine& a : answers) {
        if (a.lesson != lesson || !filter.accepts(a.finished, a.lesson))
            continue;
        // File names are matched without regard to case, as Winkora opens them.
        const QString key = a.file.toUpper();
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, stats.size());
            QuestionStats s;
            s.file = a.file;
            stats.append(s);
            numbered.append(QDateTime());
        }
        QuestionStats& s = stats[*it];
        ++s.tries;
        s.earnedSum += a.earned;
        s.gaveUp += a.gaveUp;
        // A try counts as full only when it was not given up, the question is worth something, and
        // the points reach the possible points.
        s.full += !a.gaveUp && a.possible > 0 && a.earned >= a.possible;
        // possible and, when present, heading and type come from the last matching line in the
        // file, so a changed question shows its latest values.
        s.possible = a.possible;
        if (!a.heading.isEmpty())
            s.heading = a.heading;
        if (!a.type.isEmpty())
            s.type = a.type;
        // A repetition numbers the questions of the error file, not of the lesson.
        if (!a.repetition && (s.number == 0 || a.finished >= numbered[*it])) {
            s.number = a.number;
            numbered[*it] = a.finished;
        }
    }
    // Hardest first: the lowest share of full tries, then the lowest mean share of points, then
    // more give-ups, then the lower question number. Example: shares of 0.2 and 0.5 put the 0.2
    // question first.
    std::stable_sort(stats.begin(), stats.end(), [](const QuestionStats& a, const QuestionStats& b) {
        if (a.fullShare() != b.fullShare())
            return a.fullShare() < b.fullShare();
        const double ra = a.possible > 0 ? a.meanPoints() / a.possible : 0;
        const double rb = b.possible > 0 ? b.meanPoints() / b.possible : 0;
        if (ra != rb)
            return ra < rb;
        if (a.gaveUp != b.gaveUp)
            return a.gaveUp > b.gaveUp;
        return a.number < b.number;
    });
    return stats;
}

QList<LessonHistory> pupilHistory(const QList<ResultLine>& results, const QString& pupil,
                                  const ResultsFilter& filter, const QList<CourseLesson>& course)
{
    QHash<QString, QList<HistoryPoint>> byLesson;
    QStringList lessons;
    for (const ResultLine& r : results) {
        // Only this pupil's key, non-repetition runs and lines the filter accepts are kept;
        // lessons records each lesson the first time it appears.
        if (pupilKey(r) != pupil || r.repetition || !filter.accepts(r.finished, r.lesson))
            continue;
        if (!byLesson.contains(r.lesson))
            lessons.append(r.lesson);
        byLesson[r.lesson].append({r.finished, r.percentage});
    }
    QList<LessonHistory> history;
    for (const QString& lesson : lessonOrder(lessons, course)) {
        QList<HistoryPoint> points = byLesson.value(lesson);
        // Each lesson's points are sorted by time for the chart; the stable sort keeps file order
        // for equal times.
        std::stable_sort(points.begin(), points.end(),
                         [](const HistoryPoint& a, const HistoryPoint& b) { return a.finished < b.finished; });
        history.append({lesson, points});
    }
    return history;
}

QString percentText(double percentage)
{
    return number(percentage, 1) + QStringLiteral(" %");
}

QString cellText(const ClassCell& cell)
{
    // A cell that was never run shows as empty text. Otherwise it shows the last and the best run,
    // e.g. "62,5 % / 80,0 %".
    if (cell.runs == 0)
        return {};
    return percentText(cell.last) + QStringLiteral(" / ") + percentText(cell.best);
}

QByteArray classTableCsv(const ClassTable& table)
{
    QStringList header{QStringLiteral("Vorname")};
    for (const QString& lesson : table.lessons) {
        header.append(csvText(lesson + QStringLiteral(" letzte")));
        header.append(csvText(lesson + QStringLiteral(" beste")));
        header.append(csvText(lesson + QStringLiteral(" Durchgänge")));
    }
    // Starts with the same three leading bytes that the result files use, then uses semicolons and
    // CRLF line ends. Each lesson gives three columns: last, best and runs.
    QByteArray csv = QByteArrayLiteral("\xEF\xBB\xBF") + (header.join(u';') + QStringLiteral("\r\n")).toUtf8();
    for (qsizetype p = 0; p < table.pupils.size(); ++p) {
        QStringList fields{csvText(table.pupils[p])};
        for (const ClassCell& cell : table.cells[p]) {
            // Lessons never run leave last and best empty but still write 0 runs, so every row has
            // as many fields as the header.
            fields.append(cell.runs ? number(cell.last, 2) : QString());
            fields.append(cell.runs ? number(cell.best, 2) : QString());
            fields.append(QString::number(cell.runs));
        }
        csv += (fields.join(u';') + QStringLiteral("\r\n")).toUtf8();
    }
    return csv;
}

QString classTableHtml(const ClassTable& table, const QList<CourseLesson>& course, const QString& folder,
                       const ResultsFilter& filter)
{
    QString html = QStringLiteral(
        "<p style=\"font-size:20pt; font-weight:bold; color:#137a70\">Klassenübersicht</p>"
        "<p style=\"font-size:10pt; color:#555555\">Winkora – Geometrie · Ordner: %1</p>")
                       .arg(native(folder).toHtmlEscaped());
    QString range;
    // An open end of the period shows as "…", e.g. "Zeitraum: … bis 31.01.2027" when only to is
    // set.
    if (filter.from.isValid() || filter.to.isValid()) {
        range = QStringLiteral("Zeitraum: %1 bis %2")
                    .arg(filter.from.isValid() ? filter.from.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("…"),
                         filter.to.isValid() ? filter.to.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("…"));
    }
    if (!filter.lesson.isEmpty())
        range += (range.isEmpty() ? QString() : QStringLiteral(" · ")) + QStringLiteral("Lektion: ") + filter.lesson;
    if (!range.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(range.toHtmlEscaped());
    html += QStringLiteral("<p>Je Lektion: letzter / bester Durchgang in Prozent.</p>");
    if (table.pupils.isEmpty())
        return html + QStringLiteral("<p>Keine Ergebnisse.</p>");

    html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
                           "style=\"border-collapse:collapse; border-color:#8aa9a5\">"
                           "<tr style=\"background-color:#d9efec\"><th align=\"left\">Vorname</th>");
    for (const QString& lesson : table.lessons)
        html += QStringLiteral("<th>%1</th>").arg(lesson.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (qsizetype p = 0; p < table.pupils.size(); ++p) {
        // simplified() collapses runs of whitespace in the pupil key into single spaces before
        // escaping.
        html += QStringLiteral("<tr><td>%1</td>").arg(table.pupils[p].simplified().toHtmlEscaped());
        for (qsizetype l = 0; l < table.lessons.size(); ++l) {
            const ClassCell& cell = table.cells[p][l];
            const CourseLesson* lesson = findLesson(course, table.lessons[l]);
            // Only a cell that has runs and whose lesson is found in the course gets a band colour
            // from its last run; all others stay white.
            const QString colour = cell.runs && lesson ? bandColour(judgementBand(cell.last, lesson->thresholds))
                                                       : QStringLiteral("#ffffff");
            html += QStringLiteral("<td align=\"center\" style=\"background-color:%1\">%2</td>")
                        .arg(colour, cellText(cell).toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

namespace {

// "2026-12-16_10-30-00.pdf", or "..._2.pdf" for a second sheet of the same second.
const QRegularExpression& sheetEnd()
{
    // Matches the timestamp at the end of a sheet name, with an optional "_N" suffix for a second
    // sheet written in the same second.
    static const QRegularExpression end(
        QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})_(\\d{2})-(\\d{2})-(\\d{2})(_\\d+)?\\.pdf$"));
    return end;
}

QDateTime sheetTime(const QRegularExpressionMatch& m)
{
    // The six captured groups become a date and time read as UTC.
    return QDateTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                     QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()), Qt::UTC);
}

constexpr int kSheetEndLength = 23; // "2026-12-16_10-30-00.pdf"

} // namespace

QList<ResultSheet> pupilSheets(const ResultsFolder& data, const QString& key)
{
    QList<ResultSheet> sheets;
    QStringList seen;
    const auto add = [&](const QString& name, const ResultLine& r) {
        const QString path = data.folder + u'/' + name;
        // An emptied sheet is one a teacher deleted where only its owner may remove it.
        if (seen.contains(name) || QFileInfo(path).size() <= 0)
            return false;
        seen.append(name);
        sheets.append({path, r.lesson, r.finished});
        return true;
    };
    for (const ResultLine& r : data.results) {
        if (pupilKey(r) != key)
            continue;
        if (!r.sheet.isEmpty()) {
            // The line names its sheet: only a plain name in the folder counts.
            if (!r.sheet.contains(u'/') && !r.sheet.contains(u'\\') && !r.sheet.startsWith(u'.'))
                add(r.sheet, r);
            continue;
        }
        // Older versions named the sheet after the pupil and the moment the
        // lesson ended, a number added when that name was taken.
        const QString name = resultSheetFileName(r.pupil, r.lesson, r.finished);
        if (add(name, r))
            continue;
        for (int n = 2; n < 10; ++n) {
            if (add(name.chopped(4) + QStringLiteral("_%1.pdf").arg(n), r))
                break;
        }
    }
    // Newest sheet first; sheets with the same time keep the order of their result lines.
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const ResultSheet& a, const ResultSheet& b) { return a.finished > b.finished; });
    return sheets;
}

QStringList sheetsBefore(const QString& folder, const QDate& before)
{
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        const auto m = sheetEnd().match(name);
        // The timestamp must follow an underscore, so a name that is only a timestamp is not
        // matched. Only sheets dated strictly before the given day are chosen.
        if (m.hasMatch() && m.capturedStart() > 0 && name[m.capturedStart() - 1] == u'_'
            && sheetTime(m).date() < before)
            paths.append(folder + u'/' + name);
    }
    return paths;
}

int removeFiles(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths)
        removed += QFile::remove(path);
    return removed;
}

QString deletedText(const DeleteOutcome& outcome, int sheets)
{
    const auto count = [](int n, const QString& word) {
        // Adds "n" for every count but 1: "1 Ergebniszeile", "0 Ergebniszeilen", "3
        // Antwortzeilen".
        return QStringLiteral("%1 %2%3").arg(n).arg(word, n == 1 ? QString() : QStringLiteral("n"));
    };
    const QString done = QStringLiteral("Gelöscht: %1, %2 und %3.")
                             .arg(count(outcome.resultLines, QStringLiteral("Ergebniszeile")),
                                  count(outcome.answerLines, QStringLiteral("Antwortzeile")),
                                  sheets == 1 ? QStringLiteral("1 Ergebnisblatt")
                                              : QStringLiteral("%1 Ergebnisblätter").arg(sheets));
    if (outcome.ok)
        return done;
    // When nothing was deleted only the error is shown; after a partial deletion the error is
    // followed by what was deleted.
    if (outcome.resultLines + outcome.answerLines + sheets == 0)
        return outcome.error;
    return outcome.error + QStringLiteral("\r\n") + done;
}

} // namespace wk::teacher
