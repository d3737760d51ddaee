#include "resultsfile.h"

#include "files.h"
#include "paths.h"
#include "settingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace wk {

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
// Files written before the repetition column have one field less; they
// are read as they are.
constexpr int kOldFieldCount = 10;
constexpr int kFieldCount = 11;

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
    const bool repetitionField =
        fields.size() == kOldFieldCount
        || (fields.size() == kFieldCount && (fields[10] == QStringLiteral("ja") || fields[10] == QStringLiteral("nein")));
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

QByteArray resultsHeader()
{
    return QStringLiteral("Datum;Uhrzeit;Vorname;Lektion;Modus;Punkte;Mögliche Punkte;Prozent;Beantwortet;"
                          "Aufgegeben;Wiederholung\r\n")
        .toUtf8();
}

QByteArray formatResultLine(const ResultLine& l)
{
    const QStringList fields = {
        l.finished.toString(QStringLiteral("dd.MM.yyyy")),
        l.finished.toString(QStringLiteral("HH:mm:ss")),
        csvField(l.pupil, true),
        csvField(l.lesson, true),
        csvField(l.mode, true),
        number(l.points),
        number(l.possible),
        number(l.percentage),
        QString::number(l.answered),
        QString::number(l.gaveUp),
        l.repetition ? QStringLiteral("ja") : QStringLiteral("nein"),
    };
    return (fields.join(u';') + QStringLiteral("\r\n")).toUtf8();
}

bool appendResultLine(const QString& csvPath, const ResultLine& line, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(csvPath);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(info.absolutePath()));

    QLockFile lock(csvPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000))
        return fail(QStringLiteral("Die Datei %1 ist gesperrt.").arg(csvPath));

    QFile file(csvPath);
    QByteArray content;
    if (!file.exists() || QFileInfo(csvPath).size() == 0) {
        content = kBom + resultsHeader();
    } else {
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(csvPath));
        file.seek(file.size() - 1);
        // A line an older crash left unfinished keeps its own line, where
        // reading skips it, instead of swallowing the start of this one.
        if (file.read(1) != "\n")
            content = "\r\n";
        file.close();
    }
    content += formatResultLine(line);

    // Unbuffered, the line reaches the file in a single write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(csvPath));
    const bool written = file.write(content) == content.size();
    file.close();
    if (!written)
        return fail(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(csvPath));
    return true;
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

QString resultSheetFileName(const QString& pupil, const QString& lesson, const QDateTime& finished)
{
    return sanitizedPart(pupil) + u'_' + sanitizedPart(lesson) + u'_'
        + finished.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".pdf");
}

} // namespace wk
