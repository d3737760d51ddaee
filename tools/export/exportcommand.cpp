/*
 * Runs the export command: it checks the options, builds a course source into a scratch folder
 * when the given folder holds one, dumps the lesson to its JSON form and hands it to exportLesson
 * together with a picture loader for the question folder. Notes from the dump, the course check
 * and the export all go to err, and none of them stops the run. The file is written only when the
 * target did not exist and at least one question came out. Exit code 0 means success, 1 a failure
 * on files or content, and 2 wrong usage, which is always followed by the help text.
 */
#include "exportcommand.h"

#include "bankexport.h"
#include "commandoptions.h"
#include "coursetool.h"
#include "files.h"
#include "picture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace wk::course {

using namespace wk::bankexport;

QString exportHelpText()
{
    // Printed alone with exit code 0 on --help, and after every usage message.
    return QStringLiteral(
        "  winkora-kurs export QUELLE|PROGRAMMORDNER --lektion N --format moodle|gift DATEI\n"
        "                                   schreibt die Fragen der Lektion N als Moodle-XML (Bilder eingebettet)\n"
        "                                   oder GIFT (Bilder nur genannt) in DATEI; was das Format nicht\n"
        "                                   fassen kann, wird Frage für Frage genannt. Eine vorhandene DATEI\n"
        "                                   wird nicht überschrieben.\n");
}

int runExport(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Usage errors return 2, apart from the 1 of failures while running, and always repeat the
    // help text.
    const auto usage = [&](const QString& message) {
        err << message << "\n\nAufruf:\n" << exportHelpText();
        err.flush();
        return 2;
    };
    const CommandOptions options = readCommandOptions(arguments, {QStringLiteral("--lektion"), QStringLiteral("--format")});
    if (options.help) {
        out << exportHelpText();
        out.flush();
        return 0;
    }
    if (!options.error.isEmpty())
        return usage(options.error);
    // Bad values are rejected before the positional count and the missing options are checked, so
    // "--format qti" without --lektion still reports the unknown format first.
    std::optional<int> lesson;
    if (options.values.contains(QStringLiteral("--lektion"))) {
        // An empty result from lessonNumber is reported as lying outside 0 to 5.
        lesson = lessonNumber(options.values.value(QStringLiteral("--lektion")));
        if (!lesson)
            return usage(QStringLiteral("--lektion: nur 0 bis 5."));
    }
    std::optional<BankFormat> format;
    if (options.values.contains(QStringLiteral("--format"))) {
        const QString value = options.values.value(QStringLiteral("--format"));
        // "xml" is taken as a second name for Moodle XML.
        if (value == u"moodle" || value == u"xml")
            format = BankFormat::MoodleXml;
        else if (value == u"gift")
            format = BankFormat::Gift;
        else
            return usage(QStringLiteral("--format: nur moodle oder gift."));
    }
    const QStringList& positional = options.positional;
    if (positional.size() != 2)
        return usage(QStringLiteral("export braucht QUELLE oder PROGRAMMORDNER und DATEI."));
    if (!lesson)
        return usage(QStringLiteral("export braucht --lektion N."));
    if (!format)
        return usage(QStringLiteral("export braucht --format moodle oder --format gift."));
    const QString folder = positional[0];
    const QString target = positional[1];
    // Checked before anything is built or dumped, so an existing file or folder at the target
    // stops the command and is left untouched.
    if (QFileInfo::exists(target)) {
        err << "Fehler: " << target << ": gibt es schon und wird nicht überschrieben\n";
        return 1;
    }
    // Lesson 3 gives LEKTION3, the stem of both the source's LEKTION3.json and the program's
    // LEKTION3.VEK.
    const QString lessonName = QStringLiteral("LEKTION%1").arg(*lesson);

    // A course source is built first: its pictures are drawings, and the
    // built lesson is what the pupil sees.
    QTemporaryDir scratch;
    QString program = folder;
    // A folder without LEKTIONn.json is used as a program folder as it stands; with one, the built
    // copy inside the scratch folder takes its place.
    if (QFileInfo::exists(QDir(folder).filePath(lessonName + QStringLiteral(".json")))) {
        // The scratch folder is removed when the function returns, so the built program lasts
        // exactly as long as the export reads from it.
        program = scratch.filePath(QStringLiteral("gebaut"));
        const Report built = buildCourse(folder, program);
        if (!built.errors.isEmpty()) {
            for (const QString& e : built.errors)
                err << "Fehler: " << e << '\n';
            err << "Die Quelle lässt sich nicht bauen, es wird nichts geschrieben.\n";
            return 1;
        }
    }
    // A missing or unreadable lesson, for example a folder that holds no lesson at all, ends here
    // with exit code 1.
    const DumpResult dump = dumpFile(QDir(program).filePath(lessonName + QStringLiteral(".VEK")));
    if (!dump.error.isEmpty()) {
        err << "Fehler: " << dump.error << '\n';
        return 1;
    }
    for (const QString& w : dump.warnings)
        err << "Hinweis: " << w << '\n';
    // Text that does not parse gives an empty object, which exportLesson then sees as a lesson
    // without questions.
    const QJsonObject lessonJson = QJsonDocument::fromJson(dump.text).object();
    // What the course check refuses would be refused or misread on the
    // platform as well: it is said before the questions go out.
    const QString questionPrefix = lessonJson.value(QStringLiteral("Fragenordner")).toString();
    for (const QString& e : checkCourse(program).errors) {
        // Only this lesson's errors are shown: those starting with "LEKTIONn." or with the
        // lesson's question folder. An empty folder name is skipped because every error starts
        // with the empty string.
        if (e.startsWith(lessonName + u'.') || (!questionPrefix.isEmpty() && e.startsWith(questionPrefix)))
            err << "Hinweis: die Lektion besteht „check“ nicht: " << e << '\n';
    }
    const QString questionFolder = QDir(program).absolutePath() + u'\\'
        + lessonJson.value(QStringLiteral("Fragenordner")).toString();
    // questionFolder is captured by reference, which holds because the loader is used only during
    // exportLesson in this function. Picture names are upper-cased before they are joined to the
    // folder.
    const PictureSource pictures = [&](const QString& name) { return loadPicture(questionFolder + name.toUpper()); };
    const ExportResult result = exportLesson(lessonJson, *format, pictures);
    for (const QString& m : result.messages)
        err << "Hinweis: " << m << '\n';
    // When every question was skipped, no empty bank is left behind.
    if (result.questions.isEmpty()) {
        err << "Fehler: keine Frage ließ sich ausgeben, es wird nichts geschrieben.\n";
        err.flush();
        return 1;
    }
    if (!replaceFile(target, result.bytes)) {
        err << "Fehler: " << target << ": lässt sich nicht schreiben\n";
        err.flush();
        return 1;
    }
    // The summary goes to out and gives the counts of written and skipped questions.
    out << QStringLiteral("Export: %1 Fragen als %2 in %3 geschrieben, %4 übersprungen.\n")
               .arg(result.questions.size())
               .arg(formatName(*format), target)
               .arg(result.skipped);
    out.flush();
    err.flush();
    return 0;
}

} // namespace wk::course
