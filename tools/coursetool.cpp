/*
 * Implements the course command line for teachers. build turns a readable source folder (lesson
 * JSON, SVG drawings, UTF-8 texts) into a program folder. check reads a program folder back and
 * reports every problem it finds. dump turns one program file into the readable form that build
 * accepts. Builder walks the source tree once, writes only files whose bytes differ, and remembers
 * each question file it defined so that two lessons sharing a folder cannot disagree. Checker
 * reads the six lesson files, their questions, their pictures and the program's own files, then
 * tests the passwords against every text it gathered; both report into one Report whose errors and
 * warnings decide the exit code.
 */
#include "coursetool.h"

#include "questiontypes.h"
#include "classfoldersetup.h"
#include "exportcommand.h"
#include "importcommand.h"
#include "jsonfields.h"

#include "cp1252.h"
#include "files.h"
#include "gaptextfile.h"
#include "helpfile.h"
#include "infofile.h"
#include "lessonfile.h"
#include "longmatchfile.h"
#include "matchingfile.h"
#include "monofile.h"
#include "multifile.h"
#include "openfile.h"
#include "paths.h"
#include "picture.h"
#include "picturesfile.h"
#include "zotefile.h"

#include "forms.h"
#include "twips.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>

#include <functional>
#include <map>

namespace wk::course {

namespace {

// Upper bound for any file read here, as the size limit passed to readFile, whether it is a source
// file or an old target file being compared.
constexpr qint64 kMaxSourceBytes = 4 * 1024 * 1024;

// ---- text sources -------------------------------------------------------

QByteArray crlf(const QString& text)
{
    // CRLF is first folded to LF so that line ends already in CRLF are not doubled: "a\r\nb\nc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc" before the Windows-1252 encoding.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return toCp1252(t);
}

// The reverse of crlf for dumping: decodes Windows-1252 and turns each CRLF into LF, leaving lone
// CR or LF as they are.
QString lf(const QByteArray& bytes)
{
    QString t = fromCp1252(bytes);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Turns a stored Windows folder into a relative path for the target tree, with forward slashes and
// no trailing separator: "FRAGEN\\" becomes "FRAGEN", "A\\B\\" becomes "A/B", and "\\" becomes
// empty.
QString nativeFolder(const QString& windowsFolder)
{
    QString f = windowsFolder;
    f.replace(u'\\', u'/');
    while (f.endsWith(u'/'))
        f.chop(1);
    return f;
}

// ---- build --------------------------------------------------------------

class Builder {
public:
    // Holds the report by reference, so it must outlive the builder; m_defined lives as long as
    // one run, so lessons processed earlier constrain later ones.
    Builder(Report& report, QString source, QString target)
        : m_report(report), m_source(std::move(source)), m_target(std::move(target))
    {
    }

    void run()
    {
        // A missing source stops the build before anything is created in the target.
        if (!QFileInfo(m_source).isDir()) {
            m_report.error(QStringLiteral("%1: Quellordner nicht gefunden").arg(m_source));
            return;
        }
        if (!QDir().mkpath(m_target)) {
            m_report.error(QStringLiteral("%1: Zielordner lässt sich nicht anlegen").arg(m_target));
            return;
        }
        // The source's own canonical path seeds the chain of enclosing folders, so a link anywhere
        // inside that points back to the source root is caught as a loop.
        copyFolder(m_source, m_target, true, {QFileInfo(m_source).canonicalFilePath()});
    }

private:
    // Every output of the build goes through here, so the compare-before-write rule holds for
    // lessons, questions, pictures and copied files alike.
    void write(const QString& path, const QByteArray& bytes)
    {
        // Unchanged files keep their time, so a build system does not
        // think the course changed.
        if (const auto old = readFile(path, kMaxSourceBytes); old && *old == bytes)
            return;
        // Parent folders are made on demand, because question folders and nested copies may not
        // exist yet in the target.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A failed write is reported and the build goes on with the remaining files.
        if (!replaceFile(path, bytes))
            m_report.error(QStringLiteral("%1: lässt sich nicht schreiben").arg(path));
    }

    // Copies a folder of the source. A link is followed only while it stays
    // in the source: a course passed between schools must not carry a
    // teacher's or the system's files along, and a link back to a folder
    // it lies in (schleife -> ..) would copy the course into itself
    // without end.
    void copyFolder(const QString& from, const QString& to, bool top, const QStringList& within)
    {
        // Entries come sorted by name, so errors and writes happen in a stable order; System
        // includes special files, which are then reported below instead of being silently dropped.
        const QFileInfoList entries = QDir(from).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entries) {
            const QString name = e.fileName();
            // exists() follows the link, so it is false both for a dangling link and for a link
            // chain that never resolves.
            if (e.isSymLink() && !e.exists()) {
                m_report.error(
                    QStringLiteral("%1: Verweis ins Leere oder im Kreis, wird nicht kopiert").arg(e.filePath()));
                continue;
            }
            // Checked against the source root, not the current folder, so a link may point
            // sideways to another part of the same course.
            if (e.isSymLink() && !liesWithin(m_source, e.filePath())) {
                m_report.error(QStringLiteral("%1: Verweis aus dem Quellordner hinaus (auf %2), wird nicht kopiert")
                                   .arg(e.filePath(), e.symLinkTarget()));
                continue;
            }
            if (e.isDir()) {
                // The canonical path of the folder, so different links to the same real folder
                // compare equal.
                const QString real = e.canonicalFilePath();
                // within holds the canonical paths of the folders currently being copied, from the
                // source root down; meeting one again means descending into it would recurse
                // without end.
                if (within.contains(real)) {
                    m_report.error(QStringLiteral("%1: Verweis auf einen Ordner, in dem er selbst liegt (Schleife), "
                                                  "wird nicht kopiert")
                                       .arg(e.filePath()));
                    continue;
                }
                // Each level adds its own real path, so a sibling folder reached twice through
                // different links is still copied, just not nested into itself.
                copyFolder(e.filePath(), to + u'/' + name, false, within + QStringList{real});
            } else if (!e.isFile()) {
                m_report.error(QStringLiteral("%1: keine gewöhnliche Datei, wird nicht kopiert").arg(e.filePath()));
            } else if (top && name.endsWith(QStringLiteral(".json"))) {
                // Only JSON at the top level is treated as a lesson; JSON files in subfolders fall
                // through to a plain copy.
                lesson(e, to);
            } else if (name.endsWith(QStringLiteral(".svg"))) {
                // The ".svg" is cut off to give the picture's name: "BILD.PNG.svg" becomes the
                // target "BILD.PNG".
                picture(e, to + u'/' + name.chopped(4));
            } else if (name.endsWith(QStringLiteral(".utf8"))) {
                // "VEKHELP.ASC.utf8" becomes "VEKHELP.ASC", "KONTAKT.TXT.utf8" becomes
                // "KONTAKT.TXT".
                text(e, to + u'/' + name.chopped(5));
            } else if (const auto bytes = readFile(e.filePath(), kMaxSourceBytes)) {
                // Any other file is copied byte for byte.
                write(to + u'/' + name, *bytes);
            } else {
                m_report.error(QStringLiteral("%1: lässt sich nicht lesen").arg(e.filePath()));
            }
        }
    }

    // Target is the name left after cutting ".svg", so its own suffix picks the bitmap format;
    // "BILD.svg" has no suffix and is rejected below.
    void picture(const QFileInfo& source, const QString& target)
    {
        QSvgRenderer svg(source.filePath());
        // The suffix is upper-cased, so "bild.png.svg" is accepted as PNG.
        const QString format = QFileInfo(target).suffix().toUpper();
        // A drawing without a size would give an empty image, so it is rejected along with
        // unreadable SVG.
        if (!svg.isValid() || svg.defaultSize().isEmpty()) {
            m_report.error(QStringLiteral("%1: keine gültige SVG-Zeichnung").arg(source.filePath()));
            return;
        }
        if (format != u"BMP" && format != u"JPG" && format != u"PNG") {
            m_report.error(
                QStringLiteral("%1: Zielname muss auf .BMP, .JPG oder .PNG enden").arg(source.filePath()));
            return;
        }
        // Rendered at the drawing's own size onto an RGB32 image filled white; with no alpha
        // channel, transparent parts end up white.
        QImage image(svg.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The last argument is the quality that QImage::save passes to the JPEG writer.
            image.save(&buffer, format == u"JPG" ? "JPG" : format.toLatin1().constData(), 92);
        }
        // The bitmap is written before the drawing copy, and the picture is counted even when that
        // copy cannot be read.
        write(target, bytes);
        // The drawing goes along, so the program can draw it sharp at the
        // size it shows the picture (the bitmap serves where it cannot).
        if (const auto drawing = readFile(source.filePath(), kMaxSourceBytes))
            write(target + QStringLiteral(".svg"), *drawing);
        // Counts drawings turned into bitmaps; this is the third number of the build's success
        // line.
        ++m_report.pictures;
    }

    void text(const QFileInfo& source, const QString& target)
    {
        // The text is read as UTF-8, then each character must exist in Windows-1252 before
        // anything is written.
        const auto bytes = readFile(source.filePath(), kMaxSourceBytes);
        if (!bytes) {
            m_report.error(QStringLiteral("%1: lässt sich nicht lesen").arg(source.filePath()));
            return;
        }
        const QString content = QString::fromUtf8(*bytes);
        if (const auto ch = firstUnstorable(content)) {
            const int line = content.left(content.indexOf(*ch)).count(u'\n') + 1;
            m_report.error(QStringLiteral("%1: Zeile %2: das Zeichen „%3“ gibt es in Windows-1252 nicht")
                                       .arg(source.filePath())
                                       .arg(line)
                                       .arg(*ch));
            return;
        }
        // The help file is recognised by its target name, compared without regard to case.
        const bool helpText = QFileInfo(target).fileName().compare(QString::fromLatin1(kHelpTextFileName),
                                                                   Qt::CaseInsensitive) == 0;
        // The help text is first made CRLF and then decoded again, so writeHelpText gets text with
        // Windows line ends and only storable characters.
        write(target, helpText ? writeHelpText(fromCp1252(crlf(content))) : crlf(content));
    }

    // Turns one top-level lesson JSON into a .VEK file beside the copied files, plus one question
    // file for each inline question in the lesson's question folder.
    void lesson(const QFileInfo& source, const QString& to)
    {
        const QString where = source.fileName();
        const auto bytes = readFile(source.filePath(), kMaxSourceBytes);
        QJsonParseError parseError;
        const QJsonDocument doc = bytes ? QJsonDocument::fromJson(*bytes, &parseError) : QJsonDocument();
        if (!bytes || !doc.isObject()) {
            // The parse error's offset is turned into a line by counting the newlines before it;
            // when the file cannot be read at all, the line is not used.
            const int line = bytes ? bytes->left(parseError.offset).count('\n') + 1 : 0;
            m_report.error(bytes ? QStringLiteral("%1: Zeile %2: kein gültiges JSON-Objekt (%3)")
                                               .arg(where)
                                               .arg(line)
                                               .arg(jsonErrorText(parseError))
                                         : QStringLiteral("%1: lässt sich nicht lesen").arg(where));
            return;
        }
        const QJsonObject object = doc.object();
        Lesson l;
        FromJson json(object);
        // Fills the lesson head from the JSON object; any field of the wrong kind leaves json not
        // ok and stops the lesson before anything is written.
        visitLesson(l, json);
        if (!json.ok()) {
            m_report.error(where + QStringLiteral(": ") + json.error());
            return;
        }
        // Unknown fields are only reported, and the lesson is still built; "Fragen" is excluded
        // because it is read below.
        for (const QString& key : json.unknownKeys({QStringLiteral("Fragen")}))
            m_report.error(QStringLiteral("%1: unbekanntes Feld „%2“").arg(where, key));
        // A question folder leading out of the source stops the lesson, so no question file is
        // written outside the course.
        if (!staysInFolder(m_source, l.questionFolder)) {
            m_report.error(QStringLiteral("%1: Feld „Fragenordner“: %2").arg(where, folderOutsideText()));
            return;
        }
        const QString folder = nativeFolder(l.questionFolder);
        // An empty question folder puts the questions beside the lesson file itself.
        const QString questionDir = folder.isEmpty() ? to : to + u'/' + folder;
        const QString sourceQuestionDir = folder.isEmpty() ? m_source : m_source + u'/' + folder;
        // A picture that leads out of the question folder would show the
        // pupil a file that is no part of the course.
        const auto pictures = [&](const QString& file, const Pictures& names) {
            for (const auto& [field, picture] : names) {
                // Blank picture fields are allowed; the others are checked against the source's
                // question folder, where the drawings and pictures really lie.
                if (!picture.trimmed().isEmpty() && !staysInFolder(sourceQuestionDir, picture))
                    m_report.error(QStringLiteral("%1: Feld „%2“: %3").arg(file, field, fileOutsideText(picture)));
            }
        };
        pictures(where, {{QStringLiteral("Rasterbild"), l.gridPicture},
                         {QStringLiteral("Bild volle Punkte"), l.fullPointsPicture},
                         {QStringLiteral("Bild keine Punkte"), l.noPointsPicture},
                         {QStringLiteral("Textur"), l.texturePicture},
                         {QStringLiteral("Lexikon"), l.lexiconFile}});

        // Upper-cased names of inline questions already seen in this lesson, so "l1f01.001" and
        // "L1F01.001" count as the same file.
        QSet<QString> seen;
        for (const QJsonValue& entry : object.value(QStringLiteral("Fragen")).toArray()) {
            const QJsonObject q = entry.toObject();
            // An entry is either a bare file name or an object naming its file in "Datei"; any
            // other kind yields an empty name and is rejected below.
            const QString name = entry.isString() ? entry.toString() : q.value(QStringLiteral("Datei")).toString();
            const QString qwhere = where + QStringLiteral(": ") + (name.isEmpty() ? QStringLiteral("Frage") : name);
            // The name must be a single file name that Windows-1252 can store, because it becomes
            // both a file name and part of the lesson file.
            if (name.isEmpty() || name.contains(u'\\') || name.contains(u'/') || firstUnstorable(name)) {
                m_report.error(qwhere + QStringLiteral(": Feld „Datei“: ein Dateiname ohne Ordner fehlt"));
                continue;
            }
            // The question type comes from the name's last character; an unknown type skips the
            // entry and keeps it out of the lesson's list.
            const TypeOps* type = typeOf(name);
            if (!type) {
                m_report.error(
                    qwhere + QStringLiteral(": der letzte Buchstabe muss ein Fragetyp sein (0, 1, 2, 3, 4, 6, 7, 9)"));
                continue;
            }
            // The name enters the lesson before the duplicate, parse and clash checks, so the
            // lesson lists it even when its file is rejected below.
            l.questions.append(name);
            // Bare names are not counted as questions and do not take part in the duplicate check.
            if (entry.isString())
                continue; // the file comes as it is from the question folder
            if (seen.contains(name.toUpper())) {
                m_report.error(qwhere + QStringLiteral(": die Datei kommt zweimal vor"));
                continue;
            }
            seen.insert(name.toUpper());
            QString error;
            // Builds the question file's bytes from its JSON fields; on failure error names the
            // field.
            const auto file = type->fromJson(q, error);
            if (!file) {
                m_report.error(qwhere + QStringLiteral(": ") + error);
                continue;
            }
            Findings unused;
            Pictures names;
            // check is run only to collect the question's picture names; its findings are dropped
            // here.
            type->check(*file, unused, names);
            pictures(qwhere, names);
            // Two lessons may share a question folder; a file that one of
            // them defines differently would silently replace the other's.
            const QString key = folder.toUpper() + u'/' + name.toUpper();
            if (const auto earlier = m_defined.find(key); earlier != m_defined.end()) {
                // Identical bytes are fine and simply written again (the write then finds them
                // unchanged); different bytes are an error and the later file is not written.
                if (earlier->second.second != *file) {
                    m_report.error(
                        QStringLiteral("%1: die Fragedatei %2 ist in %3 anders festgelegt; beide schreiben dieselbe "
                                       "Datei, eine Lektion bekäme die falsche Frage")
                            .arg(qwhere, l.questionFolder + name, earlier->second.first));
                    continue;
                }
            } else {
                m_defined.emplace(key, std::make_pair(where, *file));
            }
            write(questionDir + u'/' + name, *file);
            ++m_report.questions;
        }
        // Too many questions is only reported; the lesson file is still written.
        if (l.questions.size() > kMaxQuestions)
            m_report.error(QStringLiteral("%1: mehr als %2 Fragen").arg(where).arg(kMaxQuestions));
        // "LEKTION1.json" becomes "LEKTION1.VEK" in the target's top folder.
        write(to + u'/' + source.completeBaseName() + QStringLiteral(".VEK"), writeLesson(l));
        ++m_report.lessons;
    }

    Report& m_report;
    QString m_source;
    QString m_target;
    // Keyed by upper-cased "FOLDER/NAME"; holds the lesson file that first defined the question
    // and its bytes.
    std::map<QString, std::pair<QString, QByteArray>> m_defined; // question file -> lesson, bytes
};

// ---- check --------------------------------------------------------------

class Checker {
public:
    // Expects an absolute folder (checkCourse passes one), because lesson folders are turned into
    // relative ones by cutting off this prefix.
    Checker(Report& report, QString folder) : m_report(report), m_folder(std::move(folder)) {}

    void run()
    {
        if (!QFileInfo(m_folder).isDir()) {
            m_report.error(QStringLiteral("%1: Ordner nicht gefunden").arg(m_folder));
            return;
        }
        // Lessons 0 to 5 by fixed name; a missing one is reported as an error, not skipped.
        for (int k = 0; k < 6; ++k)
            lesson(QStringLiteral("LEKTION%1.VEK").arg(k));
        // Runs after the lessons and adds the help text to m_texts; the password loop after it
        // needs every text of the course.
        programFiles();
        // Each lesson's password is searched in the texts of all lessons, questions, the lexicon
        // and the help file, not only its own.
        for (const auto& [file, password] : m_passwords) {
            if (const auto places = passwordPlaces(password, m_texts); !places.isEmpty())
                Findings(m_report, file).warning(QStringLiteral("Passwort"), passwordTrapText(password, places));
        }
    }

private:
    // Joined with a backslash as a Windows path, then made native.
    QString inFolder(const QString& name) const { return nativePath(m_folder + u'\\' + name); }

    // Counts every non-blank picture reference, whether or not it proves valid; this gives the
    // "Bildangaben geprüft" number.
    void picture(Findings& f, const QString& field, const QString& folder, const QString& name)
    {
        if (name.trimmed().isEmpty())
            return;
        ++m_report.pictures;
        // The tests run in this order and stop at the first failure; the file is loaded by its
        // upper-cased name inside the folder.
        if (isPictureStoreName(name))
            f.error(field, QStringLiteral("„%1“ meint den Bildspeicher, den es nicht gibt").arg(name));
        else if (!staysInFolder(folder, name))
            f.error(field, fileOutsideText(name));
        else if (loadPicture(folder + name.toUpper()).isNull())
            f.error(field, QStringLiteral("Bild „%1“ fehlt oder lässt sich nicht laden").arg(name));
    }

    void lesson(const QString& fileName)
    {
        Findings f(m_report, fileName);
        // A missing lesson is an error under the lesson's name, and none of its questions are
        // checked.
        if (!QFileInfo::exists(inFolder(fileName))) {
            f.error({}, QStringLiteral("Lektion fehlt"));
            return;
        }
        // readLesson resolves the question folder against the program folder, so folder below
        // starts with m_folder plus one separator.
        const LessonResult r = readLesson(inFolder(fileName), m_folder, false);
        if (!r.lesson) {
            f.error({}, r.error);
            return;
        }
        ++m_report.lessons;
        const Lesson& l = *r.lesson;
        // Blank passwords are not collected, so they never produce a password warning.
        if (!l.password.trimmed().isEmpty())
            m_passwords.append({fileName, l.password});
        texts(fileName, lessonTexts(l));
        checkLessonHead(l, f);
        // The lesson's stored folder is tested relative to the program folder: folder minus
        // m_folder and its separator, so "C:/KURS/FRAGEN\\" is tested as "FRAGEN\\".
        const QString folder = l.questionFolder;
        // What the lesson file says, as the pupil program takes it.
        if (!staysInFolder(m_folder, folder.mid(m_folder.size() + 1))) {
            f.error(QStringLiteral("Fragenordner"), folderOutsideText());
            return;
        }
        // A missing question folder ends the lesson here: pictures, lexicon, questions and the
        // points check are all skipped.
        if (!QFileInfo(nativePath(folder)).isDir()) {
            f.error(QStringLiteral("Fragenordner"), QStringLiteral("Ordner „%1“ fehlt").arg(folder));
            return;
        }
        picture(f, QStringLiteral("Rasterbild"), folder, l.gridPicture);
        picture(f, QStringLiteral("Bild volle Punkte"), folder, l.fullPointsPicture);
        picture(f, QStringLiteral("Bild keine Punkte"), folder, l.noPointsPicture);
        picture(f, QStringLiteral("Textur"), folder, l.texturePicture);
        // The lexicon is checked like a picture but read as text, so its words also take part in
        // the password check.
        if (!l.lexiconFile.trimmed().isEmpty() && !staysInFolder(folder, l.lexiconFile)) {
            f.error(QStringLiteral("Lexikon"), fileOutsideText(l.lexiconFile));
        } else if (!l.lexiconFile.trimmed().isEmpty()) {
            // Stored under its relative path with an empty field name, since the whole file is one
            // text.
            if (const auto lexicon = readFile(nativePath(folder + l.lexiconFile), kMaxSourceBytes))
                m_texts.append({folder.mid(m_folder.size() + 1) + l.lexiconFile, {}, fromCp1252(*lexicon)});
            else
                f.error(QStringLiteral("Lexikon"), QStringLiteral("Datei „%1“ fehlt").arg(l.lexiconFile));
        }

        const QString relative = folder.mid(m_folder.size() + 1);
        const bool test = l.head.lessonMode() == LessonMode::Test;
        // Starts at 0 and becomes nullopt as soon as one question cannot be read: points 2, 3 and
        // then an unreadable question give nullopt, not 5.
        std::optional<double> possible = 0;
        for (const QString& name : l.questions) {
            // Whether the lesson is a test and allows tips travels with each question, so the
            // question checks can judge points and tips in context.
            const auto points = question(relative, folder, name, test, l.head.tipsAllowed());
            possible = possible && points ? std::optional<double>(*possible + *points) : std::nullopt;
        }
        // The lesson head's point rules are checked against the sum, or against no sum when some
        // question failed.
        checkLessonPoints(l, possible, f);
    }

    // The question's full points, none when it cannot be read.
    std::optional<double> question(const QString& relative, const QString& folder, const QString& name, bool test,
                                   bool tips)
    {
        // The findings carry the lesson's context (test, tips, folder) that the type's check
        // reads.
        Findings f(m_report, relative + name);
        f.testLesson = test;
        f.tips = tips;
        f.folder = folder;
        if (!staysInFolder(folder, name)) {
            f.error({}, fileOutsideText(name));
            return std::nullopt;
        }
        // Read through the question reader, not readFile, with its own size rules.
        const auto bytes = qf::readQuestionBytes(folder + name);
        if (!bytes) {
            f.error({}, QStringLiteral("Fragedatei fehlt"));
            return std::nullopt;
        }
        // Counted only once the file could be read, so missing questions do not inflate the total.
        ++m_report.questions;
        Pictures pictures;
        // The type's check reports into f and fills pictures; false means the question is too
        // broken to count, and its texts and pictures are not checked.
        if (!typeOf(name)->check(*bytes, f, pictures))
            return std::nullopt;
        QString error;
        // Only string fields of the question's JSON form go into the password search; numbers and
        // arrays are left out.
        if (const auto object = typeOf(name)->toJson(*bytes, error)) {
            QList<std::pair<QString, QString>> fields;
            for (auto it = object->begin(); it != object->end(); ++it) {
                if (it.value().isString())
                    fields.append({it.key(), it.value().toString()});
            }
            texts(relative + name, fields);
        }
        for (const auto& [field, file] : pictures)
            picture(f, field, folder, file);
        // The points the type's check left in the findings.
        return f.fullPoints;
    }

    void programFiles()
    {
        // Problems with the program's own files are filed under "Programmordner"; missing ones are
        // only hints and leave the exit code at 0.
        Findings f(m_report, QStringLiteral("Programmordner"));
        if (loadPicture(pathInFolder(m_folder, QStringLiteral("HALLO.BMP"))).isNull())
            f.hint(QStringLiteral("HALLO.BMP"), QStringLiteral("fehlt, die Anmeldung zeigt kein Bild"));
        if (!QFileInfo::exists(inFolder(QString::fromLatin1(kHelpTextFileName)))) {
            f.hint(QString::fromLatin1(kHelpTextFileName), QStringLiteral("fehlt, die Hilfe bleibt leer"));
        } else if (const auto help = readHelpText(m_folder + u'\\' + QString::fromLatin1(kHelpTextFileName));
                   !help.text) {
            // A help file that exists but cannot be read is an error, unlike a missing one.
            f.error(QString::fromLatin1(kHelpTextFileName), help.error);
        } else {
            m_texts.append({QString::fromLatin1(kHelpTextFileName), {}, *help.text});
        }
        if (!QFileInfo::exists(inFolder(QString::fromLatin1(kKeywordFileName))))
            f.hint(QString::fromLatin1(kKeywordFileName), QStringLiteral("fehlt, die Stichwortliste fehlt"));
        if (!QFileInfo::exists(inFolder(QString::fromLatin1(kWordFilterFileName))))
            f.hint(QString::fromLatin1(kWordFilterFileName), QStringLiteral("fehlt, der Wortfilter ist aus"));
    }

    // Each field becomes its own text, so a password found in one is reported with that file and
    // field.
    void texts(const QString& file, const QList<std::pair<QString, QString>>& fields)
    {
        for (const auto& [field, text] : fields)
            m_texts.append({file, field, text});
    }


    Report& m_report;
    QString m_folder;
    QList<CourseText> m_texts;                      // every text of the course, for the password check
    // Filled only by lessons with a non-blank password; each entry is tested once all texts are
    // known.
    QList<std::pair<QString, QString>> m_passwords; // lesson file, password
};

// ---- dump ---------------------------------------------------------------

std::optional<QJsonObject> questionJson(const QString& path, const QString& name, QString& error)
{
    // Question files are read with the question size limit, not the source limit.
    const auto bytes = readFile(path, qf::kMaxQuestionBytes);
    if (!bytes) {
        error = QStringLiteral("lässt sich nicht lesen");
        return std::nullopt;
    }
    // The name's last character picks the type; callers only pass names for which typeOf found
    // one.
    auto object = typeOf(name)->toJson(*bytes, error);
    // "Datei" is added so that the object can be placed under "Fragen" in a lesson JSON as it is.
    if (object)
        object->insert(QStringLiteral("Datei"), name);
    return object;
}

} // namespace

Report buildCourse(const QString& sourceFolder, const QString& targetFolder)
{
    Report report;
    Builder(report, sourceFolder, targetFolder).run();
    return report;
}

// Measures the label's width in twips in Arial 12 (bold for three kinds) and compares it with the
// width of the control it must fit.
bool labelFits(import::FitLabel label, const QString& text)
{
    switch (label) {
    case import::FitLabel::MonoAnswer: return labelTwips(text, arial(12, true)) <= kMonoAnswerWidth;
    case import::FitLabel::MultiAnswer: return labelTwips(text, arial(12, true)) <= kMultiAnswerWidth;
    case import::FitLabel::MatchingStatement: return labelTwips(text, arial(12, true)) <= kMatchingStatementWidth;
    case import::FitLabel::LongMatchStatement: return labelTwips(text, arial(12)) <= kLongMatchStatementWidth;
    }
    // Reached only for a value outside the listed kinds, which is then taken as fitting.
    return true;
}

Report checkCourse(const QString& programFolder)
{
    Report report;
    // The folder is made absolute, so the prefix cutting in Checker::lesson matches the folder
    // readLesson resolves.
    Checker(report, QDir(programFolder).absolutePath()).run();
    return report;
}

// The kind of file is chosen from its upper-cased name: lesson by ".VEK", the help file by full
// name, plain texts by suffix, questions by a known type character; anything else is an error.
DumpResult dumpFile(const QString& path)
{
    DumpResult result;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString upper = name.toUpper();
    // The whole file is read first; a file that cannot be read ends here whatever its kind.
    const auto bytes = readFile(path, kMaxSourceBytes);
    if (!bytes) {
        result.error = QStringLiteral("%1: Datei lässt sich nicht lesen").arg(path);
        return result;
    }
    if (upper.endsWith(QStringLiteral(".VEK"))) {
        // The folder as stored, so that a build writes it back unchanged.
        const LessonResult r = parseLesson(*bytes, {}, true);
        // A lesson that cannot be parsed yields only the error, with no partial JSON.
        if (!r.lesson) {
            result.error = name + QStringLiteral(": ") + r.error;
            return result;
        }
        ToJson json;
        visitLesson(*r.lesson, json);
        QJsonObject object = json.object();
        const QString folder = r.lesson->questionFolder;
        // An error file stores its folder whole; a lesson's is beside it.
        const QString base = QDir::isAbsolutePath(nativePath(folder)) ? folder : info.absolutePath() + u'\\' + folder;
        // Each question becomes its full JSON when readable, and only its bare name otherwise,
        // which build then copies from the question folder as it is.
        QJsonArray questions;
        for (const QString& q : r.lesson->questions) {
            QString error;
            if (const auto object = questionJson(nativePath(base + q), q, error)) {
                questions.append(*object);
            } else {
                result.warnings.append(QStringLiteral("%1: %2 – nur der Name wird übernommen").arg(q, error));
                questions.append(q);
            }
        }
        // Skipped entries are the lesson's questions of unknown kind; they are not in the output,
        // only warned about.
        for (const QString& q : r.lesson->skipped)
            result.warnings.append(unknownQuestionMessage(q));
        object.insert(QStringLiteral("Fragen"), questions);
        // The output is the form build reads back as LEKTIONn.json.
        result.text = toJsonText(object);
    } else if (upper == QString::fromLatin1(kHelpTextFileName)) {
        // This branch stands before the .ASC/.LIS/.TXT one, so the help file goes through
        // parseHelpText rather than plain decoding.
        const HelpTextResult r = parseHelpText(*bytes);
        if (!r.text) {
            result.error = name + QStringLiteral(": ") + r.error;
            return result;
        }
        // CRLF becomes LF and the text UTF-8, the form build reads back from VEKHELP.ASC.utf8.
        result.text = QString(*r.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    } else if (upper.endsWith(QStringLiteral(".ASC")) || upper.endsWith(QStringLiteral(".LIS"))
               || upper.endsWith(QStringLiteral(".TXT"))) {
        // Plain texts are decoded from Windows-1252, their line ends made LF and written as UTF-8,
        // matching what text() converts back.
        result.text = lf(*bytes).toUtf8();
    } else if (typeOf(name)) {
        QString error;
        const auto object = questionJson(path, name, error);
        if (!object) {
            result.error = name + QStringLiteral(": ") + error;
            return result;
        }
        result.text = toJsonText(*object);
    } else {
        // Both the file name and the expected kinds are named, so a wrong argument is easy to see.
        result.error = QStringLiteral("%1: unbekannte Dateiart (erwartet: Lektion .VEK, Frage mit Typziffer am "
                                      "Ende, VEKHELP.ASC, VEKHELP.LIS, ZOTE.ASC)")
                           .arg(name);
    }
    return result;
}

QString helpText()
{
    // Composed of this tool's text, the class folder setup's text and the import and export texts,
    // so each command documents itself.
    return QStringLiteral(
        "winkora-kurs – Kurswerkzeug für Lehrkräfte\n"
        "\n"
        "Aufruf:\n"
        "  winkora-kurs build QUELLE ZIEL   baut aus dem lesbaren Kurs in QUELLE den Programmordner ZIEL\n"
        "  winkora-kurs dump DATEI          zeigt eine Lektion, Frage, Fehler- oder Hilfedatei lesbar an\n"
        "  winkora-kurs check ORDNER        prüft einen Programmordner und nennt jedes Problem\n"
        "  winkora-kurs hilfe               zeigt diese Hilfe\n")
        + classFolderHelpText() + QStringLiteral(
        "\n"
        "Aufbau von QUELLE:\n"
        "  LEKTION0.json … LEKTION5.json  je eine Lektion: ihre Kopfdaten und unter \"Fragen\" ihre Fragen,\n"
        "                                 jede mit \"Datei\" (z. B. \"L1F01.001\"; die letzte Ziffer ist der\n"
        "                                 Fragetyp 0, 1, 2, 3, 4, 6, 7 oder 9) und ihren Feldern.\n"
        "                                 Fehlende Felder bleiben leer oder 0. Ein bloßer Dateiname statt\n"
        "                                 einer Frage übernimmt die Datei unverändert aus dem Fragenordner.\n"
        "  NAME.svg                       wird als Bild NAME gezeichnet (NAME endet auf .BMP, .JPG oder .PNG)\n"
        "  NAME.utf8                      wird von UTF-8 nach Windows-1252 gewandelt (VEKHELP.ASC.utf8 wird\n"
        "                                 zusätzlich verschlüsselt; KONTAKT.TXT.utf8: Zeile 1 Mail-Adresse,\n"
        "                                 Zeile 2 Web-Zeile, Zeile 3 Web-Adresse)\n"
        "  alle anderen Dateien und Ordner werden unverändert kopiert.\n"
        "\n"
        "Was \"dump\" ausgibt, lässt sich so wieder in QUELLE ablegen: eine Lektion als LEKTIONn.json,\n"
        "VEKHELP.ASC als VEKHELP.ASC.utf8, VEKHELP.LIS und ZOTE.ASC als NAME.utf8.\n"
        "\n"
        "Rückgabewert: 0 alles in Ordnung, 1 Probleme gefunden, 2 falscher Aufruf.\n")
        + QStringLiteral("\nFragen aus Lernplattformen übernehmen und zurückgeben:\n") + importHelpText() + exportHelpText();
}

int runCourseTool(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Every misuse prints the reason and then the full help to err, and returns 2.
    const auto usage = [&](const QString& message) {
        err << message << "\n\n" << helpText();
        err.flush();
        return 2;
    };
    if (arguments.isEmpty())
        return usage(QStringLiteral("Kein Befehl angegeben."));
    // import, export and klassenordner are passed on before the option scan, so their own
    // arguments, including ones beginning with '-', reach them untouched.
    if (arguments.first() == u"import")
        return runImport(arguments.mid(1), out, err);
    if (arguments.first() == u"export")
        return runExport(arguments.mid(1), out, err);
    if (arguments.first() == u"klassenordner")
        return runClassFolderSetup(arguments.mid(1), out, err);
    // A help request anywhere among the arguments wins, even after a command: "build hilfe" prints
    // the help and returns 0.
    for (const QString& a : arguments) {
        if (a == u"-h" || a == u"--help" || a == u"hilfe") {
            out << helpText();
            return 0;
        }
        // Any other dash argument is unknown; build, check and dump take none.
        if (a.startsWith(u'-'))
            return usage(QStringLiteral("Unbekannte Option: %1").arg(a));
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    // Prints errors, warnings and hints in that order, then one summary line; the success line
    // appears only when there are neither errors nor warnings.
    const auto report = [&](const Report& r, const QString& done) {
        for (const QString& e : r.errors)
            err << "Fehler: " << e << '\n';
        for (const QString& w : r.warnings)
            err << "Warnung: " << w << '\n';
        for (const QString& h : r.hints)
            err << "Hinweis: " << h << '\n';
        const QLocale german(QLocale::German);
        // Errors outweigh warnings in the summary: with 2 errors and 1 warning only "2 Fehler
        // gefunden." is printed.
        if (!r.errors.isEmpty())
            err << german.toString(r.errorCount()) << " Fehler gefunden.\n";
        else if (!r.warnings.isEmpty())
            err << german.toString(r.warningCount()) << (r.warningCount() == 1 ? " Warnung" : " Warnungen")
                << " gefunden: Fallen, in die Schülerinnen und Schüler beim Üben geraten.\n";
        else
            out << done.arg(r.lessons).arg(r.questions).arg(r.pictures) << '\n';
        out.flush();
        err.flush();
        // Hints alone keep the exit code at 0; any error or warning makes it 1.
        return r.errors.isEmpty() && r.warnings.isEmpty() ? 0 : 1;
    };
    if (command == u"build") {
        if (rest.size() != 2)
            return usage(QStringLiteral("build braucht QUELLE und ZIEL."));
        // The success line's three numbers are the report's lessons, questions and pictures, in
        // that order.
        return report(buildCourse(rest[0], rest[1]),
                      QStringLiteral("Kurs gebaut: %1 Lektionen, %2 Fragen, %3 Bilder gezeichnet."));
    }
    if (command == u"check") {
        if (rest.size() != 1)
            return usage(QStringLiteral("check braucht einen ORDNER."));
        return report(checkCourse(rest[0]),
                      QStringLiteral("Alles in Ordnung: %1 Lektionen, %2 Fragen, %3 Bildangaben geprüft."));
    }
    if (command == u"dump") {
        if (rest.size() != 1)
            return usage(QStringLiteral("dump braucht eine DATEI."));
        // dump writes its warnings even when it then fails, so unreadable questions in a lesson
        // are always named.
        const DumpResult r = dumpFile(rest[0]);
        for (const QString& w : r.warnings)
            err << "Warnung: " << w << '\n';
        // An error returns 1 without writing anything to out.
        if (!r.error.isEmpty()) {
            err << "Fehler: " << r.error << '\n';
            return 1;
        }
        out << QString::fromUtf8(r.text);
        out.flush();
        return 0;
    }
    // Any other first word is an unknown command, answered with the help and exit code 2.
    return usage(QStringLiteral("Unbekannter Befehl: %1").arg(command));
}

} // namespace wk::course
