/*
 * Reads and writes lesson files: a fixed sequence of records of typed, partly scrambled fields,
 * followed by one question file name per record. parseLesson reads the fields in file order
 * through a FieldReader, then resolves the question folder and collects question names, and
 * writeLesson writes a Lesson back in that same order through a RecordWriter. readLesson and
 * readLessonHead add a size-capped file read in front of the parsers, and parseLessonHead reads
 * only the head fields.
 */
#include "lessonfile.h"

#include "cp1252.h"
#include "files.h"
#include "paths.h"

namespace wk {

namespace {

// Passed to readFile as the size limit for every lesson and head read.
constexpr qint64 kMaxLessonBytes = 1024 * 1024;

QString str(const Value& v) { return v.toString(); }
// Plain byte fields are decoded as Windows-1252 text; Value fields use the Value's own conversion.
QString str(const QByteArray& bytes) { return fromCp1252(bytes); }

// Shared by parseLesson and parseLessonHead; parseLesson reads the password right after these six
// fields, so the head must stay first and in this order.
void readHead(FieldReader& r, LessonHead& head)
{
    head.mode = r.value("1.1 Modus");
    head.tipsSwitch = r.value("1.2 Tipps");
    head.name = str(r.scrambledValue("1.3 Name"));
    head.heading = str(r.scrambledValue("1.4 Überschrift"));
    head.description = str(r.scrambledValue("1.5 Beschreibung"));
    head.remark = str(r.scrambledValue("1.6 Bemerkung"));
}

} // namespace

std::optional<LessonMode> LessonHead::lessonMode() const
{
    // A non-empty text mode is no valid mode; an empty text falls through to the numeric check.
    if (mode.kind() == Value::Kind::Text && !mode.toBytes().isEmpty())
        return std::nullopt;
    // 0, 1 and 2 map to Test, Uebung and Kurs; any other number gives no mode.
    const double m = mode.toNumber();
    if (m == 0)
        return LessonMode::Test;
    if (m == 1)
        return LessonMode::Uebung;
    if (m == 2)
        return LessonMode::Kurs;
    return std::nullopt;
}

std::optional<int> questionTypeCode(const QString& fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    // The code is the name's last character, e.g. "L1F02.006" gives 6; any digit not listed here,
    // and any other character, gives no code.
    switch (fileName.back().unicode()) {
    case u'0': return 0;
    case u'1': return 1;
    case u'2': return 2;
    case u'3': return 3;
    case u'4': return 4;
    case u'6': return 6;
    case u'7': return 7;
    case u'9': return 9;
    default: return std::nullopt;
    }
}

QString questionTypeName(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Informationsseite");
    case 1: return QStringLiteral("Mono Choice");
    case 2: return QStringLiteral("Multiple Choice");
    case 3: return QStringLiteral("Zuordnung");
    case 4: return QStringLiteral("Offene Frage");
    case 6: return QStringLiteral("Lückentext");
    case 7: return QStringLiteral("Zuordnung lang");
    case 9: return QStringLiteral("Bilder zuordnen");
    default: return {};
    }
}

QString unknownQuestionMessage(const QString& name)
{
    return QStringLiteral("Keine Frage der aktuellen Version. Frage wird weggelassen: ") + name;
}

LessonResult parseLesson(const QByteArray& bytes, const QString& programFolder, bool isErrorFile)
{
    FieldReader r(bytes);
    Lesson l;
    readHead(r, l.head);
    l.password = str(r.scrambledValue("1.7 Passwort"));

    // Kept raw here and resolved only after all head records have been read without error.
    const QString folder = str(r.value("2.1 Fragenordner"));
    l.lexiconFile = str(r.text("2.2 Lexikon"));

    l.lessonLexiconDeduction = r.real("3.1 Lexikonabzug");
    l.lexiconDeductionSwitch = r.value("3.2 Lexikonabzug-Schalter");
    l.reserved33 = r.value("3.3");
    l.reserved34 = r.integer("3.4");
    l.reserved35 = r.integer("3.5");

    l.gridPicture = str(r.value("4.1 Rasterbild"));
    l.fullPointsPicture = str(r.value("4.2 Bild volle Punkte"));
    l.noPointsPicture = str(r.text("4.3 Bild keine Punkte"));
    l.reserved44 = r.value("4.4");
    l.reserved45 = str(r.text("4.5"));

    static constexpr const char* kThresholdNames[] = {"5.1 T0", "5.2 T1", "5.3 T2", "5.4 T3", "5.5 T4"};
    for (std::size_t i = 0; i < l.thresholds.size(); ++i)
        l.thresholds[i] = r.value(kThresholdNames[i]);
    static constexpr const char* kTextNames[] = {"6.1 X0", "6.2 X1", "6.3 X2", "6.4 X3", "6.5 X4", "6.6 X5"};
    for (std::size_t i = 0; i < l.judgementTexts.size(); ++i)
        l.judgementTexts[i] = str(r.scrambledValue(kTextNames[i]));

    l.reserved71 = r.value("7.1");
    l.answerOrderSwitch = r.value("7.2 Antwortreihenfolge");
    l.reserved73to75[0] = r.integer("7.3");
    l.reserved73to75[1] = r.integer("7.4");
    l.reserved73to75[2] = r.integer("7.5");

    l.texturePicture = str(r.text("8.1 Textur"));
    l.outsideCommand = str(r.value("8.2 Fremdprogramm"));
    l.outsideDescription = str(r.scrambledText("8.3 Fremdprogramm-Text"));
    l.reserved84 = str(r.text("8.4"));
    l.reserved85 = str(r.text("8.5"));

    // Any error in the head records refuses the whole lesson with the reader's message.
    if (!r.ok())
        return {std::nullopt, r.error()};

    // An error file stores the already resolved folder, so it is taken as is; otherwise it is
    // relative to the program folder, e.g. "C:\PROG" and "FRAGEN" give "C:\PROG\FRAGEN\" once the
    // trailing backslash is added.
    l.questionFolder = isErrorFile ? folder : programFolder + u'\\' + folder;
    if (!l.questionFolder.endsWith(u'\\'))
        l.questionFolder += u'\\';

    // At most kMaxQuestions names are read; anything beyond that is ignored.
    while (l.questions.size() < kMaxQuestions && !r.atEnd()) {
        const QByteArray raw = r.text("Fragezeile");
        if (!r.ok())
            break; // a damaged tail ends the list; the questions read so far stand
        const QString name = str(raw).trimmed();
        // A name whose last character is no known type code goes to skipped instead of questions.
        if (questionTypeCode(name))
            l.questions.append(name);
        else
            l.skipped.append(name);
    }
    return {std::move(l), {}};
}

LessonResult readLesson(const QString& windowsPath, const QString& programFolder, bool isErrorFile)
{
    const auto bytes = readFile(nativePath(windowsPath), kMaxLessonBytes);
    // An unreadable file gives a German message carrying the path as it was passed in.
    if (!bytes)
        return {std::nullopt, QStringLiteral("Datei lässt sich nicht lesen: ") + windowsPath};
    return parseLesson(*bytes, programFolder, isErrorFile);
}

std::optional<LessonHead> parseLessonHead(const QByteArray& bytes)
{
    FieldReader r(bytes);
    LessonHead head;
    readHead(r, head);
    if (!r.ok())
        return std::nullopt;
    return head;
}

std::optional<LessonHead> readLessonHead(const QString& windowsPath)
{
    const auto bytes = readFile(nativePath(windowsPath), kMaxLessonBytes);
    if (!bytes)
        return std::nullopt;
    return parseLessonHead(*bytes);
}

// Writes fields in exactly the order parseLesson reads them. The folder written is the resolved
// one, so the written bytes read back with the same folder only when parsed as an error file.
QByteArray writeLesson(const Lesson& l)
{
    RecordWriter w;
    w.value(l.head.mode);
    w.value(l.head.tipsSwitch);
    w.scrambledText(l.head.name);
    w.scrambledText(l.head.heading);
    w.scrambledText(l.head.description);
    w.scrambledText(l.head.remark);
    // The password is the seventh field of the first record, after the six head fields, as
    // parseLesson expects.
    w.scrambledText(l.password);
    w.endRecord();
    w.text(l.questionFolder);
    w.text(l.lexiconFile);
    w.endRecord();
    w.number(l.lessonLexiconDeduction);
    w.value(l.lexiconDeductionSwitch);
    w.value(l.reserved33);
    w.integer(l.reserved34);
    w.integer(l.reserved35);
    w.endRecord();
    w.text(l.gridPicture);
    w.text(l.fullPointsPicture);
    w.text(l.noPointsPicture);
    w.value(l.reserved44);
    w.text(l.reserved45);
    w.endRecord();
    for (const Value& t : l.thresholds)
        w.value(t);
    w.endRecord();
    for (const QString& t : l.judgementTexts)
        w.scrambledText(t);
    w.endRecord();
    w.value(l.reserved71);
    w.value(l.answerOrderSwitch);
    for (int v : l.reserved73to75)
        w.integer(v);
    w.endRecord();
    w.text(l.texturePicture);
    w.text(l.outsideCommand);
    w.scrambledText(l.outsideDescription);
    w.text(l.reserved84);
    w.text(l.reserved85);
    w.endRecord();
    // Each question name gets a record of its own; skipped names are not written back.
    for (const QString& q : l.questions) {
        w.text(q);
        w.endRecord();
    }
    return w.data();
}

} // namespace wk
