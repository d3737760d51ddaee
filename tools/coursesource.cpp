/*
 * Loads, edits, checks and saves the six lesson files LEKTION0.json to LEKTION5.json of a course's
 * source folder, keeping each object's keys in the order the teacher wrote them. QJsonObject does
 * not keep that order, so ShapeScanner reads the raw bytes a second time, and OrderedObject pairs
 * the values with the recovered order. parseSourceLesson splits a lesson into its head and its
 * "Fragen" list. writeObject writes them back with two-space indents and the questions at the
 * place of "Fragen". checkSourceLesson turns a lesson into findings, and sourceTexts and
 * passwordTrap look for the lesson password in what a pupil reads.
 */
#include "coursesource.h"

#include "cp1252.h"
#include "files.h"
#include "helpfile.h"
#include "paths.h"
#include "picture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

namespace wk::course {

namespace {

// The same 4 MB limit that the unreadable-file message names.
constexpr qint64 kMaxLessonBytes = 4 * 1024 * 1024;

// Each object's keys in file order, nested like the document: for an
// object, items[i] is the shape of the value of keys[i]; for an array,
// items[i] is the shape of element i. The text is valid JSON already.
struct Shape {
    QStringList keys;
    QList<Shape> items;
};

// Recursive descent that checks nothing and relies on QJsonDocument having accepted the text
// already. It holds a reference to the bytes, so it must not outlive them.
class ShapeScanner {
public:
    explicit ShapeScanner(const QByteArray& text) : m_text(text) {}

    Shape value()
    {
        blanks();
        Shape shape;
        if (at() == '{') {
            ++m_pos;
            while (m_pos < m_text.size()) {
                blanks();
                if (at() == '}') {
                    ++m_pos;
                    break;
                }
                const QByteArray token = stringToken();
                // A key with escapes is decoded by wrapping it in an array and letting
                // QJsonDocument parse it. A plain key is simply the UTF-8 between its quotes.
                if (token.contains('\\'))
                    shape.keys.append(QJsonDocument::fromJson("[" + token + "]").array().at(0).toString());
                else
                    shape.keys.append(QString::fromUtf8(token.mid(1, token.size() - 2)));
                blanks();
                // The ':' is skipped unread, which is sound only because the text is valid JSON.
                ++m_pos; // ':'
                shape.items.append(value());
                blanks();
                if (at() == ',')
                    ++m_pos;
            }
        } else if (at() == '[') {
            ++m_pos;
            while (m_pos < m_text.size()) {
                blanks();
                if (at() == ']') {
                    ++m_pos;
                    break;
                }
                shape.items.append(value());
                blanks();
                if (at() == ',')
                    ++m_pos;
            }
        } else if (at() == '"') {
            stringToken();
        } else {
            // Numbers, true, false and null run up to the next delimiter or blank and have no
            // shape.
            while (m_pos < m_text.size() && !QByteArray(",]} \t\r\n").contains(at()))
                ++m_pos;
        }
        return shape;
    }

private:
    char at() const { return m_pos < m_text.size() ? m_text.at(m_pos) : '\0'; }
    void blanks()
    {
        while (m_pos < m_text.size() && QByteArray(" \t\r\n").contains(at()))
            ++m_pos;
    }
    QByteArray stringToken()
    {
        const qsizetype start = m_pos++;
        while (m_pos < m_text.size() && at() != '"')
            m_pos += at() == '\\' ? 2 : 1;
        ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

// A key named twice in the file appears once in the order, at its first place.
OrderedObject ordered(const QJsonObject& object, const QStringList& keys)
{
    OrderedObject o;
    o.values = object;
    for (const QString& k : keys) {
        if (!o.order.contains(k))
            o.order.append(k);
    }
    return o;
}

// Declared ahead because writeObject and writeQuestions call each other.
void writeObject(QByteArray& out, const OrderedObject& o, int indent, const SourceLesson* lesson);

void writeValue(QByteArray& out, const QJsonValue& v)
{
    out += scalarJson(v);
}

void writeQuestions(QByteArray& out, const QList<SourceQuestion>& questions, int indent)
{
    const QByteArray pad(indent, ' ');
    out += "[";
    for (qsizetype i = 0; i < questions.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        out += pad + "  ";
        // A question read as a bare file name is written back as that string.
        if (questions[i].nameOnly)
            writeValue(out, questions[i].file());
        else
            writeObject(out, questions[i].fields, indent + 2, nullptr);
    }
    // An empty list stays "[]" on one line.
    out += questions.isEmpty() ? "]" : "\n" + pad + "]";
}

void writeObject(QByteArray& out, const OrderedObject& o, int indent, const SourceLesson* lesson)
{
    const QByteArray pad(indent, ' ');
    // Keys that are in values but not in order follow the ordered ones, in QJsonObject's own
    // order.
    QStringList keys = o.order;
    for (const QString& k : o.values.keys()) {
        if (!keys.contains(k))
            keys.append(k);
    }
    // The head of a lesson always gets "Fragen", so a lesson without questions writes "Fragen":
    // [].
    if (lesson && !keys.contains(QStringLiteral("Fragen")))
        keys.append(QStringLiteral("Fragen"));
    out += "{";
    bool first = true;
    for (const QString& k : keys) {
        // For a lesson, "Fragen" comes from lesson->questions, because parseSourceLesson took it
        // out of the head's values.
        const bool questions = lesson && k == u"Fragen";
        if (!questions && !o.values.contains(k))
            continue;
        out += first ? "\n" : ",\n";
        first = false;
        out += pad + "  " + scalarJson(k) + ": ";
        if (questions)
            writeQuestions(out, lesson->questions, indent + 2);
        else
            writeValue(out, o.values.value(k));
    }
    out += first ? "}" : "\n" + pad + "}";
}

} // namespace

// A new key goes right after the nearest earlier canonical key already in order, or at the front
// if there is none. A key missing from canonical goes at the end. Example: canonical [A,B,C] and
// order [C,A]; setting B gives place 1, finds A at index 1, and yields [C,A,B]. A key already
// present keeps its place and only changes its value.
void OrderedObject::set(const QString& key, const QJsonValue& v, const QStringList& canonical)
{
    if (!values.contains(key) && !order.contains(key)) {
        qsizetype at = 0;
        const qsizetype place = canonical.indexOf(key);
        for (qsizetype k = place - 1; k >= 0 && place >= 0; --k) {
            const qsizetype found = order.indexOf(canonical[k]);
            if (found >= 0) {
                at = found + 1;
                break;
            }
        }
        if (place < 0)
            at = order.size();
        order.insert(at, key);
    }
    values.insert(key, v);
}

void OrderedObject::remove(const QString& key)
{
    values.remove(key);
    order.removeAll(key);
}

bool LessonFindings::any() const
{
    if (!lesson.isEmpty())
        return true;
    for (const auto& q : questions) {
        if (!q.isEmpty())
            return true;
    }
    return false;
}

SourceLesson parseSourceLesson(int index, const QByteArray& bytes)
{
    SourceLesson l;
    l.index = index;
    l.present = true;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (!doc.isObject()) {
        const int line = bytes.left(parseError.offset).count('\n') + 1;
        l.error = QStringLiteral("%1: Zeile %2: kein gültiges JSON-Objekt (%3)")
                      .arg(l.fileName())
                      .arg(line)
                      .arg(jsonErrorText(parseError));
        return l;
    }
    // Scanned only after parsing succeeded, since ShapeScanner needs valid JSON.
    const Shape shape = ShapeScanner(bytes).value();
    QJsonObject object = doc.object();
    // take removes "Fragen" from the head's values, while shape.keys still gives it its place in
    // the head's order.
    const QJsonValue questions = object.take(QStringLiteral("Fragen"));
    l.head = ordered(object, shape.keys);
    // A file without "Fragen" gets it after all other keys.
    if (!l.head.order.contains(QStringLiteral("Fragen")))
        l.head.order.append(QStringLiteral("Fragen"));
    if (!questions.isUndefined() && !questions.isArray()) {
        l.error = QStringLiteral("%1: Feld „Fragen“: eine Liste in [ ] erwartet").arg(l.fileName());
        return l;
    }
    const qsizetype at = shape.keys.indexOf(QStringLiteral("Fragen"));
    // value() gives an empty Shape for an index out of range, and so does
    // questionShapes.items.value(i) below. Keys without a shape then follow QJsonObject's order in
    // writeObject.
    const Shape questionShapes = at >= 0 ? shape.items.value(at) : Shape();
    const QJsonArray list = questions.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        SourceQuestion q;
        // A string entry is a question named only by its file, kept as a lone "Datei" field.
        if (list[i].isString()) {
            q.nameOnly = true;
            q.fields.values.insert(QStringLiteral("Datei"), list[i]);
            q.fields.order = {QStringLiteral("Datei")};
        } else if (list[i].isObject()) {
            q.fields = ordered(list[i].toObject(), questionShapes.items.value(i).keys);
        } else {
            // The first entry that is neither string nor object stops parsing, and the questions
            // read so far stay in l.questions. Entries are counted from 1.
            l.error = QStringLiteral("%1: Feld „Fragen“: Eintrag %2 ist weder Frage noch Dateiname")
                          .arg(l.fileName())
                          .arg(i + 1);
            return l;
        }
        l.questions.append(q);
    }
    // A field of the wrong kind is no damage: the check shows it beside
    // the field, where the teacher mends it.
    return l;
}

QByteArray sourceLessonText(const SourceLesson& lesson)
{
    QByteArray out;
    writeObject(out, lesson.head, 0, &lesson);
    return out + '\n';
}

SourceLesson newSourceLesson(int index)
{
    SourceLesson l;
    l.index = index;
    const QStringList order = lessonOrder();
    // set places each default key by lessonOrder. Schwelle T0 to T4 get 90, 75, 50, 30 and 10.
    l.head.set(QStringLiteral("Modus"), 1, order);
    l.head.set(QStringLiteral("Tipps"), 1, order);
    l.head.set(QStringLiteral("Name"), QStringLiteral("Lektion %1").arg(index), order);
    l.head.set(QStringLiteral("Fragenordner"), QStringLiteral("LEKTION%1\\").arg(index), order);
    const int thresholds[5] = {90, 75, 50, 30, 10};
    for (int k = 0; k < 5; ++k)
        l.head.set(QStringLiteral("Schwelle T%1").arg(k), thresholds[k], order);
    // Appended last, after every key set above.
    l.head.order.append(QStringLiteral("Fragen"));
    return l;
}

CourseSource loadCourseSource(const QString& folder)
{
    CourseSource course;
    course.folder = folder;
    for (int k = 0; k < 6; ++k) {
        const QString path = QDir(folder).filePath(QStringLiteral("LEKTION%1.json").arg(k));
        // A missing file becomes a new lesson with defaults, and present is left as
        // newSourceLesson sets it.
        if (!QFileInfo::exists(path)) {
            course.lessons[k] = newSourceLesson(k);
            continue;
        }
        const auto bytes = readFile(path, kMaxLessonBytes);
        // An unreadable file is marked present with an error, so it is told apart from a missing
        // one.
        if (!bytes) {
            course.lessons[k].index = k;
            course.lessons[k].present = true;
            course.lessons[k].error =
                QStringLiteral("LEKTION%1.json: lässt sich nicht lesen (fehlt das Leserecht, oder ist sie "
                               "größer als 4 MB?)")
                    .arg(k);
            continue;
        }
        course.lessons[k] = parseSourceLesson(k, *bytes);
    }
    return course;
}

QString saveSourceLesson(const QString& folder, const SourceLesson& lesson)
{
    if (!lesson.editable())
        return {}; // a damaged file stays as the teacher left it
    const QString path = QDir(folder).filePath(lesson.fileName());
    const QByteArray text = sourceLessonText(lesson);
    // An unchanged text is not written, so the file is left untouched.
    if (const auto old = readFile(path, kMaxLessonBytes); old && *old == text)
        return {};
    // QSaveFile replaces the file only on commit, so a failed write keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("%1 lässt sich nicht speichern: %2").arg(lesson.fileName(), file.errorString());
    return {};
}

std::optional<Lesson> lessonOf(const SourceLesson& lesson, QString* error)
{
    Lesson l;
    FromJson json(lesson.head.values);
    visitLesson(l, json);
    if (!json.ok()) {
        if (error)
            *error = json.error();
        return std::nullopt;
    }
    // "Fragen" is allowed beside the head fields visitLesson reads. Only the first unknown key is
    // named.
    const QStringList unknown = json.unknownKeys({QStringLiteral("Fragen")});
    if (!unknown.isEmpty()) {
        if (error)
            *error = QStringLiteral("unbekanntes Feld „%1“").arg(unknown.first());
        return std::nullopt;
    }
    for (const SourceQuestion& q : lesson.questions) {
        // The file name decides: a question whose name gives no type code goes to skipped instead
        // of questions.
        if (questionTypeCode(q.file()))
            l.questions.append(q.file());
        else
            l.skipped.append(q.file());
    }
    return l;
}

QString questionFolderPath(const QString& folder, const SourceLesson& lesson)
{
    QString f = lesson.head.value(QStringLiteral("Fragenordner")).toString();
    // A question folder that leads out of the course folder gives an empty path. Callers treat
    // that empty path as "outside".
    if (!staysInFolder(folder, f))
        return {};
    f.replace(u'\\', u'/');
    return QDir::cleanPath(QDir(folder).filePath(f));
}

namespace {

// The upper-cased names of a folder's files, each picture also under the
// name its drawing builds.
QSet<QString> pictureNames(const QString& questionFolder)
{
    QSet<QString> names;
    if (questionFolder.isEmpty())
        return names;
    for (const QString& f : QDir(questionFolder).entryList(QDir::Files)) {
        const QString upper = f.toUpper();
        names.insert(upper);
        // A drawing also counts under its name without ".SVG", so "HAUS.PNG.SVG" provides
        // "HAUS.PNG".
        if (upper.endsWith(QStringLiteral(".SVG")))
            names.insert(upper.chopped(4));
    }
    return names;
}

bool holdsPicture(const QSet<QString>& names, const QString& name)
{
    // An empty or blank name asks for no picture, so it counts as present.
    const QString wanted = name.trimmed().toUpper();
    return wanted.isEmpty() || names.contains(wanted);
}

} // namespace

bool sourcePictureExists(const QString& questionFolder, const QString& name)
{
    return holdsPicture(pictureNames(questionFolder), name);
}

LessonFindings checkSourceLesson(const QString& folder, const SourceLesson& lesson)
{
    LessonFindings result;
    Findings f;
    QString error;
    const auto l = lessonOf(lesson, &error);
    if (l)
        checkLessonHead(*l, f);
    else
        f.error(fieldOfError(error).first, fieldOfError(error).second);
    if (lesson.questions.size() > kMaxQuestions)
        f.error(QStringLiteral("Fragen"), QStringLiteral("mehr als %1 Fragen").arg(kMaxQuestions));
    const QString questionFolder = questionFolderPath(folder, lesson);
    const QSet<QString> names = pictureNames(questionFolder);
    // With no question folder, names is empty too, so each non-blank picture below is also
    // reported as missing.
    if (questionFolder.isEmpty())
        f.error(QStringLiteral("Fragenordner"), folderOutsideText());
    // A name that leads out of the question folder is never in it: say why.
    const auto pictureProblem = [&](const QString& name) -> std::optional<QString> {
        // The escape check comes first, so a name that leads out of the folder gets that reason
        // rather than "missing".
        if (!questionFolder.isEmpty() && !name.trimmed().isEmpty() && !staysInFolder(questionFolder, name))
            return fileOutsideText(name);
        if (!holdsPicture(names, name))
            return QStringLiteral("Bild „%1“ fehlt oder lässt sich nicht laden").arg(name);
        return std::nullopt;
    };
    for (const char* field : {"Rasterbild", "Bild volle Punkte", "Bild keine Punkte", "Textur"}) {
        const QString name = lesson.head.value(QString::fromUtf8(field)).toString();
        if (const auto problem = pictureProblem(name))
            f.error(QString::fromUtf8(field), *problem);
    }
    // If the head does not read, the checks use the default context.
    const LessonContext context = l ? LessonContext{l->head.lessonMode() == LessonMode::Test, l->head.tipsAllowed()}
                                    : LessonContext{};
    // Sum of the lesson's possible points. For example, questions worth 2 and 3 give 5. It becomes
    // nullopt, and stays so, as soon as one question's points are unknown.
    std::optional<double> possible = 0;
    QSet<QString> seen;
    for (const SourceQuestion& q : lesson.questions) {
        if (q.nameOnly) {
            // The empty list keeps result.questions aligned by index with lesson.questions.
            result.questions.append(QList<Finding>());
            possible = std::nullopt; // its points are in a file the editor does not read
            continue;
        }
        const QuestionCheck check = checkQuestionObject(q.fields.values, context, questionFolder + u'/');
        QList<Finding> found = check.findings;
        // Compared upper-cased, so "a.txt" after "A.TXT" counts twice. Only the later occurrence
        // is marked.
        if (seen.contains(q.file().toUpper()))
            found.prepend(Finding{Finding::Level::Error, QStringLiteral("Datei"), QStringLiteral("die Datei kommt zweimal vor")});
        seen.insert(q.file().toUpper());
        for (const auto& [field, name] : check.pictures) {
            if (name.trimmed().isEmpty())
                continue;
            // A picture-store name is reported on its own and never looked up in the folder.
            if (isPictureStoreName(name))
                found.append(Finding{Finding::Level::Error, field,
                              QStringLiteral("„%1“ meint den Bildspeicher, den es nicht gibt").arg(name)});
            else if (const auto problem = pictureProblem(name))
                found.append(Finding{Finding::Level::Error, field, *problem});
        }
        // check.points being nullopt makes the sum unknown from here on.
        possible = possible && check.points ? std::optional<double>(*possible + *check.points) : std::nullopt;
        result.questions.append(found);
    }
    if (l)
        checkLessonPoints(*l, possible, f);
    // Head findings, the question-count error, folder errors and head picture errors end up in
    // result.lesson. Each question's findings are kept separately.
    result.lesson = f.list();
    return result;
}

namespace {

// A text file of the source as the pupil reads it: NAME.utf8 is built into
// NAME, any other file is copied as it is (code page 1252).
std::optional<QString> sourceTextFile(const QString& courseFolder, const QString& windowsName)
{
    // Windows backslashes become slashes before the path is used.
    const QString path = courseFolder + u'/' + QString(windowsName).replace(u'\\', u'/');
    // A NAME.utf8 file wins over NAME. Both reads are bounded by kMaxLessonBytes.
    if (const auto utf8 = readFile(path + QStringLiteral(".utf8"), kMaxLessonBytes))
        return QString::fromUtf8(*utf8);
    if (const auto bytes = readFile(path, kMaxLessonBytes))
        return fromCp1252(*bytes);
    return std::nullopt;
}

} // namespace

QList<CourseText> sourceTexts(const CourseSource& course)
{
    QList<CourseText> texts;
    for (const SourceLesson& l : course.lessons) {
        // A lesson that does not read is left out, texts and lexicon alike.
        const auto lesson = l.editable() ? lessonOf(l) : std::nullopt;
        if (!lesson)
            continue;
        const QString file = QStringLiteral("LEKTION%1.VEK").arg(l.index);
        for (const auto& [field, text] : lessonTexts(*lesson))
            texts.append({file, field, text});
        const QString folder = l.head.value(QStringLiteral("Fragenordner")).toString();
        // The lexicon is read by the pupil as well.
        const QString questionFolder = questionFolderPath(course.folder, l);
        // The lexicon is read only when named and kept within the question folder. Its name is the
        // raw folder string plus the file name.
        if (!lesson->lexiconFile.trimmed().isEmpty() && !questionFolder.isEmpty()
            && staysInFolder(questionFolder, lesson->lexiconFile)) {
            if (const auto lexicon = sourceTextFile(course.folder, folder + lesson->lexiconFile))
                texts.append({folder + lesson->lexiconFile, {}, *lexicon});
        }
        for (const SourceQuestion& q : l.questions) {
            for (auto it = q.fields.values.begin(); it != q.fields.values.end(); ++it) {
                // Every string field of a question except its file name, as written in the source.
                if (it.value().isString() && it.key() != u"Datei")
                    texts.append({folder + q.file(), it.key(), it.value().toString()});
            }
        }
    }
    // So is the help, from every lesson.
    if (const auto help = sourceTextFile(course.folder, QString::fromLatin1(kHelpTextFileName)))
        texts.append({QString::fromLatin1(kHelpTextFileName), {}, *help});
    return texts;
}

std::optional<Finding> passwordTrap(const SourceLesson& lesson, const QList<CourseText>& texts)
{
    const QString password = lesson.head.value(QStringLiteral("Passwort")).toString();
    // A lesson without a password, or with a blank one, or one that cannot be edited, gives no
    // finding.
    if (!lesson.editable() || password.trimmed().isEmpty())
        return std::nullopt;
    // passwordPlaces stops after its default limit of five places.
    const auto places = passwordPlaces(password, texts);
    if (places.isEmpty())
        return std::nullopt;
    return Finding{Finding::Level::Warning, QStringLiteral("Passwort"), passwordTrapText(password, places)};
}

} // namespace wk::course
