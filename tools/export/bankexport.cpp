/*
 * Turns a lesson, a JSON object whose "Fragen" array holds one object per question file, into a
 * question bank in Moodle XML or GIFT, with messages for everything that cannot go across.
 * Exporter::run walks the questions and picks a builder by the last character of each file name.
 * The builder fills a BankQuestion and records through Fields which source fields the bank keeps
 * unchanged; any other field is reported. Only after every question is built does the whole list
 * go to one of the two writers. The free functions model how Moodle and Winkora score a multiple
 * choice, derive Moodle's answer grades from that, and compare a re-imported lesson with the
 * original on the carried fields.
 */
#include "bankexport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamWriter>

#include <cmath>

namespace wk::bankexport {

namespace {

// For example fieldName("Antwort", 3) gives "Antwort 3"; the builders address numbered fields this
// way.
QString fieldName(const char* name, int k) { return QString::fromUtf8(name) + u' ' + QString::number(k); }

// A number as the course files write it: point as decimal mark, no exponent.
QString numberText(double v)
{
    // Six fixed decimals, then trailing zeros and a bare point are chopped: 2.5 gives "2.500000"
    // and then "2.5", and 3 gives "3.000000" and then "3". The dot test stops the loop once the
    // point is gone, so "100" keeps its zeros. A value that rounds to "-0.000000" ends as "-0" and
    // is written as "0".
    QString s = QString::number(v, 'f', 6);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

// A number as the course files or a pupil write it (point or comma).
std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    // A comma becomes a point and blanks are trimmed, so " 1,5 " reads as 1.5. An empty or
    // unreadable text and an infinite or NaN result all give nullopt.
    const double v = QString(text).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The grades Moodle offers an answer, as percent, smallest first: thirds,
// sixths, sevenths and ninths exactly, as the platform means them (written
// with five decimals).
const double kMoodleGrades[] = {0,        5,  10, 100.0 / 9, 12.5, 100.0 / 7, 50.0 / 3, 20, 25,         30,  100.0 / 3,
                                40,       50, 60, 200.0 / 3, 70,   75,        80,       250.0 / 3, 90, 100};

// Rounding of the written grades ("33.33333") is no difference.
constexpr double kGradeTolerance = 1e-6;

// Rounds up to the next cent. The 1e-9 keeps a value already on a cent from being pushed up by a
// floating error in v * 100: 0.5 stays 0.5, while 1/3 becomes 0.34.
double ceilCents(double v) { return std::ceil(v * 100 - 1e-9) / 100; }
// Nearest cent, used for the deduction the import would read back and for numbers shown in
// messages.
double roundCents(double v) { return std::round(v * 100) / 100; }

// A number in a message, as a German reader writes it.
QString shownNumber(double v) { return QString::number(roundCents(v), 'g', 10).replace(u'.', u','); }

// One answer of a choice, short answer or numerical question. fraction is the grade in percent:
// 100 for a right answer, 0 for a wrong one, and a share or a negative value for multiple answers.
// tolerance is written only when number is set.
struct Answer {
    QString text;
    double fraction = 0;
    QString feedback;
    double tolerance = 0;
    bool number = false;
};

// One question as a bank holds it.
struct BankQuestion {
    QString type; // the platform's type name
    QString name;
    QString text; // gaps as "[[n]]" (choice n)
    QString picture;
    QImage image;
    // Set only for Moodle XML; the writer uses 1 for any value that is not positive, so -1 means
    // "no grade given".
    double grade = -1;
    // Only the Moodle XML writer reads this; GIFT tells single from multiple answers by the
    // weights.
    bool single = true;
    // Case sensitivity of a short answer, written only to Moodle XML.
    bool useCase = false;
    QList<Answer> answers;
    // Statement and answer of each matching pair, in source order.
    QList<std::pair<QString, QString>> pairs;
    QStringList choices;
    // Example: choices "rot", "blau", "grün" and a first gap whose right word is "grün" give
    // gapChoices [3].
    QList<int> gapChoices; // per gap, 1-based into choices
    // Overall feedback for a right and a wrong response; the builders fill both only for Moodle
    // XML.
    QString correct;
    QString incorrect;
    // Filled only for Moodle XML; the hints() helper returns early for GIFT.
    QStringList hints;
};

// The fields of one question, and which of them the bank takes.
class Fields {
public:
    // Keeps a reference, so the JSON object must outlive the Fields; run() keeps its copy alive
    // for the whole question.
    explicit Fields(const QJsonObject& o) : m_o(o) {}

    QString text(const QString& name) const
    {
        // A missing or non-string field reads as an empty string; Windows line ends become "\n".
        return m_o.value(name).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QString text(const char* name) const { return text(QString::fromUtf8(name)); }
    double number(const QString& name, double fallback = 0) const
    {
        // A JSON number is taken as it stands, a bool as 1 or 0, and a string is parsed with point
        // or comma. Anything else, or an unreadable string, gives the fallback, so a missing
        // "Schlüssel" counts as 0.
        const QJsonValue v = m_o.value(name);
        if (v.isDouble())
            return v.toDouble();
        if (v.isBool())
            return v.toBool() ? 1 : 0;
        return v.isString() ? parseNumber(v.toString()).value_or(fallback) : fallback;
    }
    double number(const char* name, double fallback = 0) const { return number(QString::fromUtf8(name), fallback); }
    bool has(const QString& name) const { return m_o.contains(name); }

    // Taken into the bank; `when` false leaves it out.
    void carry(const QString& name, bool when = true)
    {
        // Only fields the object really has are recorded, each once, in the order first carried.
        // Passing when false leaves the field uncarried, so left() still lists it and the user is
        // told it does not go across unchanged.
        if (when && has(name) && !m_carried.contains(name))
            m_carried.append(name);
    }
    void carry(const char* name, bool when = true) { carry(QString::fromUtf8(name), when); }

    // Not shown anywhere, so nothing is lost with it.
    void ignore(const QString& name) { m_ignored.append(name); }

    // The list stored with each exported question in the result.
    const QStringList& carried() const { return m_carried; }
    // What the question holds and the bank does not; the reserved fields
    // ("frei …") hold nothing a teacher wrote.
    QStringList left() const
    {
        // Every key other than "Datei" and the "frei " fields that was neither carried nor
        // ignored. run() turns a non-empty list into an "ohne Platz" message.
        QStringList out;
        for (auto it = m_o.begin(); it != m_o.end(); ++it)
            if (it.key() != u"Datei" && !it.key().startsWith(QStringLiteral("frei ")) && !m_carried.contains(it.key())
                && !m_ignored.contains(it.key()))
                out.append(it.key());
        return out;
    }

private:
    const QJsonObject& m_o;
    QStringList m_carried;
    QStringList m_ignored;
};

// Used for one lesson: m_result gathers messages, skip counts and carried fields across run(), and
// m_label names the question currently being built for note().
class Exporter {
public:
    Exporter(BankFormat format, const PictureSource& pictures) : m_format(format), m_pictures(pictures) {}

    // Each entry that is not an object, and each question a builder drops, is counted in skipped.
    // Only the kept questions reach the writer.
    ExportResult run(const QJsonObject& lesson)
    {
        QList<BankQuestion> bank;
        for (const QJsonValue& entry : lesson.value(QStringLiteral("Fragen")).toArray()) {
            if (!entry.isObject()) {
                m_result.messages.append(QStringLiteral("%1: die Fragedatei lässt sich nicht lesen, die Frage entfällt")
                                             .arg(entry.toString()));
                ++m_result.skipped;
                continue;
            }
            const QJsonObject o = entry.toObject();
            const QString file = o.value(QStringLiteral("Datei")).toString();
            m_label = file;
            // The label is the file name plus at most 40 characters of the heading, so messages
            // stay short but recognisable.
            if (const QString heading = o.value(QStringLiteral("Überschrift")).toString(); !heading.isEmpty())
                m_label += QStringLiteral(" („%1“)").arg(heading.left(40));
            Fields f(o);
            // nullopt means the question was dropped; the builder has already noted why.
            std::optional<BankQuestion> q = question(file, f);
            if (!q) {
                ++m_result.skipped;
                continue;
            }
            // Asked only after the builder has carried and ignored its fields; the picture step
            // runs inside question(), before this.
            const QStringList left = f.left();
            if (!left.isEmpty())
                note(QStringLiteral("ohne Platz in %1: %2").arg(formatName(m_format), left.join(QStringLiteral(", "))));
            bank.append(*q);
            // Records each kept question's file with its carried fields, in the order they were
            // carried.
            m_result.questions.append({file, f.carried()});
        }
        const QString name = lesson.value(QStringLiteral("Name")).toString();
        // The lesson name becomes the bank's category in both writers.
        m_result.bytes = m_format == BankFormat::MoodleXml ? moodleXml(name, bank) : gift(name, bank);
        return m_result;
    }

private:
    // Newlines are flattened so every message stays on one line, prefixed with the question's
    // label.
    void note(const QString& text)
    {
        QString line = m_label + QStringLiteral(": ") + text;
        line.replace(u'\n', u' ');
        m_result.messages.append(line);
    }

    // The code is the last character of the file name. "0" is an information page and returns
    // before the name, text and grade are read.
    std::optional<BankQuestion> question(const QString& file, Fields& f)
    {
        const QString code = file.right(1);
        BankQuestion q;
        if (code == u"0")
            return page(f);
        q.name = f.text("Überschrift").simplified();
        // The heading is carried only when simplifying it changed nothing; "Frage  1" with two
        // blanks goes out as "Frage 1" and is listed as not kept.
        f.carry("Überschrift", q.name == f.text("Überschrift"));
        // With no heading, the file name stands in as the question's name.
        if (q.name.isEmpty())
            q.name = file;
        q.text = f.text("Fragetext");
        f.carry("Fragetext");
        // GIFT has no grade, so there "Punkte" stays uncarried and is listed.
        if (m_format == BankFormat::MoodleXml) {
            q.grade = f.number("Punkte", 1);
            f.carry("Punkte");
        }
        bool ok = true;
        if (code == u"1" || code == u"2") {
            // The platform refuses a choice without a right answer, and
            // Winkora's check does too.
            bool anyRight = false;
            // An answer counts as right only when it has text and its key is exactly 1, the same
            // test mono() and multi() use to build the answers.
            for (int k = 1; k <= 5; ++k)
                anyRight = anyRight || (!f.text(fieldName("Antwort", k)).isEmpty() && f.number(fieldName("Schlüssel", k)) == 1);
            if (!anyRight) {
                note(QStringLiteral("keine Antwort ist als richtig markiert (die Lektion besteht „check“ nicht), die Frage entfällt"));
                return std::nullopt;
            }
        }
        // Only the codes 1, 2, 3, 4, 6 and 7 have a builder; every other code, 5 among them, is
        // dropped with a message.
        if (code == u"1")
            mono(f, q);
        else if (code == u"2")
            multi(f, q);
        else if (code == u"4")
            ok = open(f, q);
        else if (code == u"3" || code == u"7")
            ok = matching(f, q, code == u"7");
        else if (code == u"6")
            ok = gapText(f, q);
        else
            ok = unplaced(QStringLiteral("„Bilder zuordnen“"));
        if (!ok)
            return std::nullopt;
        // The question picture is looked at only for questions a builder kept.
        picture(f, q, QStringLiteral("Fragebild"));
        return q;
    }

    // Returns false so that builders can write "return unplaced(...)" to drop the question.
    bool unplaced(const QString& what)
    {
        note(QStringLiteral("%1 hat in %2 keinen Platz, die Frage entfällt").arg(what, formatName(m_format)));
        return false;
    }

    void hints(Fields& f, BankQuestion& q, QStringList names)
    {
        // GIFT has no hints; returning before any carry leaves the tip fields in the list of
        // fields without place.
        if (m_format != BankFormat::MoodleXml)
            return;
        for (const QString& n : names) {
            const QString t = f.text(n);
            // A blank tip goes out nowhere and is not carried either, so a present but blank tip
            // field is still listed.
            if (t.trimmed().isEmpty())
                continue;
            q.hints.append(t);
            f.carry(n);
        }
    }

    // The question picture: embedded in Moodle XML, named in GIFT.
    void picture(Fields& f, BankQuestion& q, const QString& field)
    {
        // Blank means no picture, and the field is neither carried nor ignored.
        const QString name = f.text(field).trimmed();
        if (name.isEmpty())
            return;
        if (m_format == BankFormat::Gift) {
            note(QStringLiteral("GIFT hat keinen Platz für Bilder: %1 „%2“ bitte von Hand einfügen").arg(field, name));
            // The message above already names the picture, so ignore() keeps left() from reporting
            // it a second time.
            f.ignore(field); // named here rather than in the list of fields without place
            return;
        }
        // Without a picture source every picture counts as unloadable.
        const QImage image = m_pictures ? m_pictures(name) : QImage();
        if (image.isNull()) {
            note(QStringLiteral("%1 „%2“ lässt sich nicht laden und entfällt").arg(field, name));
            f.ignore(field);
            return;
        }
        // The image is saved as PNG when the XML is written, so the stored name takes the file's
        // complete base name plus ".png": "bilder/hund.klein.jpg" becomes "hund.klein.png".
        q.picture = QFileInfo(name).completeBaseName() + QStringLiteral(".png");
        q.image = image;
        f.carry(field);
    }

    // A single choice: each answer with text goes out with 100 or 0. Feedback for a right answer
    // is "Rückmeldung volle Punkte".
    void mono(Fields& f, BankQuestion& q)
    {
        q.type = QStringLiteral("multichoice");
        q.single = true;
        const QString right = f.text("Rückmeldung volle Punkte");
        const QString wrong = f.text("Rückmeldung sonst");
        for (int k = 1; k <= 5; ++k) {
            const QString text = f.text(fieldName("Antwort", k));
            if (text.isEmpty())
                continue;
            const bool isRight = f.number(fieldName("Schlüssel", k)) == 1;
            // Feedback for a wrong answer: GIFT attaches "Rückmeldung sonst" to each wrong answer,
            // while Moodle XML has it once as the question's incorrect feedback below.
            q.answers.append({text, isRight ? 100.0 : 0.0, isRight ? right : (m_format == BankFormat::Gift ? wrong : QString())});
            f.carry(fieldName("Antwort", k));
            f.carry(fieldName("Schlüssel", k));
        }
        f.carry("Rückmeldung volle Punkte");
        if (m_format == BankFormat::MoodleXml)
            q.incorrect = wrong;
        f.carry("Rückmeldung sonst");
        hints(f, q, {QStringLiteral("Tipp 1"), QStringLiteral("Tipp 2")});
    }

    // A multiple choice: the answer grades come from moodleMultiFractions, and messages tell where
    // Moodle's scoring cannot match Winkora's deduction per error.
    void multi(Fields& f, BankQuestion& q)
    {
        q.type = QStringLiteral("multichoice");
        q.single = false;
        const bool gift = m_format == BankFormat::Gift;
        const QString allRight = f.text("Rückmeldung ohne Fehler");
        const QString withErrors = f.text("Rückmeldung mit Fehlern");
        // keys runs parallel to q.answers, because both skip the same answers that have no text.
        QList<bool> keys;
        for (int k = 1; k <= 5; ++k) {
            const QString text = f.text(fieldName("Antwort", k));
            if (text.isEmpty())
                continue;
            const bool isRight = f.number(fieldName("Schlüssel", k)) == 1;
            keys.append(isRight);
            q.answers.append({text, 0, gift ? (isRight ? allRight : withErrors) : QString()});
            f.carry(fieldName("Antwort", k));
            f.carry(fieldName("Schlüssel", k));
        }
        const int right = int(keys.count(true));
        // Moodle adds the grades of the ticked boxes: wrong answers take
        // off so much that ticking everything gains nothing over Winkora.
        const double points = f.number("Punkte", 1);
        const double perError = f.number("Abzug je Fehler");
        const MoodleMultiScoring scoring = moodleMultiFractions(keys, points, perError);
        // value(k) gives 0 where the scoring has no fractions, which happens when "Punkte" is not
        // positive.
        for (qsizetype k = 0; k < q.answers.size(); ++k)
            q.answers[k].fraction = scoring.fractions.value(k);
        // With one right answer its fraction is 100, which the GIFT writer turns into "=", a
        // single choice. Returning here leaves the deduction and both feedback fields uncarried,
        // so they are listed.
        if (gift && right == 1) {
            // GIFT tells a multiple answer only by its split credit.
            note(QStringLiteral("nur eine richtige Antwort: in GIFT wird daraus eine Mono Choice"));
            return;
        }
        const int wrong = int(keys.size()) - right;
        // Not exact means no listed grade equals perError / points, so the smallest one that never
        // beats Winkora was taken.
        if (wrong > 0 && !scoring.exact)
            note(QStringLiteral("eine falsch angekreuzte Antwort zieht in %1 %2 % der Punkte ab, hier %3 P (Abzug je "
                                "Fehler): die Liste der Bewertungen hat keinen Wert dazwischen")
                     .arg(formatName(m_format), shownNumber(scoring.wrongShare * 100), shownNumber(perError)));
        // Moodle credits each ticked right box with its share, so leaving one out costs only that
        // share, which can be less than a full deduction.
        if (scoring.missedCostsLess)
            note(QStringLiteral("eine nicht angekreuzte richtige Antwort kostet in %1 nur ihren Anteil (%2 % der Punkte), "
                                "hier %3 P (Abzug je Fehler)")
                     .arg(formatName(m_format), shownNumber(100.0 / right), shownNumber(perError)));
        // The import reads the deduction back from the wrong answers' grade
        // (without one from a right answer's share; GIFT has no points, they
        // are 1 there), at least so much that every box wrong costs all the
        // points.
        const double importedPoints = gift ? 1 : points;
        // Example: 1 point, four boxes, two right, 0.5 per error gives a share of 0.5. back is
        // max(0.50, ceilCents(1/4) = 0.25) = 0.50, which equals perError, so the field is carried.
        // With no wrong box the share falls back to one right answer's part.
        const double share = scoring.wrongShare > 0 ? scoring.wrongShare : 1.0 / std::max(right, 1);
        const double back = std::max(roundCents(importedPoints * share), ceilCents(importedPoints / keys.size()));
        f.carry("Abzug je Fehler", std::abs(back - perError) < 0.005);
        if (!gift) {
            q.correct = allRight;
            q.incorrect = withErrors;
        }
        f.carry("Rückmeldung ohne Fehler");
        // GIFT keeps it on the wrong answers: it needs one.
        f.carry("Rückmeldung mit Fehlern", !gift || int(q.answers.size()) > right);
        hints(f, q, {QStringLiteral("Tipp 1"), QStringLiteral("Tipp 2")});
    }

    // Moodle scores a matching or a gap text by the share of fields right:
    // Winkora's deduction per wrong field is the same rule only when it is
    // that share of the points. The import gives the share back.
    void perFieldDeduction(Fields& f, int fields, const QString& what)
    {
        // With no fields, or no deduction field to carry, nothing is done.
        if (fields <= 0 || !f.has(QStringLiteral("Abzug je Fehler")))
            return;
        const double points = f.number("Punkte", 1);
        const double perError = f.number("Abzug je Fehler");
        const double importedPoints = m_format == BankFormat::Gift ? 1 : points;
        // Carried when the share the import reads back matches within half a cent. Example: 2
        // points and 3 pairs give ceilCents(2/3) = 0.67, so 0.67 is carried in Moodle XML, but in
        // GIFT the import assumes 1 point, so 0.34 and the field is not carried.
        f.carry("Abzug je Fehler", std::abs(ceilCents(importedPoints / fields) - perError) < 0.005);
        // Measured against the real points, so the message compares with what Moodle will really
        // deduct.
        if (std::abs(ceilCents(points / fields) - perError) >= 0.005)
            note(QStringLiteral("in %1 kostet jede falsche %2 ihren Anteil an den Punkten (%3 P), hier %4 P (Abzug je Fehler)")
                     .arg(formatName(m_format), what, shownNumber(points / fields), shownNumber(perError)));
    }

    // A free answer: with "Zahlenbereich" 1 it becomes a numerical question, otherwise a short
    // answer.
    bool open(Fields& f, BankQuestion& q)
    {
        const bool gift = m_format == BankFormat::Gift;
        // A missing "Vergleichsart" counts as 2, which here is the mode neither case-sensitive nor
        // contains.
        const double mode = f.number("Vergleichsart", 2);
        if (f.number("Zahlenbereich") == 1) {
            const auto low = parseNumber(f.text("Richtige Antwort 2"));
            const auto high = parseNumber(f.text("Richtige Antwort 3"));
            if (!low || !high || *low > *high) {
                note(QStringLiteral("der Zahlenbereich hat keine zwei Grenzen, die Frage entfällt"));
                return false;
            }
            q.type = QStringLiteral("numerical");
            // The range goes out as midpoint and tolerance: bounds 2 and 3 give the answer "2.5"
            // with tolerance 0.5.
            const double value = (*low + *high) / 2;
            const QString feedback = f.text("Rückmeldung richtig 1");
            q.answers.append({numberText(value), 100, feedback, (*high - *low) / 2, true});
            f.carry("Zahlenbereich");
            f.carry("Vergleichsart", mode == 2);
            // Carried only when the first answer is the midpoint in the comma form: "2,5" passes,
            // "2.5" or "2,50" does not.
            f.carry("Richtige Antwort 1", f.text("Richtige Antwort 1") == numberText(value).replace(u'.', u','));
            // The bounds must be written as numberText writes them, with a point and no trailing
            // zeros, for the re-import to give them back identically.
            f.carry("Richtige Antwort 2", f.text("Richtige Antwort 2") == numberText(*low));
            f.carry("Richtige Antwort 3", f.text("Richtige Antwort 3") == numberText(*high));
            f.carry("Rückmeldung richtig 1", !feedback.isEmpty());
            // Only one right answer goes out, with the first feedback, so the other two feedbacks
            // survive only when they repeat it.
            for (const char* k : {"Rückmeldung richtig 2", "Rückmeldung richtig 3"})
                f.carry(k, !feedback.isEmpty() && f.text(k) == feedback);
            for (int k = 1; k <= 5; ++k) {
                const QString wrong = f.text(fieldName("Falsche Antwort", k));
                const QString why = f.text(fieldName("Rückmeldung falsch", k));
                const auto v = parseNumber(wrong);
                // A wrong number needs a readable value and a feedback; it goes out as an exact
                // value with grade 0.
                if (!v || why.isEmpty())
                    continue;
                q.answers.append({numberText(*v), 0, why, 0, true});
                f.carry(fieldName("Falsche Antwort", k), wrong == numberText(*v));
                f.carry(fieldName("Rückmeldung falsch", k));
            }
        } else {
            q.type = QStringLiteral("shortanswer");
            // Modes 3 and 4 wrap each right answer in '*' so it matches anywhere in the reply;
            // modes 1 and 3 are case-sensitive.
            const bool contains = mode == 3 || mode == 4;
            q.useCase = mode == 1 || mode == 3;
            // GIFT has no case setting, so a case-sensitive mode is not carried there.
            f.carry("Vergleichsart", !gift || !q.useCase);
            for (int k = 1; k <= 6; ++k) {
                const QString right = f.text(fieldName("Richtige Antwort", k));
                // '*' is what the contains mode puts around an answer, so an answer that already
                // holds one is skipped and stays listed.
                if (right.isEmpty() || right.contains(u'*'))
                    continue;
                const QString feedback = f.text(fieldName("Rückmeldung richtig", k));
                q.answers.append({contains ? u'*' + right + u'*' : right, 100, feedback});
                f.carry(fieldName("Richtige Antwort", k));
                f.carry(fieldName("Rückmeldung richtig", k), !feedback.isEmpty());
            }
            for (int k = 1; k <= 5; ++k) {
                const QString wrong = f.text(fieldName("Falsche Antwort", k));
                const QString why = f.text(fieldName("Rückmeldung falsch", k));
                // A wrong answer without feedback says nothing the bank's
                // "wrong" does not say already.
                if (wrong.isEmpty() || why.isEmpty() || wrong.contains(u'*'))
                    continue;
                // In GIFT such an answer goes out as "=%0%", a match that earns nothing but shows
                // its feedback.
                q.answers.append({wrong, 0, why});
                f.carry(fieldName("Falsche Antwort", k));
                f.carry(fieldName("Rückmeldung falsch", k));
            }
        }
        hints(f, q, {QStringLiteral("Tipp 1"), QStringLiteral("Tipp 2")});
        return true;
    }

    // Pairs with an empty answer are skipped; code 7, the long form, differs only in which
    // feedback and tips go to Moodle XML.
    bool matching(Fields& f, BankQuestion& q, bool longForm)
    {
        q.type = QStringLiteral("matching");
        for (int k = 1; k <= 5; ++k) {
            const QString answer = f.text(fieldName("Antwort", k));
            QString statement = f.text(fieldName("Aussage", k));
            if (answer.trimmed().isEmpty())
                continue;
            // A statement with no answer is skipped above, but an answer with no statement drops
            // the whole question.
            if (statement.trimmed().isEmpty())
                return unplaced(QStringLiteral("eine Zuordnung mit Antworten ohne Aussage"));
            // GIFT parts a pair at its first "->": one inside the statement
            // would move its rest into the answer.
            const bool arrow = m_format == BankFormat::Gift && statement.contains(QStringLiteral("->"));
            if (arrow) {
                // Each "->" becomes an en dash followed by ">", so GIFT sees only the separator
                // the writer adds.
                statement.replace(QStringLiteral("->"), QStringLiteral("\u2013>"));
                note(QStringLiteral("Aussage %1 enthält „->“, das Trennzeichen eines Paares in GIFT: es geht als „–>“ aus")
                         .arg(k));
            }
            q.pairs.append({statement, answer});
            // A statement ending in '#' or one whose arrow was replaced is not carried, so it is
            // listed.
            f.carry(fieldName("Aussage", k), !statement.endsWith(u'#') && !arrow);
            f.carry(fieldName("Antwort", k));
        }
        perFieldDeduction(f, int(q.pairs.size()), QStringLiteral("Zuordnung"));
        // GIFT gets neither feedback nor tips for a matching, so those fields stay listed there.
        if (m_format == BankFormat::MoodleXml) {
            if (longForm) {
                q.correct = f.text("Erfolgstext");
                f.carry("Erfolgstext");
                hints(f, q, {QStringLiteral("Tipp 1"), QStringLiteral("Tipp 2")});
            } else {
                q.correct = f.text("Rückmeldung alles richtig");
                q.incorrect = f.text("Rückmeldung mit Fehlern");
                f.carry("Rückmeldung alles richtig");
                f.carry("Rückmeldung mit Fehlern");
                // The short form passes only "Tipp 2" to hints(), so "Tipp 1", if present, stays
                // listed.
                hints(f, q, {QStringLiteral("Tipp 2")});
            }
        }
        return true;
    }

    // A gap text with drop-down choices. Each choice is written once, and every gap's right word
    // is added to the choices if it is not among them.
    bool gapText(Fields& f, BankQuestion& q)
    {
        q.type = QStringLiteral("gapselect");
        // The number of gaps is taken from the field, not counted from the markers in the text.
        const int count = int(f.number("Anzahl Lücken"));
        for (int k = 1; k <= 9; ++k) {
            const QString choice = f.text(fieldName("Auswahl", k));
            if (!choice.isEmpty() && !q.choices.contains(choice))
                q.choices.append(choice);
            // Carried even when a duplicate was left out, because the round-trip check compares
            // the choices as a sorted set.
            f.carry(fieldName("Auswahl", k));
        }
        for (int g = 1; g <= count; ++g) {
            const QString right = f.text(fieldName("Lücke", g));
            if (!q.choices.contains(right))
                q.choices.append(right);
            // Example: choices "rot", "blau" and gap 1 "grün" give choices rot, blau, grün and
            // gapChoices [3].
            q.gapChoices.append(int(q.choices.indexOf(right)) + 1);
            f.carry(fieldName("Lücke", g));
        }
        // Each gap marker "[g]" once, in one pass: a marker written for one
        // gap must not be read as another's.
        QString text;
        QString solution;
        const QString source = f.text("Lückentext");
        // Only the single digits 1 to 9 are gap markers.
        static const QRegularExpression marker(QStringLiteral("\\[([1-9])\\]"));
        qsizetype at = 0;
        for (auto it = marker.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int g = m.captured(1).toInt();
            // A marker beyond the gap count stays as written, because "at" does not move past it.
            if (g > count)
                continue;
            // Example: "Der [1] Ball" becomes "Der [[3]] Ball" in the text and "Der grün Ball" in
            // the solution.
            text += source.mid(at, m.capturedStart() - at) + QStringLiteral("[[%1]]").arg(q.gapChoices[g - 1]);
            solution += source.mid(at, m.capturedStart() - at) + q.choices[q.gapChoices[g - 1] - 1];
            at = m.capturedEnd();
        }
        text += source.mid(at);
        solution += source.mid(at);
        // Both GIFT checks run after the text is built, and either one drops the question.
        if (m_format == BankFormat::Gift && count != 1)
            return unplaced(QStringLiteral("ein Lückentext mit %1 Lücken (GIFT hat nur ein fehlendes Wort)").arg(count));
        if (m_format == BankFormat::Gift && q.choices.size() < 2)
            return unplaced(QStringLiteral("ein Lückentext mit nur einer Auswahl (GIFT läse ihn als Lücke zum Eintippen)"));
        q.text = text;
        if (m_format == BankFormat::Gift) {
            // GIFT takes braces followed by nothing but punctuation for the
            // end of an ordinary question, not for a gap.
            const QString after = text.mid(text.indexOf(QStringLiteral("]]")) + 2);
            if (std::all_of(after.begin(), after.end(), [](QChar c) { return c.isSpace() || c.isPunct(); }))
                note(QStringLiteral("die Lücke steht am Ende des Textes: GIFT liest die Frage als Mono Choice"));
        }
        f.carry("Lückentext");
        f.carry("Anzahl Lücken");
        // The solution text survives only when it equals the solution built from the gaps, and the
        // font size only when it is 12.
        f.carry("Lösungstext", f.text("Lösungstext") == solution);
        f.carry("Schriftgröße", f.number("Schriftgröße") == 12);
        perFieldDeduction(f, count, QStringLiteral("Lücke"));
        // A gap text has no tip buttons: its tips are named, not carried.
        return true;
    }

    // An information page: its pages one after the other; the first line
    // of the first page is the title.
    std::optional<BankQuestion> page(Fields& f)
    {
        BankQuestion q;
        q.type = QStringLiteral("description");
        // The page count is held to 1 to 5. The fields of pages beyond it are ignored, since
        // nothing shows them.
        const int pages = std::clamp(int(f.number("Seitenzahl", 1)), 1, 5);
        for (int k = pages + 1; k <= 5; ++k)
            for (const char* part : {" Text", " Bild", " Zusatztext", " Bildhöhe"})
                f.ignore(QStringLiteral("Seite %1").arg(k) + QString::fromUtf8(part));
        QStringList texts;
        for (int k = 1; k <= pages; ++k) {
            // Blank pages are left out. The other pages join with a blank line between them, so
            // only a single page can be read back field for field.
            const QString text = f.text(QStringLiteral("Seite %1 Text").arg(k));
            if (!text.trimmed().isEmpty())
                texts.append(text);
        }
        q.text = texts.join(QStringLiteral("\n\n"));
        // The name is the first line of the text, cut to 200 characters, or "Seite" when that line
        // is empty.
        q.name = q.text.section(u'\n', 0, 0).trimmed().left(200);
        if (q.name.isEmpty())
            q.name = QStringLiteral("Seite");
        f.carry("Seitenzahl", pages == 1);
        f.carry("Seite 1 Text", pages == 1);
        // Only the first page's picture goes out; the pictures and extra texts of later pages stay
        // listed.
        picture(f, q, QStringLiteral("Seite 1 Bild"));
        if (pages > 1 || !q.picture.isEmpty())
            f.carry("Seite 1 Bild", pages == 1 && !q.picture.isEmpty());
        return q;
    }

    // ---- Moodle XML ---------------------------------------------------------

    static void textElement(QXmlStreamWriter& xml, const QString& element, const QString& text, bool html = false)
    {
        // An element holding one text child with a format attribute, the shape Moodle XML uses for
        // feedback and hints.
        xml.writeStartElement(element);
        xml.writeAttribute(QStringLiteral("format"), html ? QStringLiteral("html") : QStringLiteral("plain_text"));
        xml.writeTextElement(QStringLiteral("text"), text);
        xml.writeEndElement();
    }

    static QString html(const QString& text)
    {
        // Escapes the text for HTML and keeps its line breaks as <br>, for question texts that
        // must be HTML because of a picture.
        return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>\n"));
    }

    // Five decimals with trailing zeros and a bare point removed: 100.0 / 3 gives "33.33333", 100
    // gives "100", -50 gives "-50".
    static QString fraction(double v) { return QString::number(v, 'f', 5).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

    QByteArray moodleXml(const QString& lessonName, const QList<BankQuestion>& bank)
    {
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(2);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("quiz"));
        // A leading category pseudo-question files every following question under the lesson's
        // name.
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
        xml.writeStartElement(QStringLiteral("category"));
        // Slashes in the lesson name become '-' because the category path itself is divided by
        // '/'.
        xml.writeTextElement(QStringLiteral("text"), QStringLiteral("$course$/top/") + QString(lessonName).replace(u'/', u'-'));
        xml.writeEndElement();
        xml.writeEndElement();
        for (const BankQuestion& q : bank) {
            xml.writeStartElement(QStringLiteral("question"));
            xml.writeAttribute(QStringLiteral("type"), q.type);
            xml.writeStartElement(QStringLiteral("name"));
            xml.writeTextElement(QStringLiteral("text"), q.name);
            xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("questiontext"));
            // Without a picture the text goes out plain; with one it becomes HTML that refers to
            // the embedded file by name.
            if (q.picture.isEmpty()) {
                xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
                xml.writeTextElement(QStringLiteral("text"), q.text);
            } else {
                xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
                QString body = q.text.isEmpty() ? QString() : QStringLiteral("<p>") + html(q.text) + QStringLiteral("</p>");
                body += QStringLiteral("<p><img src=\"@@PLUGINFILE@@/%1\" alt=\"\"></p>").arg(q.picture.toHtmlEscaped());
                xml.writeTextElement(QStringLiteral("text"), body);
                // The picture is re-encoded as PNG and embedded in base64 next to the text that
                // refers to it.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                q.image.save(&buffer, "PNG");
                xml.writeStartElement(QStringLiteral("file"));
                xml.writeAttribute(QStringLiteral("name"), q.picture);
                xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
                xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
                xml.writeCharacters(QString::fromLatin1(png.toBase64()));
                xml.writeEndElement();
            }
            xml.writeEndElement();
            textElement(xml, QStringLiteral("generalfeedback"), QString());
            // Information pages have no grade and no penalty.
            if (q.type != u"description") {
                xml.writeTextElement(QStringLiteral("defaultgrade"), numberText(q.grade > 0 ? q.grade : 1));
                // Moodle's penalty is what each further try costs; Winkora's
                // further attempts cost nothing but are few, and its
                // deduction per error is in the grades. The platform's own
                // default goes out.
                xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
            }
            xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
            if (q.type == u"multichoice") {
                xml.writeTextElement(QStringLiteral("single"), q.single ? QStringLiteral("true") : QStringLiteral("false"));
                xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
                xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
            } else if (q.type == u"shortanswer") {
                xml.writeTextElement(QStringLiteral("usecase"), q.useCase ? QStringLiteral("1") : QStringLiteral("0"));
            } else if (q.type == u"matching" || q.type == u"gapselect") {
                xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("true"));
            }
            // Only these three types take the overall feedback; the partially correct one is
            // always left empty.
            if (q.type == u"multichoice" || q.type == u"matching" || q.type == u"gapselect") {
                textElement(xml, QStringLiteral("correctfeedback"), q.correct);
                textElement(xml, QStringLiteral("partiallycorrectfeedback"), QString());
                textElement(xml, QStringLiteral("incorrectfeedback"), q.incorrect);
            }
            // answers, pairs and choices are each filled only for their own types, so each
            // question writes just its own kind of element.
            for (const Answer& a : q.answers) {
                xml.writeStartElement(QStringLiteral("answer"));
                xml.writeAttribute(QStringLiteral("fraction"), fraction(a.fraction));
                xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
                xml.writeTextElement(QStringLiteral("text"), a.text);
                textElement(xml, QStringLiteral("feedback"), a.feedback);
                // The tolerance element belongs to numerical answers only.
                if (a.number)
                    xml.writeTextElement(QStringLiteral("tolerance"), numberText(a.tolerance));
                xml.writeEndElement();
            }
            for (const auto& [statement, answer] : q.pairs) {
                xml.writeStartElement(QStringLiteral("subquestion"));
                xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
                xml.writeTextElement(QStringLiteral("text"), statement);
                xml.writeStartElement(QStringLiteral("answer"));
                xml.writeTextElement(QStringLiteral("text"), answer);
                xml.writeEndElement();
                xml.writeEndElement();
            }
            for (const QString& c : q.choices) {
                xml.writeStartElement(QStringLiteral("selectoption"));
                xml.writeTextElement(QStringLiteral("text"), c);
                // Every choice is in group 1, so every gap offers the same list.
                xml.writeTextElement(QStringLiteral("group"), QStringLiteral("1"));
                xml.writeEndElement();
            }
            for (const QString& h : q.hints)
                textElement(xml, QStringLiteral("hint"), h);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndDocument();
        return out;
    }

    // ---- GIFT -----------------------------------------------------------------

    // Where a text stands in GIFT: a format marker opens question texts,
    // answers and feedback; a weight opens answers.
    enum class Place { Name, Text, Answer };

    // Every character GIFT gives a meaning is escaped; line breaks become
    // "\n", so that a question stays on its lines. A leading "[" or "%" only
    // where the reader would take a format marker or a weight.
    static QString escaped(const QString& text, Place place = Place::Name)
    {
        // Example: "a=b" gives "a\=b", and a line break gives the two characters "\n". A carriage
        // return is dropped.
        QString out;
        for (QChar c : text) {
            if (c == u'\r')
                continue;
            if (c == u'\n') {
                out += QStringLiteral("\\n");
                continue;
            }
            if (QStringView(u"~=#{}:\\").contains(c))
                out += u'\\';
            out += c;
        }
        static const QRegularExpression marker(QStringLiteral("^\\[(html|plain|moodle|markdown)\\]"),
                                               QRegularExpression::CaseInsensitiveOption);
        // A weight such as "%50%" or "% -12.5 %" at the start of an answer.
        static const QRegularExpression weight(QStringLiteral("^%\\s*[-+]?[0-9]*\\.?[0-9]+\\s*%"));
        // The reader looks past leading blanks.
        qsizetype start = 0;
        while (start < out.size() && out[start].isSpace())
            ++start;
        const QString lead = out.mid(start);
        // In a text or answer a leading "[html]" becomes "\[html]", and in an answer a leading
        // "%50%" becomes "\%50%". Names are never checked.
        if ((place != Place::Name && marker.match(lead).hasMatch()) || (place == Place::Answer && weight.match(lead).hasMatch()))
            out.insert(start, u'\\');
        return out;
    }

    // An empty feedback writes nothing, not even the '#'.
    static QString feedback(const QString& text) { return text.isEmpty() ? QString() : u'#' + escaped(text, Place::Text); }

    static QString weight(double fraction)
    {
        // 0 and 100 need no weight: "~" alone is wrong and "=" is right. Every other grade is
        // written like "%33.33333%" or "%-50%".
        return fraction == 100 || fraction == 0 ? QString() : u'%' + Exporter::fraction(fraction) + u'%';
    }

    QByteArray gift(const QString& lessonName, const QList<BankQuestion>& bank)
    {
        // Newlines in the lesson name become blanks so the category stays on its header line.
        QString out = QStringLiteral("// Exportiert aus Winkora\n$CATEGORY: $course$/top/%1\n\n")
                          .arg(QString(lessonName).replace(u'\n', u' '));
        for (const BankQuestion& q : bank) {
            // Every question is opened with its name and the [plain] format marker.
            QString head = QStringLiteral("::%1::[plain]").arg(escaped(q.name));
            if (q.type == u"description") {
                // An information page is its text alone, without braces.
                out += head + escaped(q.text, Place::Text) + QStringLiteral("\n\n");
                continue;
            }
            QStringList lines;
            QString before = escaped(q.text, Place::Text);
            QString after;
            if (q.type == u"multichoice") {
                const int right = int(std::count_if(q.answers.begin(), q.answers.end(), [](const Answer& a) { return a.fraction > 0; }));
                for (const Answer& a : q.answers) {
                    // Only a lone right answer with full credit gets "="; multiple answers go out
                    // as "~" with their weights, such as "~%50%" and "~%-50%".
                    const bool full = a.fraction >= 100 && right == 1;
                    lines.append((full ? QStringLiteral("=") : QStringLiteral("~")) + (full ? QString() : weight(a.fraction))
                                 + escaped(a.text, Place::Answer) + feedback(a.feedback));
                }
            } else if (q.type == u"shortanswer") {
                for (const Answer& a : q.answers)
                    lines.append(u'=' + (a.fraction >= 100 ? QString() : QStringLiteral("%0%")) + escaped(a.text, Place::Answer)
                                 + feedback(a.feedback));
            } else if (q.type == u"numerical") {
                for (const Answer& a : q.answers)
                    lines.append(u'=' + (a.fraction >= 100 ? QString() : QStringLiteral("%0%")) + a.text + u':'
                                 + numberText(a.tolerance) + feedback(a.feedback));
            } else if (q.type == u"matching") {
                for (const auto& [statement, answer] : q.pairs)
                    lines.append(u'=' + escaped(statement, Place::Answer) + QStringLiteral(" -> ") + escaped(answer, Place::Text));
            } else if (q.type == u"gapselect") {
                // gapText lets only one gap through to GIFT, so the text is split around its
                // marker and the braces stand in its place.
                const QString marker = QStringLiteral("[[%1]]").arg(q.gapChoices.value(0));
                const qsizetype at = q.text.indexOf(marker);
                before = escaped(q.text.left(at), Place::Text);
                // The text after the gap is escaped as a name, because it does not open the
                // question text, so no marker check applies.
                after = escaped(q.text.mid(at + marker.size()));
                const QString right = q.choices.value(q.gapChoices.value(0) - 1);
                lines.append(u'=' + escaped(right, Place::Answer));
                for (const QString& c : q.choices)
                    if (c != right)
                        lines.append(u'~' + escaped(c, Place::Answer));
            }
            // "{#" tells GIFT that the answers are numbers.
            const QString open = q.type == u"numerical" ? QStringLiteral("{#\n    ") : QStringLiteral("{\n    ");
            out += head + before + open + lines.join(QStringLiteral("\n    ")) + QStringLiteral("\n}") + after + QStringLiteral("\n\n");
        }
        return out.toUtf8();
    }

    BankFormat m_format;
    const PictureSource& m_pictures;
    ExportResult m_result;
    QString m_label;
};

} // namespace

// Moodle's grade for the ticked boxes as a share of 1: the sum of their fractions, held to 0 to 1.
// Example: fractions 50, 50, -50, -50 with the first and third ticked give 0. With lists of
// different length, only the shorter length counts.
double moodleMultiGrade(const QList<double>& fractions, const QList<bool>& ticked)
{
    double sum = 0;
    for (qsizetype k = 0; k < fractions.size() && k < ticked.size(); ++k)
        sum += ticked[k] ? fractions[k] / 100 : 0;
    return std::clamp(sum, 0.0, 1.0);
}

// Nothing ticked scores 0, even when no box is right. Each box whose tick differs from its key is
// one error, and a box past the end of ticked counts as unticked.
double winkoraMultiPoints(const QList<bool>& keys, const QList<bool>& ticked, double points, double perError)
{
    if (std::none_of(ticked.begin(), ticked.end(), [](bool t) { return t; }))
        return 0;
    int errors = 0;
    for (qsizetype k = 0; k < keys.size(); ++k)
        errors += keys[k] != ticked.value(k) ? 1 : 0;
    return std::max(0.0, points - errors * perError);
}

// Example: 1 point, keys right, right, wrong, wrong, 0.5 per error. The smallest share that fits
// is 0.5, which is exact, and the fractions come out as 50, 50, -50, -50.
MoodleMultiScoring moodleMultiFractions(const QList<bool>& keys, double points, double perError)
{
    MoodleMultiScoring out;
    const int right = int(std::count(keys.begin(), keys.end(), true));
    const int wrong = int(keys.size()) - right;
    // No right box or no positive points returns the struct as default-constructed, with no
    // fractions.
    if (right == 0 || points <= 0)
        return out;
    // Winkora's points as a share, by the right and wrong boxes ticked.
    const auto winkora = [&](int r, int w) { return std::max(0.0, 1 - perError / points * ((right - r) + w)); };
    // A share fits when, for every tick pattern with at least one wrong box, Moodle gives no more
    // than Winkora (within the tolerance). The all-right share 1 always fits, so a share is always
    // found when there are wrong boxes.
    const auto fits = [&](double share) {
        for (int r = 0; r <= right; ++r)
            for (int w = 1; w <= wrong; ++w)
                if (double(r) / right - w * share > winkora(r, w) + kGradeTolerance)
                    return false;
        return true;
    };
    if (wrong > 0) {
        // The grades are ascending, so the first that fits is the smallest deduction that never
        // gives more than Winkora.
        for (double grade : kMoodleGrades) {
            if (fits(grade / 100)) {
                out.wrongShare = grade / 100;
                break;
            }
        }
    }
    // Exact when the chosen share, in points, is within half a cent of the deduction per error;
    // with no wrong boxes nothing needs to match.
    out.exact = wrong == 0 || std::abs(out.wrongShare * points - perError) < 0.005;
    // Checks only the tick patterns with no wrong box and at least one right box missed.
    for (int r = 1; r < right; ++r)
        out.missedCostsLess = out.missedCostsLess || double(r) / right > winkora(r, 0) + kGradeTolerance;
    for (bool key : keys)
        out.fractions.append(key ? 100.0 / right : -100 * out.wrongShare);
    return out;
}

QString formatName(BankFormat format)
{
    return format == BankFormat::MoodleXml ? QStringLiteral("Moodle XML") : QStringLiteral("GIFT");
}

ExportResult exportLesson(const QJsonObject& lesson, BankFormat format, const PictureSource& pictures)
{
    return Exporter(format, pictures).run(lesson);
}

QStringList roundTripDifferences(const QJsonObject& original, const QJsonObject& reimported, const QStringList& carried)
{
    QStringList differences;
    const auto panels = [](const QJsonObject& o) {
        QStringList list;
        for (int k = 1; k <= 9; ++k)
            if (const QString s = o.value(fieldName("Auswahl", k)).toString(); !s.isEmpty())
                list.append(s);
        list.sort();
        return list;
    };
    for (const QString& field : carried) {
        // A field missing on either side reads as undefined.
        const QJsonValue was = original.value(field);
        const QJsonValue now = reimported.value(field);
        // The choices are compared as a sorted list of non-empty texts, since the export writes
        // each once and may reorder them. Each carried choice field is named when the lists
        // differ.
        if (field.startsWith(QStringLiteral("Auswahl "))) {
            if (panels(original) != panels(reimported))
                differences.append(field);
            continue;
        }
        // The export renames pictures, so only whether a picture is present counts.
        if (field.endsWith(QStringLiteral("bild")) || field.endsWith(QStringLiteral(" Bild"))) {
            if (was.toString().isEmpty() != now.toString().isEmpty())
                differences.append(field);
            continue;
        }
        // When either side is a number, both are compared as numbers. The different fallbacks make
        // a side that is not a number count as a difference.
        const bool same = was.isDouble() || now.isDouble() ? std::abs(was.toDouble(-1e300) - now.toDouble(1e300)) < 1e-9
                                                           : was == now;
        if (!same)
            differences.append(QStringLiteral("%1: „%2“ statt „%3“")
                                   .arg(field, now.isDouble() ? QString::number(now.toDouble()) : now.toString(),
                                        was.isDouble() ? QString::number(was.toDouble()) : was.toString()));
    }
    return differences;
}

} // namespace wk::bankexport
