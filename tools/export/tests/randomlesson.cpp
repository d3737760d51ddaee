/*
 * Builds a pseudo-random lesson from a byte buffer, exports it as Moodle XML and as GIFT, parses
 * and imports each bank back, and compares every returned question with the one that was
 * generated. Bytes hands out choices from the buffer in order and falls back to a computed
 * sequence once the buffer runs out, so the same bytes always give the same lesson. question()
 * uses those choices to fill one question object under the lesson's field names.
 * roundTripRandomLesson keeps the originals by their "Datei" name, checks counts, types and the
 * fields each export reports as carried, and returns the first mismatch as text, or an empty
 * string when nothing differs.
 */
#include "randomlesson.h"

#include "bankexport.h"
#include "courseimport.h"
#include "gift.h"
#include "moodlexml.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

class Bytes {
public:
    // Only the pointer is kept, so the buffer must stay alive for as long as this object hands out
    // choices.
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int pick(int count) // 0 .. count-1
    {
        // A choice with one or no option consumes no byte, so it does not shift the choices that
        // follow.
        if (count <= 1)
            return 0;
        // Past the end the bytes go on as a fixed sequence.
        const int v = m_pos < m_size ? m_data[m_pos] : int(m_pos * 131 % 251);
        ++m_pos;
        // Bytes range over 0..255, so a choice is the byte modulo count: with count 7, byte 200
        // gives 4.
        return v % count;
    }
    // Consumes one choice; an odd byte gives true.
    bool flag() { return pick(2) == 1; }

    // Words of letters a teacher types, with the characters the formats give
    // a meaning to ("=~#{}:\%>" and quotes), single blanks between words.
    QString words(int most, bool lines = false)
    {
        static const QString letters =
            QStringLiteral("aeinrstuolmhkgbdfpwzäöüßAEÄÖÜ0123456789.,;!?=~#{}:\\%>\"'()/+€°²");
        QStringList list;
        // One to most words. With lines false the separator choice on the next lines is never
        // drawn, because && stops before pick(6).
        const int count = 1 + pick(most);
        for (int w = 0; w < count; ++w) {
            QString word;
            const int length = 1 + pick(8);
            for (int c = 0; c < length; ++c)
                word += letters[pick(int(letters.size()))];
            list.append(word);
        }
        QString s;
        for (int w = 0; w < list.size(); ++w) {
            if (w > 0)
                s += lines && pick(6) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
            s += list[w];
        }
        return s;
    }
    // A word that starts and ends with a letter: no weight, no marker, no
    // trailing mark that a window would take for its own.
    QString word()
    {
        static const QString letters = QStringLiteral("aeinrstulmhkgbdfpwzäöü");
        QString w;
        // Three to eight letters, all from a set without digits or marks.
        const int length = 3 + pick(6);
        for (int c = 0; c < length; ++c)
            w += letters[pick(int(letters.size()))];
        return w;
    }
    // Half steps from 1 to 4.5: pick(8) gives 0..7, and 1 + 7 * 0.5 = 4.5.
    double points() { return 1 + pick(8) * 0.5; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Rounds up to whole cents. The 1e-9 keeps an exact cent value that picks up a tiny excess during
// multiplication from going up a cent: 2.5 / 3 gives 0.84, and 1.5 / 3 stays 0.5.
double ceilCents(double v) { return std::ceil(v * 100 - 1e-9) / 100; }

QJsonObject question(Bytes& b, int index)
{
    // The generator draws only these seven type codes.
    static const int types[] = {0, 1, 2, 3, 4, 6, 7};
    const int type = types[b.pick(7)];
    QJsonObject q;
    // The file name carries the type as its last character, which typeOf reads back: index 3, type
    // 6 gives "L1F03.006".
    q.insert(QStringLiteral("Datei"), QStringLiteral("L1F%1.00%2").arg(index, 2, 10, QLatin1Char('0')).arg(type));
    // Type 0 is a one-page info page with no points, so it returns before any scored field is
    // drawn.
    if (type == 0) {
        q.insert(QStringLiteral("Seitenzahl"), 1);
        q.insert(QStringLiteral("Seite 1 Text"), b.word() + QStringLiteral("\r\n\r\n") + b.words(12, true));
        return q;
    }
    // Points and the answer count below are drawn for every scored type, including the types that
    // never use the count, so later choices depend on them.
    const double points = b.points();
    q.insert(QStringLiteral("Überschrift"), b.word() + u' ' + b.word());
    q.insert(QStringLiteral("Punkte"), points);
    // The gap text type carries its text in "Lückentext" instead.
    if (type != 6)
        q.insert(QStringLiteral("Fragetext"), b.words(15, true));
    const int answers = 2 + b.pick(4);
    if (type == 1 || type == 2) {
        // Type 1 marks exactly this answer right. Type 2 marks it right as well and draws a flag
        // for each other answer, so at least one answer is always right.
        const int right = b.pick(answers);
        for (int k = 1; k <= answers; ++k) {
            const bool isRight = type == 1 ? k - 1 == right : (k - 1 == right || b.flag());
            q.insert(QStringLiteral("Antwort %1").arg(k), b.words(4));
            q.insert(QStringLiteral("Schlüssel %1").arg(k), isRight ? 1 : 0);
        }
        // The two choice types use different feedback field names.
        const char* good = type == 1 ? "Rückmeldung volle Punkte" : "Rückmeldung ohne Fehler";
        const char* bad = type == 1 ? "Rückmeldung sonst" : "Rückmeldung mit Fehlern";
        q.insert(QString::fromUtf8(good), b.words(6, true));
        if (b.flag())
            q.insert(QString::fromUtf8(bad), b.words(6, true));
        if (type == 2)
            q.insert(QStringLiteral("Abzug je Fehler"), std::min(points, ceilCents(points / answers) + b.pick(3) * 0.25));
        if (b.flag())
            q.insert(QStringLiteral("Tipp 1"), b.words(5));
    } else if (type == 4) {
        if (b.flag()) {
            // A range question whose bounds have at most two decimals, with high no more than 0.49
            // above low.
            const double low = b.pick(2000) / 100.0 - 5;
            const double high = low + b.pick(50) / 100.0;
            q.insert(QStringLiteral("Zahlenbereich"), 1);
            q.insert(QStringLiteral("Vergleichsart"), 2);
            // Trailing zeros and a bare point are stripped from the two-decimal text: "3.50"
            // becomes "3.5" and "-2.00" becomes "-2".
            q.insert(QStringLiteral("Richtige Antwort 2"), QString::number(low, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
            q.insert(QStringLiteral("Richtige Antwort 3"), QString::number(high, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
            q.insert(QStringLiteral("Rückmeldung richtig 1"), b.words(5));
        } else {
            // One of the four comparison modes, 1..4.
            q.insert(QStringLiteral("Vergleichsart"), 1 + b.pick(4));
            // The bound 1 + b.pick(6) is evaluated again before each pass, so the count is not
            // fixed up front and every check consumes a choice. The same holds for the loop over
            // wrong answers.
            for (int k = 1; k <= 1 + b.pick(6); ++k) {
                // A right answer always starts with a letter word and sometimes has more words
                // after it.
                q.insert(QStringLiteral("Richtige Antwort %1").arg(k), b.word() + (b.flag() ? QString() : u' ' + b.words(2)));
                q.insert(QStringLiteral("Rückmeldung richtig %1").arg(k), b.words(5));
            }
            for (int k = 1; k <= b.pick(6); ++k) {
                q.insert(QStringLiteral("Falsche Antwort %1").arg(k), b.word());
                q.insert(QStringLiteral("Rückmeldung falsch %1").arg(k), b.words(5));
            }
        }
    } else if (type == 3 || type == 7) {
        for (int k = 1; k <= answers; ++k) {
            // Each statement ends in a letter word, so it never ends in a mark.
            q.insert(QStringLiteral("Aussage %1").arg(k), b.words(5) + u' ' + b.word());
            // Type 3 gets a one-word answer and type 7 a longer one.
            q.insert(QStringLiteral("Antwort %1").arg(k), type == 3 ? b.word() : b.word() + u' ' + b.words(6));
        }
        q.insert(QStringLiteral("Abzug je Fehler"), std::min(points, ceilCents(points / answers) + b.pick(3) * 0.25));
        if (type == 7)
            q.insert(QStringLiteral("Erfolgstext"), b.words(6));
        else
            q.insert(QStringLiteral("Rückmeldung alles richtig"), b.words(6));
    } else if (type == 6) {
        // One to four gaps, and between gaps and gaps + 3 distinct words wanted for the choice
        // panels.
        const int gaps = 1 + b.pick(4);
        QStringList choices;
        const int wanted = gaps + b.pick(4);
        // Duplicate words are dropped. After 100 attempts the list may still be shorter than
        // wanted.
        for (int attempt = 0; choices.size() < wanted && attempt < 100; ++attempt) {
            const QString w = b.word();
            if (!choices.contains(w))
                choices.append(w);
        }
        QString text = b.words(5);
        QString solution = text;
        // Each panel fills one gap: the rights are the first choices, in an
        // order of their own.
        while (choices.size() < gaps)
            choices.append(QStringLiteral("wort%1").arg(choices.size()));
        // The first gaps choices are the right ones. takeAt removes a randomly picked one for each
        // gap, so each right word fills exactly one gap and the gaps get them in shuffled order.
        QStringList rights = choices.mid(0, gaps);
        for (int g = 1; g <= gaps; ++g) {
            const QString right = rights.takeAt(b.pick(int(rights.size())));
            const QString after = b.word() + u' ' + b.words(4);
            // The text gets a " [g] " marker where the solution gets the right word, and both
            // continue with the same words after it.
            text += QStringLiteral(" [%1] ").arg(g) + after;
            solution += u' ' + right + u' ' + after;
            q.insert(QStringLiteral("Lücke %1").arg(g), right);
        }
        // All choices are listed, including the ones beyond the rights that fill no gap.
        for (int k = 0; k < choices.size(); ++k)
            q.insert(QStringLiteral("Auswahl %1").arg(k + 1), choices[k]);
        q.insert(QStringLiteral("Lückentext"), text);
        q.insert(QStringLiteral("Lösungstext"), solution);
        q.insert(QStringLiteral("Anzahl Lücken"), gaps);
        q.insert(QStringLiteral("Schriftgröße"), 12);
        // Here the deduction is shared over the gaps instead of the answers.
        q.insert(QStringLiteral("Abzug je Fehler"), std::min(points, ceilCents(points / gaps) + b.pick(3) * 0.25));
    }
    return q;
}

int typeOf(const QJsonObject& q) { return q.value(QStringLiteral("Datei")).toString().right(1).toInt(); }

} // namespace

QString roundTripRandomLesson(const uint8_t* data, size_t size)
{
    using namespace wk::bankexport;
    Bytes b(data, size);
    QJsonArray questions;
    QHash<QString, QJsonObject> byFile;
    // The question count is drawn again on each pass, as in question(); indices start at 1, so
    // file names stay distinct.
    for (int k = 1; k <= 1 + b.pick(6); ++k) {
        const QJsonObject q = question(b, k);
        questions.append(q);
        byFile.insert(q.value(QStringLiteral("Datei")).toString(), q);
    }
    QJsonObject lesson;
    lesson.insert(QStringLiteral("Name"), b.word());
    lesson.insert(QStringLiteral("Fragen"), questions);
    for (const BankFormat format : {BankFormat::MoodleXml, BankFormat::Gift}) {
        // The same lesson is exported once per format, with an empty third argument each time.
        const ExportResult bank = exportLesson(lesson, format, {});
        const wk::import::ParseResult parsed =
            format == BankFormat::MoodleXml ? wk::import::parseMoodleXml(bank.bytes) : wk::import::parseGift(bank.bytes);
        const wk::import::ImportedLesson back = wk::import::importLesson(parsed, {}, {});
        const QJsonArray again = back.lesson.value(QStringLiteral("Fragen")).toArray();
        const QString where = formatName(format) + QStringLiteral(": ");
        // A count mismatch or any skipped question ends the run, with the importer's messages
        // attached.
        if (again.size() != bank.questions.size() || back.skipped != 0)
            return where + QStringLiteral("%1 of %2 questions came back: %3")
                               .arg(again.size())
                               .arg(bank.questions.size())
                               .arg(back.messages.join(u'\n'));
        for (qsizetype k = 0; k < again.size(); ++k) {
            // The k-th imported question is paired with the k-th export entry, and the original is
            // found through that entry's file name.
            const QJsonObject was = byFile.value(bank.questions[k].file);
            const QJsonObject now = again[k].toObject();
            QStringList carried = bank.questions[k].carried;
            if (typeOf(now) != typeOf(was)) {
                // Two type changes are accepted: 7 back as 3 in either format, and 2 back as 1
                // only in GIFT. Any other change fails.
                const bool allowed = (typeOf(was) == 7 && typeOf(now) == 3)
                    || (format == BankFormat::Gift && typeOf(was) == 2 && typeOf(now) == 1);
                if (!allowed)
                    return where + bank.questions[k].file + QStringLiteral(" came back as type %1").arg(typeOf(now));
                // After an accepted type change, only the heading, question text, points and the
                // numbered statement, answer and key fields stay in the comparison.
                carried.removeIf([](const QString& f) {
                    return !(f == u"Überschrift" || f == u"Fragetext" || f == u"Punkte" || f.startsWith(QStringLiteral("Aussage"))
                             || f.startsWith(QStringLiteral("Antwort")) || f.startsWith(QStringLiteral("Schlüssel")));
                });
            }
            // The first question with differences ends the run, and the exported bank text is
            // appended to the report.
            const QStringList differences = roundTripDifferences(was, now, carried);
            if (!differences.isEmpty())
                return where + bank.questions[k].file + QStringLiteral(": ") + differences.join(QStringLiteral("; "))
                    + QStringLiteral("\n") + QString::fromUtf8(bank.bytes);
        }
    }
    // Empty means both formats brought every question and every carried field back.
    return {};
}
