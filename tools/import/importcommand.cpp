/*
 * Implements the import command: it reads a Moodle XML or GIFT bank, turns it into one lesson
 * through importLesson, builds that lesson once in a temporary folder, and only then writes into
 * the target folder. Pictures with a plain reference come through folderLoader, which keeps them
 * inside the folder of the bank. Writing is checked before any file is touched: the build must
 * succeed, and no output file may already exist in the target under any case of its letters. Exit
 * codes are 0 for success or help, 1 for a failure and 2 for a wrong call.
 */
#include "importcommand.h"

#include "commandoptions.h"
#include "courseimport.h"
#include "coursetool.h"
#include "files.h"
#include "gift.h"
#include "moodlexml.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace wk::course {

using namespace wk::import;

namespace {

// Pictures named by a plain reference are taken from the folder of the bank
// and its subfolders, never from anywhere else.
PictureLoader folderLoader(const QString& folder)
{
    // The root is made canonical once, when the loader is made; if the folder does not exist it is
    // empty, and every reference is then refused.
    return [root = QDir(folder).canonicalPath()](const QString& reference, QString& why) -> std::optional<QByteArray> {
        QString ref = reference;
        ref.replace(u'\\', u'/');
        const QStringList parts = ref.split(u'/');
        // Absolute paths, references with a colon (drive letters, URLs) and any ".." part are
        // refused before the file system is asked; backslashes were turned into slashes first, so
        // "..\\x" is caught too.
        if (root.isEmpty() || ref.startsWith(u'/') || ref.contains(u':') || parts.contains(QStringLiteral(".."))) {
            why = QStringLiteral("liegt außerhalb des Ordners der Quelldatei");
            return std::nullopt;
        }
        // canonicalFilePath resolves links and is empty for a missing file, which gives the
        // "missing" reason.
        const QString path = QFileInfo(root + u'/' + ref).canonicalFilePath();
        if (path.isEmpty()) {
            why = QStringLiteral("fehlt");
            return std::nullopt;
        }
        // A link inside the folder can still lead out of it; after resolving, the path must lie
        // below root plus a slash, so a sibling such as "/bank2" next to "/bank" does not pass.
        if (!path.startsWith(root + u'/')) {
            why = QStringLiteral("liegt außerhalb des Ordners der Quelldatei");
            return std::nullopt;
        }
        const auto bytes = readFile(path, 4 * 1024 * 1024);
        if (!bytes)
            why = QStringLiteral("lässt sich nicht lesen oder ist größer als 4 MB");
        return bytes;
    };
}

// Whether `relative` exists under `folder`, with any case of its letters
// (Winkora finds course files without regard to case).
bool existsAnyCase(const QString& folder, const QString& relative)
{
    // Each step takes the name as it is actually written on disk, so the next part is looked up
    // inside the real folder; "lektion1.json" finds "LEKTION1.JSON".
    QString current = folder;
    for (const QString& part : relative.split(u'/')) {
        const QStringList entries = QDir(current).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
        if (it == entries.end())
            return false;
        current += u'/' + *it;
    }
    return true;
}

} // namespace

QString importHelpText()
{
    return QStringLiteral(
        "  winkora-kurs import QUELLE.xml|QUELLE.gift ZIELORDNER [--lektion N] [--modus test|uebung|kurs] [--bauen]\n"
        "                                   übernimmt Fragen aus Moodle-XML oder GIFT als Lektion N (0 bis 5,\n"
        "                                   Vorgabe 1) in den Quellordner ZIELORDNER; mit --bauen wird die Lektion\n"
        "                                   gleich gebaut und ZIELORDNER ist ein Programmordner. Vorhandene\n"
        "                                   Dateien werden nie überschrieben.\n");
}

int runImport(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Every wrong call prints the message and the help and ends with exit code 2.
    const auto usage = [&](const QString& message) {
        err << message << "\n\nAufruf:\n" << importHelpText();
        err.flush();
        return 2;
    };
    const CommandOptions line = readCommandOptions(arguments, {QStringLiteral("--lektion"), QStringLiteral("--modus")},
                                                   {QStringLiteral("--bauen")});
    if (line.help) {
        out << importHelpText();
        out.flush();
        return 0;
    }
    if (!line.error.isEmpty())
        return usage(line.error);
    // Without --lektion the lesson is 1; lessonNumber refuses anything outside 0 to 5.
    int lesson = 1;
    if (line.values.contains(QStringLiteral("--lektion"))) {
        const auto number = lessonNumber(line.values.value(QStringLiteral("--lektion")));
        if (!number)
            return usage(QStringLiteral("--lektion: nur 0 bis 5."));
        lesson = *number;
    }
    LessonMode mode = LessonMode::Uebung;
    if (line.values.contains(QStringLiteral("--modus"))) {
        const QString value = line.values.value(QStringLiteral("--modus"));
        // "übung" with the umlaut is accepted beside "uebung".
        if (value == u"test")
            mode = LessonMode::Test;
        else if (value == u"uebung" || value == u"übung")
            mode = LessonMode::Uebung;
        else if (value == u"kurs")
            mode = LessonMode::Kurs;
        else
            return usage(QStringLiteral("--modus: nur test, uebung oder kurs."));
    }
    const bool build = line.switches.contains(QStringLiteral("--bauen"));
    const QStringList& positional = line.positional;
    if (positional.size() != 2)
        return usage(QStringLiteral("import braucht QUELLE und ZIELORDNER."));
    const QString source = positional[0];
    const QString target = positional[1];
    const QFileInfo sourceInfo(source);

    const QString suffix = sourceInfo.suffix().toLower();
    // The limit of the format the file is read as; a file of neither name
    // is read up to the larger one and its content decides.
    const bool gift = suffix == u"gift";
    const qint64 limit = gift ? 2 * kMaxGiftBytes : kMaxMoodleXmlBytes;
    // The size is checked only for a regular file; readFile below is given the same limit, so a
    // file that grows or is not regular is still bounded.
    if (sourceInfo.isFile() && sourceInfo.size() > limit) {
        err << "Fehler: " << source << ": "
            << (gift ? QStringLiteral("ist größer als %1 MB, die Grenze für GIFT (in UTF-16: %2 MB)")
                           .arg(kMaxGiftBytes / 1024 / 1024)
                           .arg(2 * kMaxGiftBytes / 1024 / 1024)
                     : QStringLiteral("ist größer als %1 MB, die Grenze für Moodle XML (für GIFT: %2 MB)")
                           .arg(kMaxMoodleXmlBytes / 1024 / 1024)
                           .arg(kMaxGiftBytes / 1024 / 1024))
            << '\n';
        return 1;
    }
    const auto bytes = readFile(source, limit);
    if (!bytes) {
        err << "Fehler: " << source << ": lässt sich nicht lesen\n";
        return 1;
    }
    // The suffix picks the reader; without "xml" or "gift", parseBank decides from the content.
    const ParseResult bank = suffix == u"xml" ? parseMoodleXml(*bytes)
        : gift                                ? parseGift(*bytes)
                                              : parseBank(*bytes);
    LessonOptions options;
    options.lesson = lesson;
    options.mode = mode;
    options.sourceName = sourceInfo.fileName();
    options.fits = labelFits;
    const ImportedLesson imported = importLesson(bank, options, folderLoader(sourceInfo.absolutePath()));
    for (const QString& m : imported.messages)
        err << "Hinweis: " << m << '\n';
    err.flush();
    // Notes were printed already; with no question taken, nothing at all is written.
    if (imported.imported == 0) {
        err << "Fehler: keine Frage ließ sich übernehmen, es wird nichts geschrieben.\n";
        return 1;
    }

    // Built once in a scratch folder: what the builder refuses is known
    // before anything is written, and the readable form comes back from the
    // built lesson in the usual field order.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err << "Fehler: kein Platz für einen Arbeitsordner\n";
        return 1;
    }
    const QString lessonName = QStringLiteral("LEKTION%1").arg(lesson);
    const QString draft = scratch.filePath(QStringLiteral("quelle"));
    const QString built = scratch.filePath(QStringLiteral("gebaut"));
    QDir().mkpath(draft + u'/' + imported.questionFolder);
    // The && chain stops at the first write that fails, and ok stays false.
    bool ok = replaceFile(draft + u'/' + lessonName + QStringLiteral(".json"), QJsonDocument(imported.lesson).toJson());
    for (const OutputPicture& p : imported.pictures)
        ok = ok && replaceFile(draft + u'/' + imported.questionFolder + u'/' + p.fileName, p.bytes);
    if (!ok) {
        err << "Fehler: der Arbeitsordner lässt sich nicht beschreiben\n";
        return 1;
    }
    // buildCourse reads the draft as a source folder; its errors leave the target untouched.
    const Report report = buildCourse(draft, built);
    if (!report.errors.isEmpty()) {
        for (const QString& e : report.errors)
            err << "Fehler: " << e << '\n';
        err << "Die Lektion lässt sich nicht bauen, es wird nichts geschrieben.\n";
        return 1;
    }

    QMap<QString, QByteArray> files; // relative to the target
    // With --bauen the whole built output is copied, with paths relative to the built folder;
    // otherwise the built lesson is turned back into its readable JSON, and the pictures are added
    // beside it.
    if (build) {
        QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (const auto content = readFile(path))
                files.insert(QDir(built).relativeFilePath(path), *content);
        }
    } else {
        const DumpResult dump = dumpFile(built + u'/' + lessonName + QStringLiteral(".VEK"));
        if (!dump.error.isEmpty()) {
            err << "Fehler: " << dump.error << '\n';
            return 1;
        }
        files.insert(lessonName + QStringLiteral(".json"), dump.text);
        for (const OutputPicture& p : imported.pictures)
            files.insert(imported.questionFolder + u'/' + p.fileName, p.bytes);
    }
    QStringList existing;
    // All files are checked before any is written, so a single clash writes none of them.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (existsAnyCase(target, it.key()))
            existing.append(it.key());
    if (!existing.isEmpty()) {
        for (const QString& e : existing)
            err << "Fehler: " << QDir(target).filePath(e) << ": gibt es schon und wird nicht überschrieben\n";
        err << "Nichts geschrieben: eine andere --lektion wählen oder die Dateien entfernen.\n";
        return 1;
    }
    // QMap walks the files in the order of their relative paths; folders are made as needed.
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = QDir(target).filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!replaceFile(path, it.value())) {
            err << "Fehler: " << path << ": lässt sich nicht schreiben\n";
            return 1;
        }
    }
    out << QStringLiteral("Import: %1 Fragen übernommen, %2 übersprungen, %3 Bilder; %4 in %5.\n")
               .arg(imported.imported)
               .arg(imported.skipped)
               .arg(imported.pictures.size())
               .arg(build ? QStringLiteral("Lektion %1 gebaut").arg(lesson) : lessonName + QStringLiteral(".json geschrieben"),
                    target);
    out.flush();
    err.flush();
    // Notes are no failure: the lesson was written.
    return 0;
}

} // namespace wk::course
