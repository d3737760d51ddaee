#include "coursechecks.h"

#include "matchinglogic.h"
#include "openlogic.h"
#include "programstate.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace wk::course {

namespace {

QString numbered(const char* name, int k) { return QString::fromUtf8(name) + u' ' + QString::number(k); }

QString quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("“"); }

// A tip that names every answer in the order of the fields hands the pupil
// the whole solution. Answers of one or two characters are left out: they
// stand in almost any text by chance.
bool namesAnswersInOrder(const QString& tip, const QStringList& answers)
{
    if (answers.size() < 2)
        return false;
    qsizetype from = 0;
    for (const QString& answer : answers) {
        if (answer.size() < 3)
            return false;
        const qsizetype at = tip.indexOf(answer, from, Qt::CaseInsensitive);
        if (at < 0)
            return false;
        from = at + answer.size();
    }
    return true;
}

void tipInSolutionOrder(Traps& traps, const char* field, const QString& tip, const QStringList& answers)
{
    if (namesAnswersInOrder(tip, answers))
        traps.append({QString::fromUtf8(field),
                      QStringLiteral("der Tipp nennt alle Antworten in der Reihenfolge der Lösung (%1); anders "
                                     "ordnen oder nur einen Teil nennen")
                          .arg(answers.join(QStringLiteral(", ")))});
}

void tipNeverShown(Traps& traps, const char* field, const QString& tip, const QString& why)
{
    if (!tip.trimmed().isEmpty())
        traps.append({QString::fromUtf8(field), why + QStringLiteral("; der Tipp ist nie zu sehen")});
}

// The colour help solves a field the moment its text equals an accepted
// answer and locks it. When one accepted answer begins another, the field
// locks at the shorter one before the pupil can type the longer.
struct Accepted {
    QString field;
    QString text;
};

void locksEarly(Traps& traps, const QList<Accepted>& accepted, Qt::CaseSensitivity cs)
{
    for (const Accepted& shorter : accepted) {
        for (const Accepted& longer : accepted) {
            if (shorter.text.isEmpty() || longer.text.size() <= shorter.text.size()
                || !longer.text.startsWith(shorter.text, cs))
                continue;
            traps.append({shorter.field,
                          QStringLiteral("die Farbhilfe schließt das Feld schon bei %1, bevor %2 (%3) zu Ende "
                                         "getippt ist; die kürzere Antwort streichen oder Farbhilfe 2")
                              .arg(quoted(shorter.text), quoted(longer.text), longer.field)});
            break;
        }
    }
}

// A further accepted answer that differs from the first only in the case
// of a letter inside ("ein Spitzer Winkel") takes a wrong spelling as right.
void wrongCaseAccepted(Traps& traps, const QString& first, const QList<Accepted>& others)
{
    for (const Accepted& other : others) {
        if (other.text == first || other.text.compare(first, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype at = 0;
        while (at < std::min(other.text.size(), first.size()) && other.text[at] == first[at])
            ++at;
        if (at > 0)
            traps.append({other.field,
                          QStringLiteral("%1 unterscheidet sich von %2 nur in der Groß- und Kleinschreibung mitten "
                                         "im Text und lässt eine falsche Schreibweise gelten")
                              .arg(quoted(other.text), quoted(first))});
    }
}

// An answer that hedges between choices: "spitz oder stumpf".
QStringList hedges(const QString& right, const QStringList& others)
{
    QStringList out;
    for (const QString& other : others) {
        out << right + QStringLiteral(" oder ") + other << other + QStringLiteral(" oder ") + right
            << right + QStringLiteral(" und ") + other;
    }
    out << others.join(QStringLiteral(", ")) + QStringLiteral(", ") + right;
    return out;
}

// Whether the evaluation takes the answer as right: a right answer
// matches and the exclusion term does not turn it down.
bool takenAsRight(const OpenQuestion& q, QString answer)
{
    if (q.ignoreBlanks.toNumber() == 1)
        answer.remove(u' ');
    const double mode = q.comparisonMode.toNumber();
    const bool right = std::any_of(q.rightAnswers.begin(), q.rightAnswers.end(), [&](const QString& r) {
        return !r.isEmpty() && openq::matches(answer, r, mode);
    });
    const QString exclusion = q.exclusionTerm.trimmed();
    return right && (exclusion.isEmpty() || !answer.contains(exclusion, Qt::CaseInsensitive));
}

} // namespace

Traps contentTraps(const OpenQuestion& q, const LessonContext&)
{
    Traps traps;
    const double mode = q.comparisonMode.toNumber();
    if (mode != 3 && mode != 4)
        return traps;
    // The other choices a pupil may hedge with: the anticipated wrong
    // answers and the wrong options of the fallback choice.
    QStringList others;
    for (const QString& wrong : q.wrongAnswers) {
        if (!wrong.trimmed().isEmpty())
            others << wrong.trimmed();
    }
    for (int k = 0; k < 5; ++k) {
        if (q.fallbackKeys[k] != 1 && !q.fallbackOptions[k].trimmed().isEmpty()
            && !others.contains(q.fallbackOptions[k].trimmed()))
            others << q.fallbackOptions[k].trimmed();
    }
    if (others.isEmpty())
        others << QStringLiteral("etwas anderes");
    for (int k = 0; k < 6; ++k) {
        const QString right = q.rightAnswers[k].trimmed();
        if (right.isEmpty())
            continue;
        for (const QString& hedge : hedges(right, others)) {
            if (takenAsRight(q, hedge)) {
                traps.append({numbered("Richtige Antwort", k + 1),
                              QStringLiteral("%1 zählt als richtig, weil „enthält“ %2 auch in einer Antwort findet, "
                                             "die sich nicht entscheidet; Vergleichsart 1 oder 2 nehmen und die "
                                             "richtigen Schreibweisen einzeln angeben")
                                  .arg(quoted(hedge), quoted(right))});
                break;
            }
        }
    }
    return traps;
}

Traps contentTraps(const MatchingQuestion& q, const LessonContext& lesson)
{
    Traps traps;
    tipNeverShown(traps, "frei Tipp 1", q.unusedTip1,
                  QStringLiteral("eine Zuordnung zeigt als Tipp 1 die Antworten mit Punkten, nie diesen Text"));
    const MatchingSetup setup = matchingSetup(q);
    const bool tip1 = matchingOffersTip1(setup, matchingTip1Deduction(q, q.tip1Deduction.toNumber()),
                                         q.points.toNumber(), lesson.tips);
    QStringList answers;
    for (int i = 0; i < 5; ++i) {
        const QString first = q.firstAnswers[i];
        if (first.trimmed().isEmpty())
            continue;
        answers << first.trimmed();
        if (tip1 && dotEverySecondLetter(first) == first.trimmed())
            traps.append({numbered("Antwort", i + 1),
                          QStringLiteral("Tipp 1 setzt Punkte an jede zweite Stelle und zeigt %1 damit ganz; Tipp 1 "
                                         "abschalten (Abzug Tipp 1 so hoch wie die Punkte) oder eine längere erste "
                                         "Antwort nehmen")
                              .arg(quoted(first.trimmed()))});
        wrongCaseAccepted(traps, first,
                          {{numbered("Zweite Antwort", i + 1), q.secondAnswers[i]},
                           {numbered("Dritte Antwort", i + 1), q.thirdAnswers[i]}});
        const int level = setup.colourHelpLevel;
        if (!lesson.test && (level == 0 || level == 1)) {
            locksEarly(traps,
                       {{numbered("Antwort", i + 1), first},
                        {numbered("Zweite Antwort", i + 1), q.secondAnswers[i]},
                        {numbered("Dritte Antwort", i + 1), q.thirdAnswers[i]}},
                       level == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
    }
    if (lesson.tips)
        tipInSolutionOrder(traps, "Tipp 2", q.tip2Text, answers);
    return traps;
}

Traps contentTraps(const GapTextQuestion& q, const LessonContext&)
{
    Traps traps;
    const QString why = QStringLiteral("ein Lückentext hat keine Tipp-Knöpfe");
    tipNeverShown(traps, "Tipp 1", q.tip1Text, why);
    tipNeverShown(traps, "Tipp 2", q.tip2Text, why);
    // The panels fill column by column: right choices in the order of the
    // gaps read as the solution from the top left downwards.
    const double count = q.gapCount.toNumber();
    if (count < 3 || count > 9)
        return traps;
    std::array<bool, 9> used{};
    int last = -1;
    for (int g = 0; g < int(count); ++g) {
        int at = -1;
        for (int k = 0; k < 9 && at < 0; ++k) {
            if (!used[k] && !q.gaps[g].expected.isEmpty() && q.gaps[k].choice == q.gaps[g].expected)
                at = k;
        }
        if (at <= last)
            return traps;
        used[at] = true;
        last = at;
    }
    traps.append({QStringLiteral("Auswahl 1"),
                  QStringLiteral("die richtigen Auswahlfelder stehen in der Reihenfolge der Lücken; die Felder "
                                 "füllen sich spaltenweise, die Lösung liest sich von oben links nach unten: die "
                                 "Auswahl mischen")});
    return traps;
}

Traps contentTraps(const LongMatchQuestion& q, const LessonContext& lesson)
{
    Traps traps;
    const bool falling = q.variantCode == 2;
    if (falling) {
        const QString why = QStringLiteral("das Spiel mit fallenden Wörtern deckt das Fenster mit den Tipp-Knöpfen zu");
        tipNeverShown(traps, "Tipp 1", q.tip1Text, why);
        tipNeverShown(traps, "Tipp 2", q.tip2Text, why);
    } else if (q.secretWriting == 1) {
        tipNeverShown(traps, "Tipp 1", q.tip1Text,
                      QStringLiteral("bei Geheimschrift öffnet Tipp 1 das Geheimalphabet"));
    }
    QStringList answers;
    for (int k = 0; k < 5; ++k) {
        const QString first = q.firstAnswers[k].trimmed();
        if (first.isEmpty())
            continue;
        answers << first;
        const QString& second = q.secondAnswers[k];
        // The falling-word game ends with "first - second" for every slot.
        if (falling && !second.isEmpty() && second.compare(first, Qt::CaseInsensitive) == 0)
            traps.append({numbered("Zweite Antwort", k + 1),
                          QStringLiteral("die Rückmeldung am Ende zeigt „%1 - %2“; als zweite Antwort eine andere "
                                         "richtige Bezeichnung nehmen")
                              .arg(first, second)});
        wrongCaseAccepted(traps, first, {{numbered("Zweite Antwort", k + 1), second}});
        const int level = int(q.colourHelpLevel);
        if (!falling && !lesson.test && (level == 1 || (level == 0 && first.size() > 2)))
            locksEarly(traps, {{numbered("Antwort", k + 1), first}, {numbered("Zweite Antwort", k + 1), second}},
                       level == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    if (lesson.tips && !falling) {
        if (q.secretWriting != 1)
            tipInSolutionOrder(traps, "Tipp 1", q.tip1Text, answers);
        tipInSolutionOrder(traps, "Tipp 2", q.tip2Text, answers);
    }
    if (q.flashSpeed > 0 && (q.freeFlashes > 0 || q.flashDeduction <= 0))
        traps.append({q.freeFlashes > 0 ? QStringLiteral("Freie Blitze") : QStringLiteral("Abzug Blitzwort"),
                      QStringLiteral("ein Blitz ohne Abzug zeigt alle Antworten nacheinander; Freie Blitze 0 und "
                                     "einen Abzug setzen")});
    return traps;
}

Traps pointlessLessonTraps(const std::array<QString, 6>& judgementTexts)
{
    // Whole words: "Mittelpunkt" is geometry, not points.
    static const QRegularExpression words(QStringLiteral("\\b(Punkte?|Fehlerdatei|Prozent)\\b|%"),
                                          QRegularExpression::CaseInsensitiveOption);
    Traps traps;
    for (int k = 0; k < 6; ++k) {
        const QRegularExpressionMatch m = words.match(judgementTexts[k]);
        if (m.hasMatch())
            traps.append({QStringLiteral("Urteil X%1").arg(k),
                          QStringLiteral("spricht von %1, aber die Lektion vergibt keine Punkte und schreibt keine "
                                         "Fehlerdatei")
                              .arg(quoted(m.captured(0)))});
    }
    return traps;
}

QList<CourseText> passwordPlaces(const QString& password, const QList<CourseText>& texts, int limit)
{
    QList<CourseText> places;
    const QString word = password.trimmed();
    if (word.isEmpty())
        return places;
    for (const CourseText& t : texts) {
        if (places.size() >= limit)
            break;
        if (t.text.contains(word, Qt::CaseInsensitive))
            places.append(t);
    }
    return places;
}

QString passwordTrapText(const QString& password, const QList<CourseText>& places)
{
    QStringList where;
    for (const CourseText& p : places)
        where << (p.field.isEmpty() ? p.file : p.file + QStringLiteral(" (") + p.field + u')');
    return QStringLiteral("%1 steht auch in %2; wer es dort liest, errät das Passwort: ein Wort wählen, das in "
                          "keinem Text des Kurses vorkommt")
        .arg(quoted(password.trimmed()), where.join(QStringLiteral(", ")));
}

} // namespace wk::course
