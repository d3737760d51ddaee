/*
 * Looks through a course's question content for traps: places where a pupil sees the solution,
 * where the evaluation accepts a wrong answer or refuses a right spelling, and tips or texts that
 * are never shown. Each contentTraps overload reads one question type together with the lesson
 * context and hands its fields to helpers in the anonymous namespace. Each helper tests one kind
 * of trap and appends a field name and German advice to the Traps list passed in. Further
 * functions check the pages' extra texts, picture texts, judgement texts, and the places where the
 * course password appears.
 */
#include "coursechecks.h"

#include "matchinglogic.h"
#include "openlogic.h"
#include "programstate.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace wk::course {

namespace {

// Callers pass k + 1, so fields count from 1: ("Antwort", 2) gives "Antwort 2".
QString numbered(const char* name, int k) { return QString::fromUtf8(name) + u' ' + QString::number(k); }

QString quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("“"); }

// A tip that names every answer in the order of the fields hands the pupil
// the whole solution. Answers of one or two characters are left out: they
// stand in almost any text by chance.
bool namesAnswersInOrder(const QString& tip, const QStringList& answers)
{
    // Each answer is searched case-insensitively from the end of the previous match, so the
    // answers must appear in order and must not overlap. A single answer shorter than three
    // characters makes the whole check false. Example: "Der Schenkel und der Scheitel" with
    // {Schenkel, Scheitel} finds index 4, continues from 12 and finds index 21: true. With the
    // answers reversed it gives false.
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

// Only a tip with visible text is reported; the caller gives the reason it never shows.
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

// Every pair is compared; the length test also drops the self pair and equal texts. The break
// reports each shorter answer once, at its first longer match. Example: "Winkel" and
// "Winkelhalbierende" lock at "Winkel".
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
    // at counts the equal leading characters, and only at > 0 is reported. "ein spitzer" against
    // "ein Spitzer" gives at = 4 and a trap. A difference in the first letter alone, "Spitz"
    // against "spitz", is not reported.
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
    // Right "spitz" with others {stumpf} gives "spitz oder stumpf", "stumpf oder spitz", "spitz
    // und stumpf" and "stumpf, spitz".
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
    // Blanks are dropped when ignoreBlanks is 1, empty right answers never match, and the
    // exclusion term turns an answer down when it appears anywhere in it, in any case.
    if (q.ignoreBlanks.toNumber() == 1)
        answer.remove(u' ');
    const double mode = q.comparisonMode.toNumber();
    const bool right = std::any_of(q.rightAnswers.begin(), q.rightAnswers.end(), [&](const QString& r) {
        return !r.isEmpty() && openq::matches(answer, r, mode);
    });
    const QString exclusion = q.exclusionTerm.trimmed();
    return right && (exclusion.isEmpty() || !answer.contains(exclusion, Qt::CaseInsensitive));
}

// The whole evaluation of an open answer: a right answer, else the number
// range (which reads only the digits of the answer), then the exclusion.
bool acceptedWithRange(const OpenQuestion& q, QString answer)
{
    if (q.ignoreBlanks.toNumber() == 1)
        answer.remove(u' ');
    const double mode = q.comparisonMode.toNumber();
    bool right = std::any_of(q.rightAnswers.begin(), q.rightAnswers.end(), [&](const QString& r) {
        return !r.isEmpty() && openq::matches(answer, r, mode);
    });
    // Only when no right answer matches: the answer is cut down to digits and points, and its
    // leading number must lie between the numbers of right answers 2 and 3; answer 1 is no bound.
    // The exclusion is then tested against the cut-down text. Example: bounds 7 and 9, "8 dm"
    // gives 8 and counts.
    if (!right && q.numberRange.toNumber() == 1) {
        answer = openq::digitsAndPoints(answer);
        const double value = openq::leadingNumber(answer);
        right = openq::leadingNumber(q.rightAnswers[1]) <= value && value <= openq::leadingNumber(q.rightAnswers[2]);
    }
    const QString exclusion = q.exclusionTerm.trimmed();
    return right && (exclusion.isEmpty() || !answer.contains(exclusion, Qt::CaseInsensitive));
}

// A length with the wrong unit ("8 dm" for "8 cm"): the number range sees
// only its digits and takes it as right.
void unitIgnored(Traps& traps, const OpenQuestion& q)
{
    // Only with the number range on. The unit comes from the first right answer that shows a
    // number followed by one of the units, but the number always comes from right answer 1. Each
    // other unit is tried with a decimal comma, e.g. 8.5 becomes "8,5 dm", and the first accepted
    // probe is reported, so this adds at most one trap.
    if (q.numberRange.toNumber() != 1)
        return;
    static const QRegularExpression unit(QStringLiteral("\\d\\s*(mm|cm|dm|km|m)\\b"));
    QString shown;
    for (const QString& r : q.rightAnswers) {
        if (const auto m = unit.match(r); m.hasMatch()) {
            shown = m.captured(1);
            break;
        }
    }
    if (shown.isEmpty())
        return;
    const double number = openq::leadingNumber(openq::digitsAndPoints(q.rightAnswers[0]));
    for (const QString& other : {QStringLiteral("dm"), QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("m"),
                                 QStringLiteral("km")}) {
        if (other == shown)
            continue;
        const QString probe = QString::number(number).replace(u'.', u',') + u' ' + other;
        if (acceptedWithRange(q, probe)) {
            traps.append({QStringLiteral("Zahlenbereich"),
                          QStringLiteral("%1 zählt als richtig: der Zahlenbereich liest nur die Ziffern und übergeht "
                                         "die Einheit; den Zahlenbereich abschalten und die Antworten mit Einheit "
                                         "einzeln angeben, oder im Fragetext nur die Zahl verlangen")
                              .arg(quoted(probe))});
            return;
        }
    }
}

// Spellings a pupil types for a right answer that an exact comparison
// refuses: the small letter at the start ("radius" for "Radius") and the
// other spelling of the adjectives on "-klig" ("spitzwinkelig").
QStringList knownVariants(const QString& answer)
{
    // At most two variants: the answer with a small first letter, and the answer with "klig" and
    // "kelig" swapped before an optional e, em, en, er or es at a word's end. Example:
    // "Spitzwinklige" gives "spitzwinklige" and "Spitzwinkelige". The short form is tried first,
    // so a text with both forms only has its "klig" lengthened.
    QStringList out;
    if (!answer.isEmpty() && answer[0].isUpper())
        out << answer[0].toLower() + answer.mid(1);
    static const QRegularExpression shortForm(QStringLiteral("klig(?=(e[mnrs]?)?\\b)"));
    static const QRegularExpression longForm(QStringLiteral("kelig(?=(e[mnrs]?)?\\b)"));
    QString other = answer;
    if (answer.contains(shortForm))
        other.replace(shortForm, QStringLiteral("kelig"));
    else if (answer.contains(longForm))
        other.replace(longForm, QStringLiteral("klig"));
    if (other != answer)
        out << other;
    return out;
}

// Where no colour help runs (a test, the short-code layout, the falling
// words, colour help 2), a field takes only the spellings written down.
void exactSpelling(Traps& traps, const QString& field, const QString& first, const QStringList& accepted,
                   const QString& where)
{
    // A variant counts as covered only when an accepted entry equals it exactly, case included.
    for (const QString& variant : knownVariants(first.trimmed())) {
        if (!accepted.contains(variant))
            traps.append({field, QStringLiteral("%1 zählt nicht als richtig: %2 gilt nur, was genau so eingetragen "
                                                "ist; %1 als weitere Antwort eintragen")
                                     .arg(quoted(variant), where)});
    }
}

// The question text that lists every answer in the order of the fields:
// copying it gives full points.
void questionTextInOrder(Traps& traps, const QString& text, const QStringList& answers)
{
    if (namesAnswersInOrder(text, answers))
        traps.append({QStringLiteral("Fragetext"),
                      QStringLiteral("der Fragetext nennt alle Antworten in der Reihenfolge der Felder (%1); wer "
                                     "sie der Reihe nach abschreibt, hat alles richtig: anders ordnen oder nur "
                                     "einen Teil nennen")
                          .arg(answers.join(QStringLiteral(", ")))});
}

} // namespace

Traps contentTraps(const OpenQuestion& q, const LessonContext&)
{
    Traps traps;
    // The unit check runs in every comparison mode; the hedge checks only in modes 3 and 4, whose
    // "enthält" comparison the trap text names.
    unitIgnored(traps, q);
    const double mode = q.comparisonMode.toNumber();
    if (mode != 3 && mode != 4)
        return traps;
    // The other choices a pupil may hedge with: the anticipated wrong
    // answers and the wrong options of the fallback choice.
    QStringList others;
    // Wrong answers are taken as written, and fallback options only when their key is not 1 and
    // they are not already listed. With neither, "etwas anderes" still tests whether a hedge with
    // an arbitrary word counts.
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
        // Each of the six right answers gives at most one trap, at the first hedge the evaluation
        // accepts. Example: right "spitz", wrong "stumpf": "spitz oder stumpf" contains "spitz"
        // and counts.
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
    // Outside a test, help turns free below 50 %: then a tip 1 that only
    // its deduction hides is offered after all.
    const double tip1Deduction = lesson.test ? q.tip1Deduction.toNumber() : 0;
    const bool tip1 = matchingOffersTip1(setup, matchingTip1Deduction(q, tip1Deduction), q.points.toNumber(),
                                         lesson.tips);
    const bool exact = lesson.test || setup.colourHelpLevel == 2;
    const QString exactWhere = lesson.test                ? QStringLiteral("in einem Test")
                               : setup.shortCode          ? QStringLiteral("in der Kurzform ohne Farbhilfe")
                                                          : QStringLiteral("ohne Farbhilfe");
    QStringList answers;
    for (int i = 0; i < 5; ++i) {
        const QString first = q.firstAnswers[i];
        if (first.trimmed().isEmpty())
            continue;
        answers << first.trimmed();
        // When dotting every second letter leaves the trimmed answer unchanged, tip 1 shows the
        // whole answer.
        if (tip1 && dotEverySecondLetter(first) == first.trimmed())
            traps.append({numbered("Antwort", i + 1),
                          QStringLiteral("Tipp 1 setzt Punkte an jede zweite Stelle und zeigt %1 damit ganz; ein "
                                         "Abzug so hoch wie die Punkte verbirgt ihn nicht, denn unter 50 % sind "
                                         "Hilfen kostenlos: Kurzform oder Listenform nehmen oder eine längere "
                                         "erste Antwort")
                              .arg(quoted(first.trimmed()))});
        // The second and third answers are compared with the untrimmed first answer.
        wrongCaseAccepted(traps, first,
                          {{numbered("Zweite Antwort", i + 1), q.secondAnswers[i]},
                           {numbered("Dritte Antwort", i + 1), q.thirdAnswers[i]}});
        if (exact)
            exactSpelling(traps, numbered("Antwort", i + 1), first,
                          {first.trimmed(), q.secondAnswers[i], q.thirdAnswers[i]}, exactWhere);
        const int level = setup.colourHelpLevel;
        // Early locking is looked for only outside tests and with colour help 0 or 1; level 1
        // compares without regard to case.
        if (!lesson.test && (level == 0 || level == 1)) {
            locksEarly(traps,
                       {{numbered("Antwort", i + 1), first},
                        {numbered("Zweite Antwort", i + 1), q.secondAnswers[i]},
                        {numbered("Dritte Antwort", i + 1), q.thirdAnswers[i]}},
                       level == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
    }
    // Tip 2 is checked only when the lesson offers tips; the question text is checked in every
    // case.
    if (lesson.tips)
        tipInSolutionOrder(traps, "Tipp 2", q.tip2Text, answers);
    questionTextInOrder(traps, q.questionText, answers);
    return traps;
}

Traps contentTraps(const GapTextQuestion& q, const LessonContext&)
{
    Traps traps;
    const QString why = QStringLiteral("ein Lückentext hat keine Tipp-Knöpfe");
    tipNeverShown(traps, "Tipp 1", q.tip1Text, why);
    tipNeverShown(traps, "Tipp 2", q.tip2Text, why);
    // The panels fill column by column (three columns of three), so the
    // pupil reads them row by row: right choices in the order of the gaps,
    // in either reading, read as the solution.
    const double count = q.gapCount.toNumber();
    // Only 3 to 9 gaps are checked.
    if (count < 3 || count > 9)
        return traps;
    // For each gap in order, the unused panel whose choice equals the gap's expected text and has
    // the smallest place is taken; used keeps one panel from serving two gaps. A gap with no such
    // panel leaves at at -1, which is never above last, so it fails, as does a place not after the
    // last one.
    auto inOrder = [&](auto place) {
        std::array<bool, 9> used{};
        int last = -1;
        for (int g = 0; g < int(count); ++g) {
            int at = -1;
            int panel = -1;
            for (int k = 0; k < 9; ++k) {
                if (used[k] || q.gaps[g].expected.isEmpty() || q.gaps[k].choice != q.gaps[g].expected)
                    continue;
                if (at < 0 || place(k) < at) {
                    at = place(k);
                    panel = k;
                }
            }
            if (at <= last)
                return false;
            used[panel] = true;
            last = at;
        }
        return true;
    };
    // Panel k sits in row k % 3 and column k / 3, so in row reading panel 1 (left, middle) is
    // place 3 and panel 3 (middle, top) is place 1; column reading keeps the index.
    const bool rows = inOrder([](int k) { return (k % 3) * 3 + k / 3; });
    const bool columns = inOrder([](int k) { return k; });
    // One trap at most; when both readings show the solution, the text names the row reading.
    if (rows || columns)
        traps.append({QStringLiteral("Auswahl 1"),
                      QStringLiteral("die richtigen Auswahlfelder stehen in der Reihenfolge der Lücken, %1; die "
                                     "Felder füllen sich spaltenweise (Auswahl 1 bis 3 links untereinander, 4 bis 6 "
                                     "in der Mitte): die Auswahl so mischen, dass weder Zeilen noch Spalten die "
                                     "Lösung der Reihe nach zeigen")
                          .arg(rows ? QStringLiteral("Zeile für Zeile von links nach rechts gelesen")
                                    : QStringLiteral("Spalte für Spalte von oben nach unten gelesen"))});
    return traps;
}

Traps contentTraps(const LongMatchQuestion& q, const LessonContext& lesson)
{
    Traps traps;
    // Variant code 2 is the falling words: it hides the tips and, like a test or colour help 2,
    // takes only exact spellings.
    const bool falling = q.variantCode == 2;
    if (falling) {
        const QString why = QStringLiteral("das Spiel mit fallenden Wörtern deckt das Fenster mit den Tipp-Knöpfen zu");
        tipNeverShown(traps, "Tipp 1", q.tip1Text, why);
        tipNeverShown(traps, "Tipp 2", q.tip2Text, why);
    } else if (q.secretWriting == 1) {
        tipNeverShown(traps, "Tipp 1", q.tip1Text,
                      QStringLiteral("bei Geheimschrift öffnet Tipp 1 das Geheimalphabet"));
    }
    const bool exact = lesson.test || falling || q.colourHelpLevel == 2;
    const QString exactWhere = lesson.test ? QStringLiteral("in einem Test")
                               : falling   ? QStringLiteral("bei fallenden Wörtern")
                                           : QStringLiteral("ohne Farbhilfe");
    QStringList answers;
    for (int k = 0; k < 5; ++k) {
        const QString first = q.firstAnswers[k].trimmed();
        if (first.isEmpty())
            continue;
        answers << first;
        const QString& second = q.secondAnswers[k];
        wrongCaseAccepted(traps, first, {{numbered("Zweite Antwort", k + 1), second}});
        if (exact)
            exactSpelling(traps, numbered("Antwort", k + 1), first, {first, second}, exactWhere);
        const int level = int(q.colourHelpLevel);
        // Early locking is looked for outside falling words and tests, always with colour help 1,
        // and with colour help 0 only for first answers longer than two characters.
        if (!falling && !lesson.test && (level == 1 || (level == 0 && first.size() > 2)))
            locksEarly(traps, {{numbered("Antwort", k + 1), first}, {numbered("Zweite Antwort", k + 1), second}},
                       level == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    // With secret writing, tip 1 and the question text are left out of the order checks.
    if (lesson.tips && !falling) {
        if (q.secretWriting != 1)
            tipInSolutionOrder(traps, "Tipp 1", q.tip1Text, answers);
        tipInSolutionOrder(traps, "Tipp 2", q.tip2Text, answers);
    }
    if (q.secretWriting != 1)
        questionTextInOrder(traps, q.questionText, answers);
    // Reported when flashes run at all and a flash costs nothing: free flashes are left, or the
    // deduction is 0 or less. The field named is the one to change.
    if (q.flashSpeed > 0 && (q.freeFlashes > 0 || q.flashDeduction <= 0))
        traps.append({q.freeFlashes > 0 ? QStringLiteral("Freie Blitze") : QStringLiteral("Abzug Blitzwort"),
                      QStringLiteral("ein Blitz ohne Abzug zeigt alle Antworten nacheinander; Freie Blitze 0 und "
                                     "einen Abzug setzen")});
    return traps;
}

Traps extraTextTraps(const QStringList& pageExtraTexts)
{
    // The hint above the picture appears with the first page that has an
    // extra text and stays for the other pages; on a page without one a
    // click on the picture shows an empty grey box.
    Traps traps;
    // No extra text anywhere gives no traps; otherwise each empty page is reported, counted from
    // 1.
    const bool any = std::any_of(pageExtraTexts.begin(), pageExtraTexts.end(),
                                 [](const QString& t) { return !t.trimmed().isEmpty(); });
    if (!any)
        return traps;
    for (int k = 0; k < pageExtraTexts.size(); ++k) {
        if (pageExtraTexts[k].trimmed().isEmpty())
            traps.append({QStringLiteral("Seite %1 Zusatztext").arg(k + 1),
                          QStringLiteral("leer, aber eine andere Seite hat einen: hier steht dann auch „Klicke für "
                                         "mehr Information auf das Bild!“ und ein Klick zeigt ein leeres graues "
                                         "Feld; einen Zusatztext schreiben")});
    }
    return traps;
}

// Every non-empty right answer, trimmed, in array order.
QStringList answersToFind(const OpenQuestion& q)
{
    QStringList out;
    for (const QString& r : q.rightAnswers) {
        if (!r.trimmed().isEmpty())
            out << r.trimmed();
    }
    return out;
}

QStringList answersToFind(const MatchingQuestion& q)
{
    // Only rows with a first answer count; their second and third answers are added when not
    // empty.
    QStringList out;
    for (int i = 0; i < 5; ++i) {
        if (q.firstAnswers[i].trimmed().isEmpty())
            continue;
        for (const QString& a : {q.firstAnswers[i], q.secondAnswers[i], q.thirdAnswers[i]}) {
            if (!a.trimmed().isEmpty())
                out << a.trimmed();
        }
    }
    return out;
}

QStringList answersToFind(const LongMatchQuestion& q)
{
    QStringList out;
    for (int i = 0; i < 5; ++i) {
        if (q.firstAnswers[i].trimmed().isEmpty())
            continue;
        for (const QString& a : {q.firstAnswers[i], q.secondAnswers[i]}) {
            if (!a.trimmed().isEmpty())
                out << a.trimmed();
        }
    }
    return out;
}

// Answers shorter than four characters are skipped, and an answer already named in another case is
// reported once. A match needs a word start before the answer but no end, so "Kathete" is found in
// "Katheten". A text word of five or more letters that begins the answer and is at most two
// characters shorter also counts: "Kathete" in the text for the answer "Katheten".
Traps pictureTextTraps(const QString& field, const QString& text, const QStringList& answers)
{
    // An answer stands in the text, or a word of the text is an answer but
    // for its ending ("Kathete" for "Katheten"). Short answers stand in
    // almost any text by chance.
    static const QRegularExpression wordPattern(QStringLiteral("\\w{5,}"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList named;
    for (const QString& answer : answers) {
        if (answer.size() < 4 || named.contains(answer, Qt::CaseInsensitive))
            continue;
        const QRegularExpression whole(QStringLiteral("\\b") + QRegularExpression::escape(answer),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
        bool found = whole.match(text).hasMatch();
        for (const auto& m : wordPattern.globalMatch(text)) {
            const QString word = m.captured(0);
            found = found || (answer.startsWith(word, Qt::CaseInsensitive) && answer.size() - word.size() <= 2);
        }
        if (found)
            named << answer;
    }
    if (named.isEmpty())
        return {};
    return {{field, QStringLiteral("nennt %1, was der Schüler selbst finden soll, und ist vor der Antwort zu sehen; "
                                   "ein Bild oder einen Text ohne die Lösung nehmen")
                        .arg(quoted(named.join(QStringLiteral("“, „"))))}};
}

// The texts are labelled X0 to X5. Punkt, Punkte, Fehlerdatei and Prozent count only as whole
// words in any case, while a percent sign counts anywhere; each text reports its first match.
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

// An empty or blank password gives no places. The search is a case-insensitive substring test,
// stopped once limit places are found, so a limit of 0 or less gives none.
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
    // Each place shows as its file, or as "file (field)" when it has a field name.
    for (const CourseText& p : places)
        where << (p.field.isEmpty() ? p.file : p.file + QStringLiteral(" (") + p.field + u')');
    return QStringLiteral("%1 steht auch in %2; wer es dort liest, errät das Passwort: ein Wort wählen, das in "
                          "keinem Text des Kurses vorkommt")
        .arg(quoted(password.trimmed()), where.join(QStringLiteral(", ")));
}

} // namespace wk::course
