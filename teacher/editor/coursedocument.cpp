/*
 * Holds the course source in memory and routes every edit through a QUndoStack. Each edit method
 * changes a copy of one lesson and hands it to replaceLesson, which pushes a LessonCommand. That
 * command's redo and undo call apply, which stores the lesson, rechecks it and emits lessonChanged
 * for the editor. m_checked keeps each lesson's own findings, and m_findings adds the password
 * traps found across lessons, so passwords must run after any check. Saving, snapshots for try-out
 * and picture handling all work on the same six lessons and on the course folder.
 */
#include "coursedocument.h"

#include "fielddescriptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace wk::teacher {

using namespace wk::course;

// One undo step that holds the whole lesson before and after an edit. Undo and redo put the stored
// copy back through CourseDocument::apply.
class LessonCommand : public QUndoCommand {
public:
    LessonCommand(CourseDocument& doc, int index, SourceLesson before, SourceLesson after, const QString& text,
                  QString mergeKey)
        : QUndoCommand(text), m_doc(doc), m_index(index), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(std::move(mergeKey))
    {
    }
    // QUndoStack::push calls redo at once, so pushing the command is what applies the edit to the
    // document.
    void undo() override { m_doc.apply(m_index, m_before); }
    void redo() override { m_doc.apply(m_index, m_after); }
    // A command with an empty merge key returns -1, and QUndoStack never merges those. All keyed
    // commands share id 1, so mergeWith has to compare the key and the lesson index itself.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    // Typing into one field is one step, not one per letter.
    bool mergeWith(const QUndoCommand* other) override
    {
        // QUndoStack offers only commands with the same id here.
        const auto* o = static_cast<const LessonCommand*>(other);
        if (o->m_mergeKey != m_mergeKey || o->m_index != m_index)
            return false;
        // The first command keeps its before-state and takes the newer after-state, so one undo
        // goes back to before the first keystroke. Example: typing "ab" into Name pushes two
        // commands with key L/Name. The second merges into the first, and one undo restores the
        // value from before the "a".
        m_after = o->m_after;
        return true;
    }

private:
    // The document owns the undo stack that holds this command.
    CourseDocument& m_doc;
    int m_index;
    SourceLesson m_before;
    SourceLesson m_after;
    QString m_mergeKey;
};

namespace {

// True when storing the value would only repeat the field's default. The field must be in the
// defaults, and either the value equals the default or the default is null and the value is an
// empty string. A field missing from the defaults is never treated as default, so it is always
// written.
bool isDefault(const QJsonObject& defaults, const QString& field, const QJsonValue& value)
{
    if (!defaults.contains(field))
        return false;
    const QJsonValue d = defaults.value(field);
    if (d == value)
        return true;
    // An empty general value and an empty text or 0 look the same to the teacher.
    return d.isNull() && ((value.isString() && value.toString().isEmpty()));
}

// Gets each head field's default by serialising a default-constructed Lesson through the ToJson
// visitor.
QJsonObject lessonDefaults()
{
    Lesson l;
    ToJson json;
    visitLesson(l, json);
    return json.object();
}

// Matches case-insensitively a bitmap extension with an optional trailing .svg, or a plain .svg.
// Examples: "a.png", "A.PNG.SVG" and "x.svg" match; "a.txt" does not.
bool isPictureFile(const QString& name)
{
    static const QRegularExpression ext(QStringLiteral("\\.(bmp|jpg|jpeg|png|wmf|ico|gif)(\\.svg)?$|\\.svg$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ext.match(name).hasMatch();
}

} // namespace

CourseDocument::CourseDocument(QObject* parent) : QObject(parent) {}

// Loading replaces the whole course and clears the undo history, because old commands hold lesson
// states of the previous course. All six lessons are checked before passwords combines them, and
// opened tells the views to reset.
bool CourseDocument::open(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    m_course = loadCourseSource(QDir(folder).absolutePath());
    m_undo.clear();
    for (int k = 0; k < 6; ++k)
        check(k);
    passwords();
    emit opened();
    return true;
}

// Refuses a folder that already holds any of LEKTION0.json to LEKTION5.json, so an existing course
// is never taken as new. Otherwise the folder is opened like any course.
bool CourseDocument::create(const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(folder);
        return false;
    }
    for (int k = 0; k < 6; ++k) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("LEKTION%1.json").arg(k)))) {
            if (error)
                *error = QStringLiteral("Im Ordner „%1“ liegt schon ein Kurs; bitte mit „Kurs öffnen“ öffnen.").arg(folder);
            return false;
        }
    }
    // mkpath succeeded, so the folder exists and open's isDir test passes.
    open(folder);
    // A new course is unsaved until the teacher saves it.
    m_undo.resetClean();
    return true;
}

// Only LessonCommand calls this, from undo and redo. The lesson is stored without a new undo step,
// then checked and announced.
void CourseDocument::apply(int index, const SourceLesson& lesson)
{
    m_course.lessons[index] = lesson;
    recheck(index);
    emit lessonChanged(index);
}

// Only the changed lesson is checked again. The password traps are recomputed for all six, because
// a text in this lesson can give away another lesson's password.
void CourseDocument::recheck(int index)
{
    check(index);
    passwords();
}

// A lesson that failed to load gets a single error finding with its load message in place of a
// real check.
void CourseDocument::check(int index)
{
    const SourceLesson& l = m_course.lessons[index];
    if (!l.editable())
        m_checked[index] = {QList<Finding>{Finding{Finding::Level::Error, {}, l.error}}, {}};
    else
        m_checked[index] = checkSourceLesson(m_course.folder, l);
}

void CourseDocument::passwords()
{
    // A password can be given away by a text of any lesson.
    bool anyPassword = false;
    // Texts are gathered only when some lesson has a non-blank Passwort, which skips sourceTexts
    // for courses without passwords.
    for (const SourceLesson& l : m_course.lessons)
        anyPassword = anyPassword || !l.head.value(QStringLiteral("Passwort")).toString().trimmed().isEmpty();
    const QList<CourseText> texts = anyPassword ? sourceTexts(m_course) : QList<CourseText>();
    for (int k = 0; k < 6; ++k) {
        // Each entry is rebuilt from m_checked, so traps never pile up over repeated calls.
        m_findings[k] = m_checked[k];
        if (const auto trap = passwordTrap(m_course.lessons[k], texts))
            m_findings[k].lesson.append(*trap);
    }
}

// An edit that leaves the lesson unchanged pushes nothing, so no empty undo step appears and a
// saved document stays clean.
void CourseDocument::replaceLesson(int index, const SourceLesson& lesson, const QString& what, const QString& mergeKey)
{
    if (lesson == m_course.lessons[index])
        return;
    m_undo.push(new LessonCommand(*this, index, m_course.lessons[index], lesson, what, mergeKey));
}

// Works on a copy, and a damaged lesson ignores the edit. The merge key L/field joins consecutive
// edits of the same head field into one undo step.
void CourseDocument::setLessonField(int lesson, const QString& field, const QJsonValue& value)
{
    SourceLesson l = m_course.lessons.at(lesson);
    if (!l.editable())
        return;
    // Built once per process and shared by all documents.
    static const QJsonObject defaults = lessonDefaults();
    if (isDefault(defaults, field, value))
        l.head.remove(field);
    else
        l.head.set(field, value, lessonOrder());
    replaceLesson(lesson, l, QStringLiteral("„%1“ ändern").arg(field), QStringLiteral("L/%1").arg(field));
}

void CourseDocument::setQuestionField(int lesson, int question, const QString& field, const QJsonValue& value)
{
    setQuestionFields(lesson, question, {{field, value}});
}

// Returns without a step for a damaged lesson, a question index out of range, a name-only
// question, an empty field list or a file with no known type. All changes, including the extra
// ones added below, go into one command named after the first field.
void CourseDocument::setQuestionFields(int lesson, int question, const QList<std::pair<QString, QJsonValue>>& fields)
{
    SourceLesson l = m_course.lessons.at(lesson);
    if (!l.editable() || question < 0 || question >= l.questions.size() || l.questions[question].nameOnly
        || fields.isEmpty())
        return;
    SourceQuestion& q = l.questions[question];
    const TypeOps* type = typeOf(q.file());
    if (!type)
        return;
    const QString first = fields.first().first;
    QList<std::pair<QString, QJsonValue>> all = fields;
    // The special rows: Mono Choice has one right answer, so ticking one
    // key clears the others; a gap marker typed into the text raises the
    // number of gaps to it.
    if (type->code == 1 && first.startsWith(QStringLiteral("Schlüssel ")) && fields.first().second.toDouble() == 1) {
        for (int k = 1; k <= 5; ++k) {
            const QString key = QStringLiteral("Schlüssel %1").arg(k);
            if (key != first && q.fields.value(key).toDouble() != 0)
                all.append({key, 0});
        }
    }
    // Only markers [1] to [9] are seen, and the count is only ever raised. Example: a text with
    // [2] and [5] gives highest 5, so an Anzahl Lücken of 3 becomes 5, while a count of 7 stays 7.
    if (type->code == 6 && first == u"Lückentext") {
        int highest = 0;
        for (int g = 1; g <= 9; ++g) {
            if (fields.first().second.toString().contains(QStringLiteral("[%1]").arg(g)))
                highest = g;
        }
        if (highest > q.fields.value(QStringLiteral("Anzahl Lücken")).toDouble())
            all.append({QStringLiteral("Anzahl Lücken"), highest});
    }
    // Datei always comes first in the field order, followed by the type's own order.
    for (const auto& [field, value] : all) {
        if (isDefault(type->defaults, field, value))
            q.fields.remove(field);
        else
            q.fields.set(field, value, QStringList{QStringLiteral("Datei")} + type->order);
    }
    // The merge key holds the question index and the first field, so typing in another question or
    // field starts a new undo step.
    replaceLesson(lesson, l, QStringLiteral("„%1“ ändern").arg(first), QStringLiteral("Q/%1/%2").arg(question).arg(first));
}

// Collects every question file name of all six lessons in upper case, then counts n up from 1
// until the name is free. Example: lesson 2, type 6, with L2F01.006 taken, gives L2F02.006. Type 0
// uses I, as in L2I01.000.
QString CourseDocument::newQuestionFile(int lesson, int typeCode) const
{
    QSet<QString> used;
    for (const auto& l : m_course.lessons) {
        for (const auto& q : l.questions)
            used.insert(q.file().toUpper());
    }
    const QString prefix = typeCode == 0 ? QStringLiteral("I") : QStringLiteral("F");
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("L%1%2%3.00%4").arg(lesson).arg(prefix).arg(n, 2, 10, QChar(u'0')).arg(typeCode);
        if (!used.contains(name))
            return name;
    }
}

// Returns -1 for a damaged or full lesson or an unknown type code. The returned index is the
// appended question's position in the copy, which matches the document once the push applies it.
int CourseDocument::addQuestion(int lesson, int typeCode)
{
    SourceLesson l = m_course.lessons.at(lesson);
    if (!l.editable() || l.questions.size() >= kMaxQuestions || !types().count(typeCode))
        return -1;
    SourceQuestion q;
    const QStringList order = QStringList{QStringLiteral("Datei")} + types().at(typeCode).order;
    q.fields.set(QStringLiteral("Datei"), newQuestionFile(lesson, typeCode), order);
    // A new question starts so that it can be answered at all.
    if (typeCode != 0)
        q.fields.set(QStringLiteral("Punkte"), 1, order);
    else
        q.fields.set(QStringLiteral("Seitenzahl"), 1, order);
    if (typeCode == 6) {
        q.fields.set(QStringLiteral("Anzahl Lücken"), 1, order);
        q.fields.set(QStringLiteral("Schriftgröße"), 13, order);
    }
    if (typeCode == 9)
        q.fields.set(QStringLiteral("Anzahl Bilder"), 3, order);
    if (typeCode == 4)
        q.fields.set(QStringLiteral("Vergleichsart"), 2, order);
    l.questions.append(q);
    replaceLesson(lesson, l, QStringLiteral("Neue Frage"));
    return int(l.questions.size()) - 1;
}

// The copy goes right after the original and gets a fresh file name from its own type code. A
// name-only question or a file without a type code is refused with -1.
int CourseDocument::duplicateQuestion(int lesson, int question)
{
    SourceLesson l = m_course.lessons.at(lesson);
    if (!l.editable() || question < 0 || question >= l.questions.size() || l.questions.size() >= kMaxQuestions)
        return -1;
    SourceQuestion copy = l.questions[question];
    const auto code = questionTypeCode(copy.file());
    if (!code || copy.nameOnly)
        return -1;
    // newQuestionFile sees only the lessons as stored, so the new name is checked against the
    // original but not against the unpushed copy.
    copy.fields.values.insert(QStringLiteral("Datei"), newQuestionFile(lesson, *code));
    l.questions.insert(question + 1, copy);
    replaceLesson(lesson, l, QStringLiteral("Frage duplizieren"));
    return question + 1;
}

void CourseDocument::removeQuestion(int lesson, int question)
{
    SourceLesson l = m_course.lessons.at(lesson);
    if (!l.editable() || question < 0 || question >= l.questions.size())
        return;
    l.questions.removeAt(question);
    replaceLesson(lesson, l, QStringLiteral("Frage löschen"));
}

// QList::move takes the element out at from and puts it at to. Example: moving 0 to 2 in [A,B,C]
// gives [B,C,A].
void CourseDocument::moveQuestion(int lesson, int from, int to)
{
    SourceLesson l = m_course.lessons.at(lesson);
    if (!l.editable() || from < 0 || to < 0 || from >= l.questions.size() || to >= l.questions.size() || from == to)
        return;
    l.questions.move(from, to);
    replaceLesson(lesson, l, QStringLiteral("Frage verschieben"));
}

QString CourseDocument::folderOutsideMessage(const SourceLesson& lesson)
{
    return QStringLiteral("Lektion %1: Das Feld „Fragenordner“ („%2“) führt aus dem Kursordner hinaus. Bitte einen "
                          "Ordner im Kurs angeben.")
        .arg(lesson.index)
        .arg(lesson.head.value(QStringLiteral("Fragenordner")).toString());
}

// First checks that every lesson to be written has its question folder inside the course.
// questionFolderPath returns an empty path for an outside folder, and any such lesson stops the
// save before anything is written. Then each touched lesson gets its folder and file. Only when
// every write succeeds are the lessons marked present and the stack marked clean, so a partial
// failure keeps isModified true.
QStringList CourseDocument::save()
{
    QStringList errors;
    // A lesson is written when it is editable and is not a fresh, untouched lesson without a file.
    const auto written = [](const SourceLesson& l) {
        return l.editable() && !(!l.present && l.questions.isEmpty() && l == newSourceLesson(l.index));
    };
    // Saving creates the question folders: one outside the course would
    // be made (or written into) on the teacher's disk, so nothing is saved.
    for (const SourceLesson& l : m_course.lessons) {
        if (written(l) && questionFolderPath(m_course.folder, l).isEmpty())
            errors.append(folderOutsideMessage(l));
    }
    if (!errors.isEmpty())
        return errors << QStringLiteral("Der Kurs wurde nicht gespeichert.");
    for (const SourceLesson& l : m_course.lessons) {
        if (!l.present && l.questions.isEmpty() && l == newSourceLesson(l.index))
            continue; // a lesson nobody touched stays unwritten
        const QString dir = questionFolderPath(m_course.folder, l);
        if (l.editable() && !QDir().mkpath(dir))
            errors.append(QStringLiteral("Der Fragenordner „%1“ lässt sich nicht anlegen.").arg(dir));
        if (const QString e = saveSourceLesson(m_course.folder, l); !e.isEmpty())
            errors.append(e);
    }
    if (errors.isEmpty()) {
        // Once saved, a lesson stays present and is written again later, even if it is emptied
        // back to the new state.
        for (SourceLesson& l : m_course.lessons)
            l.present = l.present || l.editable();
        m_undo.setClean();
    }
    return errors;
}

// Copies every file of the course folder, subfolders included, except the top-level lesson files.
// Then each lesson is written from memory, so unsaved edits take part. Returns the first error; an
// empty string means success.
QString CourseDocument::writeSnapshot(const QString& targetFolder) const
{
    const QDir source(m_course.folder);
    QDirIterator it(m_course.folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        // Only the top-level LEKTION0 to LEKTION5 files are skipped. A file of that name in a
        // subfolder has a longer relative path and is copied.
        if (QRegularExpression(QStringLiteral("^LEKTION[0-5]\\.json$")).match(relative).hasMatch())
            continue;
        const QString target = QDir(targetFolder).filePath(relative);
        // QFile::copy does not create folders, so the target's folder is made first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(path, target))
            return QStringLiteral("„%1“ lässt sich nicht kopieren.").arg(relative);
    }
    for (const SourceLesson& l : m_course.lessons) {
        if (!l.editable()) {
            // The damaged file goes as it is, so the build names its problem.
            QFile::copy(source.filePath(l.fileName()), QDir(targetFolder).filePath(l.fileName()));
            continue;
        }
        // A lesson without a file and without questions stays out of the snapshot.
        if (!l.present && l.questions.isEmpty())
            continue;
        // An empty path means the question folder would lead outside the target, so nothing is
        // created for it.
        if (const QString folder = questionFolderPath(targetFolder, l); !folder.isEmpty())
            QDir().mkpath(folder);
        if (const QString e = saveSourceLesson(targetFolder, l); !e.isEmpty())
            return e;
    }
    return {};
}

// Example: "Bär-Foto.jpeg" gives base BÄR-FOTO, then BAR_FOTO, and the name BAR_FOTO.JPG.
// "plan.svg" becomes PLAN.PNG.svg. The base is cut to 24 characters, and an empty base becomes
// BILD.
QString safePictureName(const QString& original)
{
    const QFileInfo info(original);
    QString suffix = info.suffix().toUpper();
    if (suffix == u"JPEG")
        suffix = QStringLiteral("JPG");
    QString base;
    for (const QChar c : info.completeBaseName().toUpper()) {
        const QChar plain = c == u'Ä' ? u'A' : c == u'Ö' ? u'O' : c == u'Ü' ? u'U' : c == u'ß' ? u'S' : c;
        base += (plain >= u'A' && plain <= u'Z') || (plain >= u'0' && plain <= u'9') ? plain : u'_';
    }
    base = base.left(24);
    if (base.isEmpty())
        base = QStringLiteral("BILD");
    if (suffix == u"SVG")
        return base + QStringLiteral(".PNG.svg");
    return base + u'.' + suffix;
}

// Checks the extension, checks that the lesson's question folder lies inside the course and
// creates that folder. It then picks a free name and copies the file. For an SVG, the name a field
// stores drops the trailing .svg (NAME.PNG), while the file on disk keeps it.
QString CourseDocument::addPicture(int lesson, const QString& file, QString* error)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    static const QStringList allowed = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("bmp"), QStringLiteral("svg"), QStringLiteral("wmf")};
    if (!allowed.contains(suffix)) {
        if (error)
            *error = QStringLiteral("„%1“ ist kein Bild der Art PNG, JPEG, BMP, SVG oder WMF.").arg(QFileInfo(file).fileName());
        return {};
    }
    const QString folder = questionFolderPath(m_course.folder, m_course.lessons.at(lesson));
    if (folder.isEmpty()) {
        if (error)
            *error = folderOutsideMessage(m_course.lessons.at(lesson));
        return {};
    }
    QDir().mkpath(folder);
    QString name = safePictureName(file);
    const QString stored = name.endsWith(QStringLiteral(".svg")) ? name.chopped(4) : name;
    QString shown = stored;
    // While the candidate name already exists, n counts up from 2 behind the base cut to 20
    // characters. Example: BILD.PNG taken gives BILD2.PNG, then BILD3.PNG.
    for (int n = 2; !sourcePictureExists(folder, shown) ? false : true; ++n) {
        const QFileInfo s(stored);
        shown = s.completeBaseName().left(20) + QString::number(n) + u'.' + s.suffix();
    }
    name = name.endsWith(QStringLiteral(".svg")) ? shown + QStringLiteral(".svg") : shown;
    if (!QFile::copy(file, QDir(folder).filePath(name))) {
        if (error)
            *error = QStringLiteral("„%1“ lässt sich nicht in den Kurs kopieren.").arg(QFileInfo(file).fileName());
        return {};
    }
    return shown;
}

// Returns an empty list as soon as any lesson is damaged. Otherwise every head and question value,
// trimmed and upper-cased, counts as a possible picture name. Each picture file in the course's
// question folders that none of them names is returned as a full path, sorted. Example:
// PLAN.PNG.svg counts as used when a field says "plan.png".
QStringList CourseDocument::unusedPictures() const
{
    // Every text of the course that may name a picture, upper-cased.
    QSet<QString> named;
    // A set, so a folder shared by several lessons is scanned once.
    QSet<QString> folders;
    for (const SourceLesson& l : m_course.lessons) {
        if (!l.editable())
            return {}; // a damaged lesson may name any of them
        if (!l.present && l.questions.isEmpty())
            continue;
        // Only the course's own folders: a folder outside is never offered.
        if (const QString folder = questionFolderPath(m_course.folder, l); !folder.isEmpty())
            folders.insert(folder);
        for (auto it = l.head.values.begin(); it != l.head.values.end(); ++it)
            named.insert(it.value().toString().trimmed().toUpper());
        for (const SourceQuestion& q : l.questions) {
            for (auto it = q.fields.values.begin(); it != q.fields.values.end(); ++it)
                named.insert(it.value().toString().trimmed().toUpper());
        }
    }
    QStringList unused;
    for (const QString& folder : folders) {
        for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            if (!isPictureFile(f))
                continue;
            QString name = f.toUpper();
            // Only a double extension loses its .SVG. X.PNG.SVG is compared as X.PNG, while a
            // plain X.SVG keeps its name.
            if (name.endsWith(QStringLiteral(".SVG")) && name.count(u'.') > 1)
                name.chop(4);
            if (!named.contains(name))
                unused.append(QDir(folder).filePath(f));
        }
    }
    unused.sort();
    return unused;
}

} // namespace wk::teacher
