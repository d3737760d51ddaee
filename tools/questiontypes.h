#pragma once

// The question types and the lesson as the course tool and the course editor
// see them: each type's readable (JSON) form, its field order, and every
// check `winkora-kurs check` applies to one question or one lesson head,
// each finding naming the field it concerns.

#include "coursechecks.h"
#include "coursereport.h"
#include "jsonfields.h"
#include "lessonfile.h"

#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace wk::course {


// One problem of one file; field is empty when it concerns the whole file.
struct Finding {
    enum class Level { Error, Warning, Hint };
    Level level = Level::Error;
    QString field;
    QString text;
};

// Collects the problems of one file; with a report, each also lands there
// at once as a line "file: field: problem", in the order they are found.
class Findings {
public:
    Findings() = default;
    Findings(Report& report, QString file) : m_report(&report), m_file(std::move(file)) {}
    void error(const QString& field, const QString& text) { add(Finding::Level::Error, field, text); }
    void hint(const QString& field, const QString& text) { add(Finding::Level::Hint, field, text); }
    void warning(const QString& field, const QString& text) { add(Finding::Level::Warning, field, text); }
    void nonNegative(const QString& field, double n);
    void points(double n);
    void attempts(double n);
    void deductions(std::initializer_list<std::pair<const char*, double>> list);
    const QString& file() const { return m_file; }
    const QList<Finding>& list() const { return m_list; }

    // What the lesson tells about the question, and what the check found.
    bool testLesson = false;
    bool tips = true;
    // The question folder (a Windows-style path) where the drawings of the
    // question's pictures lie; empty when they are not at hand.
    QString folder;
    double fullPoints = 0;

private:
    void add(Finding::Level level, const QString& field, const QString& text);

    Report* m_report = nullptr;
    QString m_file;
    QList<Finding> m_list;
};

using Pictures = QList<std::pair<QString, QString>>; // field name, file name

struct TypeOps {
    int code = 0;
    QString name;      // "Mono Choice"
    QStringList order; // field names in file order
    std::function<std::optional<QJsonObject>(const QByteArray&, QString&)> toJson;
    std::function<std::optional<QByteArray>(const QJsonObject&, QString&)> fromJson;
    // Reads the bytes and checks them; false when they cannot be read.
    std::function<bool(const QByteArray&, Findings&, Pictures&)> check;
    // The readable form of a question of this type with every field at
    // its default.
    QJsonObject defaults;
};

const std::map<int, TypeOps>& types();
// The type a question file name ends in; nullptr for none.
const TypeOps* typeOf(const QString& fileName);

// Checks one question in its readable form ("Datei" names the file) as
// `check` does once it is built. A field the file cannot store is a
// finding at that field.
// "Feld „Name“: reason" split into the field and the reason, so that the
// problem can sit beside its field; other texts have no field.
std::pair<QString, QString> fieldOfError(const QString& error);

struct QuestionCheck {
    QList<Finding> findings;
    Pictures pictures;             // the picture names it uses, with their fields
    std::optional<double> points;  // its full points; none when it cannot be built
};
// pictureFolder (ending in a separator) is where the drawings of its
// pictures lie; empty leaves the words drawn in them unread.
QuestionCheck checkQuestionObject(const QJsonObject& question, const LessonContext& lesson,
                                  const QString& pictureFolder = {});

// The checks of a lesson's own fields (its head, its question count and,
// when every question could be read, its total possible points).
void checkLessonHead(const Lesson& l, Findings& f);
// Every text of a lesson a pupil may read, with its field; the password
// itself is not one.
QList<std::pair<QString, QString>> lessonTexts(const Lesson& l);
void checkLessonPoints(const Lesson& l, std::optional<double> possible, Findings& f);

// The lesson file's fields in readable form.
template <class L, class V>
void visitLesson(L& l, V& v)
{
    v.value("Modus", l.head.mode);
    v.value("Tipps", l.head.tipsSwitch);
    v.text("Name", l.head.name);
    v.text("Überschrift", l.head.heading);
    v.text("Beschreibung", l.head.description);
    v.text("Bemerkung", l.head.remark);
    v.text("Passwort", l.password);
    v.text("Fragenordner", l.questionFolder);
    v.text("Lexikon", l.lexiconFile);
    v.real("Lexikonabzug", l.lessonLexiconDeduction);
    v.value("Lexikonabzug-Schalter", l.lexiconDeductionSwitch);
    v.value("frei 3.3", l.reserved33);
    v.integer("frei 3.4", l.reserved34);
    v.integer("frei 3.5", l.reserved35);
    v.text("Rasterbild", l.gridPicture);
    v.text("Bild volle Punkte", l.fullPointsPicture);
    v.text("Bild keine Punkte", l.noPointsPicture);
    v.value("frei 4.4", l.reserved44);
    v.text("frei 4.5", l.reserved45);
    for (int k = 0; k < 5; ++k)
        v.value("Schwelle T" + QByteArray::number(k), l.thresholds[k]);
    for (int k = 0; k < 6; ++k)
        v.text("Urteil X" + QByteArray::number(k), l.judgementTexts[k]);
    v.value("frei 7.1", l.reserved71);
    v.value("Antwortreihenfolge", l.answerOrderSwitch);
    for (int k = 0; k < 3; ++k)
        v.integer("frei 7." + QByteArray::number(k + 3), l.reserved73to75[k]);
    v.text("Textur", l.texturePicture);
    v.text("Fremdprogramm", l.outsideCommand);
    v.text("Fremdprogramm-Text", l.outsideDescription);
    v.text("frei 8.4", l.reserved84);
    v.text("frei 8.5", l.reserved85);
}

// The words of every course check for a path that leads out of its folder
// (see staysInFolder()): a question folder out of the course, a picture or
// file out of the question folder.
QString folderOutsideText();
QString fileOutsideText(const QString& name);

// Why a JSON text could not be read, in German for the teacher.
QString jsonErrorText(const QJsonParseError& error);

// The lesson's field names in file order, "Fragen" last.
QStringList lessonOrder();

// JSON text with each object's keys in field order, two blanks indent.
QByteArray toJsonText(const QJsonValue& v);
// One scalar (or key) as JSON text.
QByteArray scalarJson(const QJsonValue& v);

// Label widths of the windows, in twips, and a text's width in twips.
inline constexpr int kMonoAnswerWidth = 8655;
inline constexpr int kMultiAnswerWidth = 8775;
inline constexpr int kMatchingStatementWidth = 6255;
inline constexpr int kMatchingShortCodeStatementWidth = 8000;
inline constexpr int kLongMatchStatementWidth = 9132;
double labelTwips(const QString& text, const QFont& font);

} // namespace wk::course
