#include "resultsfile.h"

#include "files.h"
#include "paths.h"
#include "settingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVarLengthArray>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cstring>
#include <list>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wk {

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
// Files written before the repetition column have one field less; they
// are read as they are.
constexpr int kOldFieldCount = 10;
constexpr int kRepetitionFieldCount = 11;
// The account and the sheet's name came last.
constexpr int kFieldCount = 13;

std::optional<bool> parseSwitch(const QString& value)
{
    const QString v = value.trimmed().toLower();
    static const QStringList on = {QStringLiteral("ja"), QStringLiteral("an"), QStringLiteral("1"),
                                   QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on")};
    static const QStringList off = {QStringLiteral("nein"), QStringLiteral("aus"), QStringLiteral("0"),
                                    QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off")};
    if (on.contains(v))
        return true;
    if (off.contains(v))
        return false;
    return std::nullopt;
}

QString number(double value)
{
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

QString csvField(QString text, bool isText)
{
    // One record per line, always: a line break inside a field would let a
    // line cut short by a crash pull the next one into it when reading.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    // A spreadsheet would run a text that begins like a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (isText && !text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(u'\'');
    if (text.contains(u';') || text.contains(u'"'))
        return u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text;
}

// A line a crash cut short or damaged may still split into ten fields;
// checking what each field holds keeps such a line out.
bool plausible(const QStringList& fields)
{
    static const QRegularExpression date(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+,\\d{2}$"));
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    // A newer version may add columns at the end; what this one knows still reads.
    const bool repetitionField =
        fields.size() == kOldFieldCount
        || (fields.size() >= kRepetitionFieldCount && (fields[10] == QStringLiteral("ja") || fields[10] == QStringLiteral("nein")));
    return repetitionField && date.match(fields[0]).hasMatch() && time.match(fields[1]).hasMatch()
        && decimal.match(fields[5]).hasMatch() && decimal.match(fields[6]).hasMatch()
        && decimal.match(fields[7]).hasMatch() && whole.match(fields[8]).hasMatch()
        && whole.match(fields[9]).hasMatch();
}

QString sanitizedPart(const QString& text)
{
    QString part;
    for (const QChar ch : text) {
        const bool refused = ch.unicode() < 0x20 || ch.unicode() == 0x7F
            || QStringLiteral("<>:\"/\\|?*").contains(ch);
        part.append(refused ? QChar(u'_') : ch);
    }
    part = part.left(40);
    // Windows refuses names ending in a dot or blank; a leading dot hides the file.
    while (!part.isEmpty() && (part.back() == u'.' || part.back() == u' '))
        part.chop(1);
    while (!part.isEmpty() && (part.front() == u'.' || part.front() == u' '))
        part.remove(0, 1);
    return part.isEmpty() ? QStringLiteral("_") : part;
}

} // namespace

QString resultSettingsFilePath(const QString& programFolder)
{
    return programFolder + QStringLiteral("\\ERGEBNIS.INI");
}

ResultSettings parseResultSettings(const QByteArray& content, const QString& programFolder)
{
    ResultSettings settings;
    for (const auto& [key, value] : settingLines(content)) {
        if (key == QStringLiteral("speichern")) {
            if (const auto on = parseSwitch(value))
                settings.enabled = *on;
        } else if (key == QStringLiteral("ordner") && !value.isEmpty()) {
            settings.folder = settingFolder(value, programFolder);
        }
    }
    return settings;
}

ResultSettings readResultSettings(const QString& programFolder)
{
    const auto bytes = readFile(nativePath(resultSettingsFilePath(programFolder)), 64 * 1024);
    return bytes ? parseResultSettings(*bytes, programFolder) : ResultSettings{};
}

QString resultsFolder(const ResultSettings& settings)
{
    if (!settings.folder.isEmpty())
        return settings.folder;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + u'/' + kDefaultResultsFolderName;
}

QString csvText(const QString& text)
{
    return csvField(text, true);
}

QByteArray resultsHeader()
{
    return QStringLiteral("Datum;Uhrzeit;Vorname;Lektion;Modus;Punkte;Mögliche Punkte;Prozent;Beantwortet;"
                          "Aufgegeben;Wiederholung;Konto;Blatt\r\n")
        .toUtf8();
}

QString pupilKey(const QString& pupil, const QString& account)
{
    return account.isEmpty() ? pupil : QStringLiteral("%1 (%2)").arg(pupil, account);
}

namespace {

// The columns both files start with: when, who, which lesson in which mode.
QStringList lineStart(const QDateTime& finished, const QString& pupil, const QString& lesson, const QString& mode)
{
    return {finished.toString(QStringLiteral("dd.MM.yyyy")), finished.toString(QStringLiteral("HH:mm:ss")),
            csvField(pupil, true), csvField(lesson, true), csvField(mode, true)};
}

QByteArray csvLine(const QStringList& fields)
{
    return (fields.join(u';') + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

QByteArray formatResultLine(const ResultLine& l)
{
    return csvLine(lineStart(l.finished, l.pupil, l.lesson, l.mode) + QStringList{
        number(l.points),
        number(l.possible),
        number(l.percentage),
        QString::number(l.answered),
        QString::number(l.gaveUp),
        l.repetition ? QStringLiteral("ja") : QStringLiteral("nein"),
        csvField(l.account, true),
        csvField(l.sheet, true),
    });
}

namespace {

struct Append {
    QString path;
    QByteArray header;
    QByteArray lines;
};

// Holds the lock of a folder's results files for as long as it lives.
class ResultsLock {
public:
    explicit ResultsLock(const QString& folder) : m_lock(resultsLockPath(folder))
    {
        // Appending takes milliseconds and rewriting a year's lines about a
        // second: a lock older than this is left by a program that died on
        // another computer of a shared folder (on this one Qt sees the
        // holder is gone at once).
        m_lock.setStaleLockTime(10000);
    }
    bool take() { return m_lock.tryLock(10000); }
    // A folder that refuses the lock file refuses the results files too.
    bool refused() const { return m_lock.error() == QLockFile::PermissionError; }

private:
    QLockFile m_lock;
};

QString lockedMessage(const QString& path)
{
    return QStringLiteral("Die Datei %1 ist gesperrt.").arg(path);
}

QString readOnlyMessage(const QString& folder)
{
    return QStringLiteral("In den Ordner %1 darf nicht geschrieben werden.").arg(QDir::toNativeSeparators(folder));
}

// Each file's lines go out in a single unbuffered write, so a killed program
// leaves whole lines or none.
bool appendLocked(const QString& folder, const QList<Append>& appends, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder));

    ResultsLock lock(folder);
    if (!lock.take())
        return fail(lock.refused() ? readOnlyMessage(folder) : lockedMessage(appends.value(0).path));

    for (const Append& a : appends) {
        QFile file(a.path);
        QByteArray content;
        if (!file.exists() || QFileInfo(a.path).size() == 0) {
            content = kBom + a.header;
        } else {
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(a.path));
            file.seek(file.size() - 1);
            // A line an older crash left unfinished keeps its own line, where
            // reading skips it, instead of swallowing the start of this one.
            if (file.read(1) != "\n")
                content = "\r\n";
            file.close();
        }
        content += a.lines;

        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(a.path));
        const bool written = file.write(content) == content.size();
        file.close();
        if (!written)
            return fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(a.path));
    }
    return true;
}

} // namespace

QString resultsLockPath(const QString& folder)
{
    // The name older versions lock for the class results file alone, so
    // they and this one take turns on a shared folder.
    return folder + u'/' + kResultsFileName + QStringLiteral(".lock");
}

QByteArray answersHeader()
{
    return QStringLiteral("Datum;Uhrzeit;Vorname;Lektion;Modus;Nr.;Datei;Überschrift;Fragetyp;Punkte;"
                          "Mögliche Punkte;Aufgegeben;Wiederholung;Konto\r\n")
        .toUtf8();
}

QByteArray formatAnswerLine(const AnswerLine& l)
{
    return csvLine(lineStart(l.finished, l.pupil, l.lesson, l.mode) + QStringList{
        QString::number(std::max(l.number, 0)),
        csvField(l.file, true),
        csvField(l.heading, true),
        csvField(l.type, true),
        number(l.earned),
        number(l.possible),
        l.gaveUp ? QStringLiteral("ja") : QStringLiteral("nein"),
        l.repetition ? QStringLiteral("ja") : QStringLiteral("nein"),
        csvField(l.account, true),
    });
}

bool appendResultLine(const QString& csvPath, const ResultLine& line, QString* error)
{
    const QString folder = QFileInfo(csvPath).absolutePath();
    return appendLocked(folder, {{csvPath, resultsHeader(), formatResultLine(line)}}, error);
}

bool appendLessonResult(const QString& folder, const ResultLine& line, const QList<AnswerLine>& answers,
                        QString* error)
{
    QList<Append> appends;
    if (!answers.isEmpty()) {
        QByteArray lines;
        for (const AnswerLine& a : answers)
            lines += formatAnswerLine(a);
        appends.append({folder + u'/' + kAnswersFileName, answersHeader(), lines});
    }
    appends.append({folder + u'/' + kResultsFileName, resultsHeader(), formatResultLine(line)});
    return appendLocked(folder, appends, error);
}

QStringList splitResultLine(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field.append(u'"');
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field.append(ch);
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u';') {
            fields.append(field);
            field.clear();
        } else {
            field.append(ch);
        }
    }
    fields.append(field);
    return fields;
}

QList<QStringList> readResultLines(const QString& csvPath)
{
    QList<QStringList> lines;
    auto bytes = readFile(csvPath, 256 * 1024 * 1024);
    if (!bytes)
        return lines;
    if (bytes->startsWith(kBom))
        bytes->remove(0, kBom.size());
    // Only lines ended by a line break count: the last one without it is
    // one a killed program did not finish.
    const qsizetype end = bytes->lastIndexOf('\n') + 1;
    for (const QByteArray& raw : splitLines(bytes->left(end))) {
        const QStringList fields = splitResultLine(QString::fromUtf8(raw));
        if (plausible(fields))
            lines.append(fields);
    }
    return lines;
}

namespace {

// ---- reading ------------------------------------------------------------
// A class folder holds hundreds of thousands of lines, so reading works on
// the bytes: fields are views into the file, only quoted ones are copied,
// and each distinct text becomes a QString once.

constexpr int kAnswerFieldCount = 13;
constexpr int kAnswerAccountFieldCount = 14;

struct Fields {
    QVarLengthArray<QByteArrayView, 16> at;
    std::list<QByteArray> unquoted; // keeps the texts the views of quoted fields show

    qsizetype size() const { return at.size(); }
};

// Splits a line (without its end) at the semicolons outside quotes, as
// formatResultLine and formatAnswerLine quote.
void splitFields(QByteArrayView line, Fields& out)
{
    out.at.clear();
    out.unquoted.clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    for (;;) {
        if (p < end && *p == '"') {
            QByteArray& value = out.unquoted.emplace_back();
            ++p;
            while (p < end) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        value += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += *p++;
            }
            // Text after the closing quote belongs to the field too.
            while (p < end && *p != ';')
                value += *p++;
            out.at.append(QByteArrayView(value));
        } else {
            const char* semicolon = static_cast<const char*>(std::memchr(p, ';', end - p));
            const char* stop = semicolon ? semicolon : end;
            out.at.append(QByteArrayView(p, stop - p));
            p = stop;
        }
        if (p >= end)
            return;
        ++p; // the semicolon
        if (p == end) {
            out.at.append(QByteArrayView());
            return;
        }
    }
}

bool digits(QByteArrayView v, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        if (v[i] < '0' || v[i] > '9')
            return false;
    }
    return true;
}

int digitsValue(QByteArrayView v, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (v[i] - '0');
    return value;
}

std::optional<QDateTime> dateTimeOf(QByteArrayView date, QByteArrayView time)
{
    if (date.size() != 10 || date[2] != '.' || date[5] != '.' || !digits(date, 0, 2) || !digits(date, 3, 2)
        || !digits(date, 6, 4))
        return std::nullopt;
    if (time.size() != 8 || time[2] != ':' || time[5] != ':' || !digits(time, 0, 2) || !digits(time, 3, 2)
        || !digits(time, 6, 2))
        return std::nullopt;
    const QDate d(digitsValue(date, 6, 4), digitsValue(date, 3, 2), digitsValue(date, 0, 2));
    const QTime t(digitsValue(time, 0, 2), digitsValue(time, 3, 2), digitsValue(time, 6, 2));
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, Qt::UTC);
}

// "-12,50" as number() writes it: digits, a comma, two digits.
std::optional<double> decimalOf(QByteArrayView v)
{
    const bool negative = !v.isEmpty() && v[0] == '-';
    if (negative)
        v = v.sliced(1);
    const qsizetype n = v.size();
    if (n < 4 || n > 15 || v[n - 3] != ',' || !digits(v, 0, n - 3) || !digits(v, n - 2, 2))
        return std::nullopt;
    qint64 hundredths = 0;
    for (qsizetype i = 0; i < n - 3; ++i)
        hundredths = hundredths * 10 + (v[i] - '0');
    hundredths = hundredths * 100 + digitsValue(v, n - 2, 2);
    const double value = static_cast<double>(hundredths) / 100;
    return negative ? -value : value;
}

std::optional<int> wholeOf(QByteArrayView v)
{
    if (v.isEmpty() || v.size() > 9 || !digits(v, 0, v.size()))
        return std::nullopt;
    return digitsValue(v, 0, v.size());
}

std::optional<bool> yesNoOf(QByteArrayView v)
{
    if (v == "ja")
        return true;
    if (v == "nein")
        return false;
    return std::nullopt;
}

// Each distinct text of a file becomes one shared QString. The lines of one
// lesson repeat its name, pupil, date and time, so each column first looks
// at what the line before held there.
class Texts {
public:
    QString of(QByteArrayView bytes, int column = -1)
    {
        Last* last = column >= 0 && column < kColumns ? &m_last[column] : nullptr;
        if (last && last->bytes == bytes)
            return last->text;
        const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
        auto it = m_texts.constFind(key);
        if (it == m_texts.cend()) {
            QString text = QString::fromUtf8(bytes);
            // Undo the guard against spreadsheet formulas.
            static const QString formulaStarts = QStringLiteral("=+-@\t");
            if (text.size() > 1 && text.front() == u'\'' && formulaStarts.contains(text[1]))
                text.remove(0, 1);
            it = m_texts.insert(QByteArray(bytes.data(), bytes.size()), text);
        }
        if (last) {
            last->bytes = it.key();
            last->text = *it;
        }
        return *it;
    }

    std::optional<QDateTime> dateTime(QByteArrayView date, QByteArrayView time)
    {
        if (m_date == date && m_time == time)
            return m_dateTime;
        m_date = date.toByteArray();
        m_time = time.toByteArray();
        m_dateTime = dateTimeOf(date, time);
        return m_dateTime;
    }

private:
    static constexpr int kColumns = 16;
    struct Last {
        QByteArray bytes;
        QString text;
    };
    QHash<QByteArray, QString> m_texts;
    std::array<Last, kColumns> m_last;
    QByteArray m_date;
    QByteArray m_time;
    std::optional<QDateTime> m_dateTime;
};

std::optional<ResultLine> resultFromFields(const Fields& f, Texts& texts, bool& newer)
{
    if (f.size() < kOldFieldCount)
        return std::nullopt;
    std::optional<bool> repetition = false;
    if (f.size() >= kRepetitionFieldCount)
        repetition = yesNoOf(f.at[10]);
    const auto finished = texts.dateTime(f.at[0], f.at[1]);
    const auto points = decimalOf(f.at[5]);
    const auto possible = decimalOf(f.at[6]);
    const auto percentage = decimalOf(f.at[7]);
    const auto answered = wholeOf(f.at[8]);
    const auto gaveUp = wholeOf(f.at[9]);
    if (!repetition || !finished || !points || !possible || !percentage || !answered || !gaveUp)
        return std::nullopt;
    newer = f.size() > kFieldCount;
    return ResultLine{*finished,   texts.of(f.at[2], 2), texts.of(f.at[3], 3), texts.of(f.at[4], 4), *points,
                      *possible,   *percentage,         *answered,            *gaveUp,              *repetition,
                      f.size() > 11 ? texts.of(f.at[11], 11) : QString(),
                      f.size() > 12 ? texts.of(f.at[12], 12) : QString()};
}

std::optional<AnswerLine> answerFromFields(const Fields& f, Texts& texts, bool& newer)
{
    if (f.size() < kAnswerFieldCount)
        return std::nullopt;
    const auto finished = texts.dateTime(f.at[0], f.at[1]);
    const auto number = wholeOf(f.at[5]);
    const auto earned = decimalOf(f.at[9]);
    const auto possible = decimalOf(f.at[10]);
    const auto gaveUp = yesNoOf(f.at[11]);
    const auto repetition = yesNoOf(f.at[12]);
    if (!finished || !number || !earned || !possible || !gaveUp || !repetition)
        return std::nullopt;
    newer = f.size() > kAnswerAccountFieldCount;
    AnswerLine a;
    a.finished = *finished;
    a.pupil = texts.of(f.at[2], 2);
    a.lesson = texts.of(f.at[3], 3);
    a.mode = texts.of(f.at[4], 4);
    a.number = *number;
    a.file = texts.of(f.at[6], 6);
    a.heading = texts.of(f.at[7], 7);
    a.type = texts.of(f.at[8], 8);
    a.earned = *earned;
    a.possible = *possible;
    a.gaveUp = *gaveUp;
    a.repetition = *repetition;
    if (f.size() > 13)
        a.account = texts.of(f.at[13], 13);
    return a;
}

// The header of the first version of a file; later versions add columns.
QByteArrayView firstHeader(bool answers)
{
    return answers ? QByteArrayView("Datum;Uhrzeit;Vorname;Lektion;Modus;Nr.;Datei;\xC3\x9C" "berschrift;Fragetyp;"
                                    "Punkte;M\xC3\xB6gliche Punkte;Aufgegeben;Wiederholung")
                   : QByteArrayView("Datum;Uhrzeit;Vorname;Lektion;Modus;Punkte;M\xC3\xB6gliche Punkte;Prozent;"
                                    "Beantwortet;Aufgegeben");
}

// Where the lines of a file start after its BOM and header; -1 when the
// file does not start with a header of ours.
qsizetype bodyStart(QByteArrayView bytes, bool answers)
{
    qsizetype start = bytes.startsWith(kBom) ? kBom.size() : 0;
    if (start == bytes.size())
        return start; // empty
    const QByteArrayView header = firstHeader(answers);
    if (!bytes.sliced(start).startsWith(header))
        return -1;
    const qsizetype lineEnd = bytes.indexOf('\n', start);
    return lineEnd < 0 ? bytes.size() : lineEnd + 1;
}

// Calls line(view, complete) for every line after the header.
template <class F>
void forEachLine(QByteArrayView bytes, qsizetype from, F&& line)
{
    const char* p = bytes.data() + from;
    const char* const end = bytes.data() + bytes.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = lf ? lf : end;
        const char* textEnd = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
        line(QByteArrayView(p, textEnd - p), QByteArrayView(p, (lf ? lf + 1 : end) - p), lf != nullptr);
        p = lf ? lf + 1 : end;
    }
}

// Reads the whole lines of a part of a file into read.
template <class Read, class Parse>
void parseChunk(QByteArrayView chunk, bool answers, Parse parse, Read& read)
{
    Fields fields;
    Texts texts;
    read.lines.reserve(chunk.size() / (answers ? 110 : 80));
    forEachLine(chunk, 0, [&](QByteArrayView text, QByteArrayView, bool complete) {
        if (!complete) {
            read.state.unfinished = true;
            return;
        }
        if (text.isEmpty())
            return;
        splitFields(text, fields);
        bool newer = false;
        if (auto line = parse(fields, texts, newer)) {
            read.lines.append(std::move(*line));
            read.state.newer += newer;
        } else {
            ++read.state.damaged;
        }
    });
}

// A class folder's answers file grows to tens of megabytes over a school
// year: past this size its second half is read on a second thread.
constexpr qsizetype kSplitBytes = 1024 * 1024;

template <class Read, class Parse>
Read parseLines(const QByteArray& bytes, bool answers, Parse parse)
{
    Read read;
    read.state.exists = true;
    read.state.readable = true;
    read.state.size = bytes.size();
    const qsizetype start = bodyStart(bytes, answers);
    read.state.ours = start >= 0;
    if (!read.state.ours)
        return read;
    const QByteArrayView body = QByteArrayView(bytes).sliced(start);
    const qsizetype lineEnd = body.size() > kSplitBytes ? body.indexOf('\n', body.size() / 2) : -1;
    if (lineEnd < 0) {
        parseChunk(body, answers, parse, read);
        return read;
    }
    Read second;
    std::thread other([&] { parseChunk(body.sliced(lineEnd + 1), answers, parse, second); });
    parseChunk(body.first(lineEnd + 1), answers, parse, read);
    other.join();
    read.lines.append(std::move(second.lines));
    read.state.damaged += second.state.damaged;
    read.state.newer += second.state.newer;
    read.state.unfinished = second.state.unfinished;
    return read;
}

template <class Read, class Parse>
Read readLines(const QString& csvPath, bool answers, Parse parse)
{
    QFile file(csvPath);
    if (!file.exists()) {
        Read missing;
        return missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Read unreadable;
        unreadable.state.exists = true;
        return unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        Read unreadable;
        unreadable.state.exists = true;
        return unreadable;
    }
    return parseLines<Read>(bytes, answers, parse);
}

// ---- deleting -------------------------------------------------------------

struct Rewrite {
    QString path;
    QByteArray content;
    int removed = 0;
    QStringList sheets;
};

LineView viewOf(const Fields& f, bool answers, bool complete, const QString& fileAccount, Texts& texts)
{
    LineView v;
    v.complete = complete;
    v.answers = answers;
    if (f.size() > 2)
        v.pupil = texts.of(f.at[2], 2);
    if (f.size() > 3)
        v.lesson = texts.of(f.at[3], 3);
    if (f.size() > 1)
        v.finished = dateTimeOf(f.at[0], f.at[1]);
    const int accountAt = answers ? 13 : 11;
    v.account = !fileAccount.isEmpty() ? fileAccount
        : f.size() > accountAt       ? texts.of(f.at[accountAt], accountAt)
                                     : QString();
    if (!answers && f.size() > 12)
        v.sheet = texts.of(f.at[12], 12);
    return v;
}

} // namespace

KeptLines withoutLines(const QByteArray& bytes, bool answers, const QString& fileAccount, const LineDrop& drop)
{
    KeptLines kept;
    const qsizetype start = bodyStart(bytes, answers);
    if (start < 0)
        return kept;
    kept.ours = true;
    kept.content = bytes.left(start);
    Fields fields;
    Texts texts;
    forEachLine(bytes, start, [&](QByteArrayView text, QByteArrayView whole, bool complete) {
        if (text.isEmpty()) {
            kept.content += whole;
            return;
        }
        splitFields(text, fields);
        const LineView view = viewOf(fields, answers, complete, fileAccount, texts);
        if (drop(view)) {
            ++kept.removed;
            kept.dropped.append(view);
        } else {
            kept.content += whole;
        }
    });
    return kept;
}

namespace {

// Decides over one file's lines; nullopt and the error when the file may
// not be rewritten.
std::optional<Rewrite> rewritten(const QString& path, bool answers, const LineDrop& drop, QString* error)
{
    Rewrite r{path, {}, 0, {}};
    QFile file(path);
    if (!file.exists())
        return r;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    const KeptLines kept = withoutLines(file.readAll(), answers, {}, drop);
    if (!kept.ours) {
        *error = QStringLiteral("Die Datei %1 ist keine Ergebnisdatei von Winkora; sie bleibt, wie sie ist.")
                     .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    r.content = kept.content;
    r.removed = kept.removed;
    for (const LineView& v : kept.dropped) {
        if (!v.answers && v.finished)
            r.sheets.append(resultSheetFileName(v.pupil, v.lesson, *v.finished));
    }
    return r;
}

} // namespace

DeleteOutcome deleteSharedLines(const QString& folder, const LineDrop& drop, const std::function<void()>& whileLocked)
{
    DeleteOutcome outcome;
    const QString answersPath = folder + u'/' + kAnswersFileName;
    const QString resultsPath = folder + u'/' + kResultsFileName;
    if (!QFileInfo::exists(answersPath) && !QFileInfo::exists(resultsPath)) {
        outcome.ok = true;
        return outcome;
    }
    ResultsLock lock(folder);
    if (!lock.take()) {
        if (lock.refused()) {
            outcome.error = readOnlyMessage(folder) + QStringLiteral(" Es wurde nichts gelöscht.");
            return outcome;
        }
        outcome.error = QStringLiteral("Die Ergebnisdateien in %1 sind gerade gesperrt. Bitte gleich noch einmal "
                                       "versuchen.")
                            .arg(QDir::toNativeSeparators(folder));
        return outcome;
    }
    // Both files are decided before either is replaced, so a file that is
    // not ours leaves the other one untouched too.
    const auto answers = rewritten(answersPath, true, drop, &outcome.error);
    if (!answers)
        return outcome;
    const auto results = rewritten(resultsPath, false, drop, &outcome.error);
    if (!results)
        return outcome;
    if (whileLocked)
        whileLocked();
    // The results first: a reader that finds a line then finds its answers.
    for (const Rewrite* r : {&*results, &*answers}) {
        if (r->removed == 0)
            continue;
#ifdef Q_OS_UNIX
        // The new file is the teacher's; it keeps the group of the old one
        // (where the teacher belongs to it), so the pupils' accounts that
        // share a class folder through their group can still append.
        struct stat old {};
        const bool known = ::stat(QFile::encodeName(r->path).constData(), &old) == 0;
#endif
        QSaveFile file(r->path);
        if (!file.open(QIODevice::WriteOnly) || file.write(r->content) != r->content.size() || !file.commit()) {
            outcome.error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden; sie bleibt, wie sie war.")
                                .arg(QDir::toNativeSeparators(r->path));
            return outcome;
        }
#ifdef Q_OS_UNIX
        if (known && ::chown(QFile::encodeName(r->path).constData(), uid_t(-1), old.st_gid) != 0) {
            // Not a member of that group: the folder's own rules hold.
        }
        if (known)
            ::chmod(QFile::encodeName(r->path).constData(), old.st_mode & 07777);
#endif
        (r == &*answers ? outcome.answerLines : outcome.resultLines) = r->removed;
    }
    outcome.sheets = results->sheets;
    outcome.ok = true;
    return outcome;
}

namespace {
} // namespace

ResultsRead parseResults(const QByteArray& bytes)
{
    return parseLines<ResultsRead>(bytes, false, resultFromFields);
}

AnswersRead parseAnswers(const QByteArray& bytes)
{
    return parseLines<AnswersRead>(bytes, true, answerFromFields);
}

ResultsRead readResults(const QString& csvPath)
{
    return readLines<ResultsRead>(csvPath, false, resultFromFields);
}

AnswersRead readAnswers(const QString& csvPath)
{
    return readLines<AnswersRead>(csvPath, true, answerFromFields);
}

QString resultSheetFileName(const QString& pupil, const QString& lesson, const QDateTime& finished)
{
    return sanitizedPart(pupil) + u'_' + sanitizedPart(lesson) + u'_'
        + finished.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".pdf");
}

} // namespace wk
