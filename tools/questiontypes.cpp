/*
 * Holds everything the course tool knows about each question type: how to turn a question file
 * into readable JSON and back, and how to check it. makeOps binds a type's reader and writer into
 * a TypeOps with default values, field order and three lambdas, and types() keeps one TypeOps per
 * type code. A check reads the bytes, runs the matching checkQuestion overload, then adds content
 * traps and texts drawn in pictures, collecting everything in a Findings that can also write each
 * line to a report. writeJson prints JSON with keys in field order instead of QJsonObject's sorted
 * order.
 */
#include "questiontypes.h"

#include "cp1252.h"
#include "files.h"
#include "gaptextfile.h"
#include "infofile.h"
#include "lessonfile.h"
#include "longmatchfile.h"
#include "matchingfile.h"
#include "monofile.h"
#include "multifile.h"
#include "openfile.h"
#include "paths.h"
#include "picturesfile.h"
#include "forms.h"
#include "twips.h"

#include <QCollator>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace wk::course {

namespace {

// Builds a numbered field label such as "Antwort 3" for the messages.
QString n(const char* name, int k) { return QString::fromUtf8(name) + u' ' + QString::number(k); }

// ---- content traps that only show while a pupil works ---------------------

QString decimal(double x) { return QString::number(x, 'g', 6).replace(u'.', u','); }

// A click into an answer box selects at most five underscores, so a longer
// run leaves underscores behind that the pupil has to find and delete.
void placeholderRuns(Findings& f, const QString& field, const QString& text)
{
    // run counts the underscores in a row and starts again at any other character. For example,
    // "a_______b" gives 7, which is over five, so it is an error.
    int run = 0;
    int longest = 0;
    for (const QChar c : text) {
        run = c == u'_' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest > 5)
        f.error(field, QStringLiteral("%1 Unterstriche in Folge; ein Klick markiert höchstens fünf, der Rest bleibt "
                                      "stehen")
                           .arg(longest));
}

// With every field wrong the pupil must end at 0 points; a smaller total
// deduction leaves points for a completely wrong answer.
void deductionCoversPoints(Findings& f, double points, int fields, double perField)
{
    // The 1e-9 absorbs rounding in fields times perField. For example, 2 points, 3 fields and 0.5
    // per field take only 1.5, so it is an error, and ceil(2/3·100)/100 = 0.67 is offered as the
    // smallest deduction that works.
    if (fields > 0 && points > fields * perField + 1e-9)
        f.error(QStringLiteral("Abzug je Fehler"),
                QStringLiteral("alle %1 Felder falsch kosten nur %2 von %3 Punkten; der Abzug muss mindestens %4 sein")
                    .arg(fields)
                    .arg(decimal(fields * perField), decimal(points), decimal(std::ceil(points / fields * 100) / 100)));
}


// A label with word wrap breaks a text wider than itself into a second line,
// which runs into the row below: measured with the window's own font.
void fitsLabel(Findings& f, const QString& field, const QString& text, const QFont& font, int widthTwips)
{
    if (text.isEmpty())
        return;
    // The width is measured in pixels with the given font and converted into twips so it can be
    // compared with the field width.
    const double twips = labelTwips(text, font);
    if (twips > widthTwips)
        f.error(field, QStringLiteral("der Text ist breiter als sein Feld (%1 statt %2 Twips) und bricht in die "
                                      "nächste Zeile um; kürzer fassen")
                           .arg(qRound(twips))
                           .arg(widthTwips));
}

// The source shown under each column, by picture count and arrangement
// number (the window's table; four pictures with arrangement 4 as we chose).
std::array<int, 5> arrangedSources(int count, int arrangement)
{
    // Each row is an arrangement from 0 to 4, and entry c is the source number shown under column
    // c. The slots past the picture count stay 0 and are never read.
    static const std::array<std::array<int, 5>, 5> three = {{{3, 2, 1}, {1, 3, 2}, {2, 1, 3}, {1, 3, 2}, {3, 1, 2}}};
    static const std::array<std::array<int, 5>, 5> four = {
        {{4, 3, 2, 1}, {4, 1, 3, 2}, {2, 4, 1, 3}, {2, 1, 4, 3}, {1, 4, 3, 2}}};
    static const std::array<std::array<int, 5>, 5> five = {
        {{3, 4, 2, 5, 1}, {4, 1, 3, 5, 2}, {2, 5, 4, 1, 3}, {2, 1, 5, 3, 4}, {5, 1, 4, 3, 2}}};
    if (arrangement >= 0 && arrangement <= 4) {
        if (count == 3)
            return three[arrangement];
        if (count == 4)
            return four[arrangement];
        if (count == 5)
            return five[arrangement];
    }
    return {1, 2, 3, 4, 5}; // other numbers leave every source at its design place
}

void arrangementHidesSolution(Findings& f, int count, double arrangement)
{
    // An arrangement with a fraction becomes -1, which falls back to the unmoved order, so every
    // source is then reported as standing under its own target.
    const int a = arrangement == std::floor(arrangement) ? int(arrangement) : -1;
    const auto columns = arrangedSources(count, a);
    QStringList own;
    for (int c = 0; c < count; ++c) {
        // A source stands under its own target when its column holds its own number. For example,
        // three pictures with arrangement 0 give {3, 2, 1}, which leaves source 2 in column 2.
        if (columns[c] == c + 1)
            own << QString::number(c + 1);
    }
    if (own.isEmpty())
        return;
    QStringList good;
    // The message offers every arrangement from 0 to 4 that moves all the sources for this picture
    // count.
    for (int k = 0; k <= 4; ++k) {
        const auto other = arrangedSources(count, k);
        bool mixed = true;
        for (int c = 0; c < count; ++c)
            mixed = mixed && other[c] != c + 1;
        if (mixed)
            good << QString::number(k);
    }
    f.error(QStringLiteral("Anordnung"),
            QStringLiteral("Quellbild %1 steht schon unter seinem eigenen Ziel; bei %2 Bildern vertauscht alle: "
                           "Anordnung %3")
                .arg(own.join(QStringLiteral(", ")))
                .arg(count)
                .arg(good.join(QStringLiteral(", "))));
}

// Captions that sort in the order of the solution ("Bild 1", "Bild 2" ...)
// tell the pupil where each source belongs.
void captionsGiveAway(Findings& f, const std::array<QString, 5>& captions, int count)
{
    // Numeric mode sorts "Bild 2" before "Bild 10", and the comparison ignores case.
    QCollator collator{QLocale(QLocale::German)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList shown;
    for (int k = 0; k < count; ++k) {
        if (!captions[k].trimmed().isEmpty())
            shown << captions[k].trimmed();
    }
    // Blank captions are left out, and fewer than two shown captions cannot give away an order.
    if (shown.size() < 2)
        return;
    // Any pair out of rising order, or equal, means the captions do not follow the solution.
    for (int k = 1; k < shown.size(); ++k) {
        if (collator.compare(shown[k - 1], shown[k]) >= 0)
            return;
    }
    f.error(QStringLiteral("Quellbild-Text 1"),
            QStringLiteral("die Bildtexte „%1“ stehen in der Reihenfolge der Lösung und verraten sie")
                .arg(shown.join(QStringLiteral("“, „"))));
}

// Modes 3 and 4 are the "contains" comparisons, as shadowedBy treats them: 3 keeps case and 4, the
// final branch there, ignores it.
bool containsMode(double mode) { return mode == 3 || mode == 4; }

// Whether an earlier right answer always matches first wherever this one
// would, so that this one never decides.
bool shadowedBy(const QString& earlier, const QString& later, double mode)
{
    // Mode 1 compares exactly, mode 2 ignores case, mode 3 tests containment, and any other mode
    // tests containment ignoring case. For example, in mode 3 an earlier "Rom" shadows a later
    // "Romulus".
    if (mode == 1)
        return earlier == later;
    if (mode == 2)
        return earlier.compare(later, Qt::CaseInsensitive) == 0;
    if (mode == 3)
        return later.contains(earlier);
    return later.contains(earlier, Qt::CaseInsensitive);
}

void openAnswerTraps(const OpenQuestion& q, Findings& f)
{
    const double mode = q.comparisonMode.toNumber();
    for (int k = 0; k < 6; ++k) {
        const QString& answer = q.rightAnswers[k];
        if (answer.isEmpty())
            continue;
        // In a contains mode an answer of one or two characters also matches unrelated input.
        if (containsMode(mode) && answer.size() <= 2)
            f.error(n("Richtige Antwort", k + 1),
                    QStringLiteral("„%1“ ist zu kurz für „enthält“: es steckt auch in ganz anderen Antworten")
                        .arg(answer));
        // An answer shadowed by an earlier non-empty one never decides, so its empty feedback can
        // never show. Test lessons are not asked for feedback at all.
        bool shadowed = false;
        for (int j = 0; j < k; ++j)
            shadowed = shadowed || (!q.rightAnswers[j].isEmpty() && shadowedBy(q.rightAnswers[j], answer, mode));
        if (!shadowed && !f.testLesson && q.rightFeedback[k].trimmed().isEmpty())
            f.error(n("Rückmeldung richtig", k + 1),
                    QStringLiteral("leer, obwohl Richtige Antwort %1 („%2“) passen kann: die Rückmeldung bliebe leer")
                        .arg(k + 1)
                        .arg(answer));
    }
    // The wrong-answer search compares with "contains, ignoring case".
    const double wrongMode = q.wrongAnswerSearch == 1 ? 4 : mode;
    // Wrong answers are checked for length only when their comparison is a contains mode.
    for (int k = 0; k < 5; ++k) {
        const QString& answer = q.wrongAnswers[k];
        if (!answer.isEmpty() && containsMode(wrongMode) && answer.size() <= 2)
            f.error(n("Falsche Antwort", k + 1),
                    QStringLiteral("„%1“ ist zu kurz für „enthält“: es steckt auch in richtigen Antworten")
                        .arg(answer));
    }
    placeholderRuns(f, QStringLiteral("Vorgabe"), q.presetAnswer);
}

void checkKeys(Findings& f, const std::array<QString, 5>& answers, const std::array<double, 5>& keys, bool single)
{
    // shown counts the answers that have text and right counts the keys set to 1. Any key other
    // than 0 or 1 is an error on its own.
    int right = 0;
    int shown = 0;
    for (int k = 0; k < 5; ++k) {
        if (!answers[k].isEmpty())
            ++shown;
        if (keys[k] != 0 && keys[k] != 1)
            f.error(n("Schlüssel", k + 1), QStringLiteral("nur 0 oder 1"));
        if (keys[k] == 1) {
            ++right;
            if (answers[k].isEmpty())
                f.error(n("Schlüssel", k + 1), QStringLiteral("richtige Antwort ohne Text"));
        }
    }
    if (shown < 2)
        f.error(QStringLiteral("Antwort 1"), QStringLiteral("mindestens zwei Antworten nötig"));
    if (right == 0)
        f.error(QStringLiteral("Schlüssel 1"), QStringLiteral("keine Antwort ist als richtig markiert"));
    // single is true for mono choice, where a second right answer is an error.
    if (single && right > 1)
        f.error(QStringLiteral("Schlüssel 1"),
                QStringLiteral("bei Mono Choice darf nur eine Antwort richtig sein (%1 markiert)").arg(right));
}

void checkQuestion(const MonoQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points);
    f.attempts(q.attemptsAllowed);
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction}, {"Abzug Tipp 2", q.tip2Deduction},
                  {"Abzug Lexikon", q.lexiconDeduction}, {"Abzug Bild", q.pictureDeduction}});
    // Mono keys are copied into doubles so that checkKeys can serve both this type and multiple
    // choice, whose keys are Values read with toNumber.
    std::array<double, 5> keys{};
    for (int k = 0; k < 5; ++k)
        keys[k] = q.keys[k];
    checkKeys(f, q.answers, keys, true);
    for (int k = 0; k < 5; ++k)
        fitsLabel(f, n("Antwort", k + 1), q.answers[k], arial(12, true), kMonoAnswerWidth);
    // The pictures are handed back by field name for the caller.
    p = {{"Fragebild", q.questionPicture}, {"Vorschaubild", q.previewPicture}, {"Zusatzbild", q.extraPicture}};
}

void checkQuestion(const MultiQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points);
    f.attempts(q.attemptsAllowed);
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction}, {"Abzug Tipp 2", q.tip2Deduction},
                  {"Abzug Lexikon", q.lexiconDeduction}, {"Abzug Bild", q.pictureDeduction},
                  {"Abzug je Fehler", q.deductionPerError}});
    std::array<double, 5> keys{};
    for (int k = 0; k < 5; ++k)
        keys[k] = q.keys[k].toNumber();
    checkKeys(f, q.answers, keys, false);
    int shown = 0;
    for (int k = 0; k < 5; ++k) {
        fitsLabel(f, n("Antwort", k + 1), q.answers[k], arial(12, true), kMultiAnswerWidth);
        shown += q.answers[k].isEmpty() ? 0 : 1;
    }
    // The deduction is measured against the answers that are shown, not all five slots.
    deductionCoversPoints(f, q.points, shown, q.deductionPerError);
    p = {{"Fragebild", q.questionPicture}, {"Vorschaubild", q.previewPicture}, {"Zusatzbild", q.extraPicture}};
}

void checkQuestion(const OpenQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points);
    f.attempts(q.attemptsAllowed);
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction}, {"Abzug Tipp 2", q.tip2Deduction},
                  {"Abzug Lexikon", q.lexiconDeduction}, {"Abzug Bild", q.pictureDeduction},
                  {"Ersatzpunkte", q.fallbackPoints}});
    if (std::all_of(q.rightAnswers.begin(), q.rightAnswers.end(), [](const QString& s) { return s.isEmpty(); }))
        f.error(QStringLiteral("Richtige Antwort 1"), QStringLiteral("keine richtige Antwort angegeben"));
    const double mode = q.comparisonMode.toNumber();
    // The check runs on the number, so a missing or text value reads as whatever toNumber gives
    // and is reported unless that is 1 to 4.
    if (mode != 1 && mode != 2 && mode != 3 && mode != 4)
        f.error(QStringLiteral("Vergleichsart"), QStringLiteral("nur 1, 2, 3 oder 4 (sonst wird nie etwas erkannt)"));
    // With a number range, right answers 2 and 3 (indices 1 and 2) are the bounds. Both must parse
    // after conversion to code page 1252, and the lower one must come first.
    if (q.numberRange.toNumber() == 1) {
        const auto low = parseNumber(toCp1252(q.rightAnswers[1]));
        const auto high = parseNumber(toCp1252(q.rightAnswers[2]));
        if (!low || !high || *low > *high)
            f.error(QStringLiteral("Zahlenbereich"),
                    QStringLiteral("Richtige Antwort 2 und 3 müssen Zahlen mit Punkt sein, die kleinere zuerst"));
    }
    // With the fallback choice on, at least one option must have text and a key of 1.
    if (q.fallbackSwitch == 1) {
        bool right = false;
        for (int k = 0; k < 5; ++k)
            right = right || (q.fallbackKeys[k] == 1 && !q.fallbackOptions[k].isEmpty());
        if (!right)
            f.error(QStringLiteral("Ersatzauswahl"), QStringLiteral("keine Ersatzantwort ist als richtig markiert"));
    }
    openAnswerTraps(q, f);
    p = {{"Fragebild", q.questionPicture}, {"Vorschaubild", q.previewPicture}, {"Zusatzbild", q.extraPicture}};
}

void checkQuestion(const MatchingQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points.toNumber());
    f.attempts(q.attemptsAllowed.toNumber());
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction.toNumber()}, {"Abzug Tipp 2", q.tip2Deduction.toNumber()},
                  {"Abzug Lexikon", q.lexiconDeduction.toNumber()}, {"Abzug Bild", q.pictureDeduction},
                  {"Abzug je Fehler", q.deductionPerWrongField}});
    // A field counts as used when its first answer is not blank, and with any list layout other
    // than 1 it also needs a statement.
    int used = 0;
    for (int k = 0; k < 5; ++k) {
        if (q.firstAnswers[k].trimmed().isEmpty())
            continue;
        ++used;
        if (q.statements[k].isEmpty() && q.listLayout != 1)
            f.error(n("Aussage", k + 1), QStringLiteral("das Feld hat eine Antwort, aber keine Aussage"));
    }
    if (used == 0)
        f.error(QStringLiteral("Antwort 1"), QStringLiteral("keine Antwort angegeben, die Frage zeigt kein Feld"));
    if (q.listLayout != 1) {
        // Statements are measured with the font and width that the window uses for the chosen
        // flags.
        const QFont font = q.courierFlag.toNumber() != 0 ? courier(12, true) : arial(12, true);
        const int width = q.shortCodeLayout.toNumber() == 1 ? kMatchingShortCodeStatementWidth : kMatchingStatementWidth;
        for (int k = 0; k < 5; ++k)
            fitsLabel(f, n("Aussage", k + 1), q.statements[k], font, width);
    }
    deductionCoversPoints(f, q.points.toNumber(), used, q.deductionPerWrongField);
    if (q.colourHelpLevel < 0 || q.colourHelpLevel > 2)
        f.error(QStringLiteral("Farbhilfe"), QStringLiteral("nur 0, 1 oder 2"));
    p = {{"Fragebild", q.questionPicture}, {"Vorschaubild", q.previewPicture.toString()},
         {"Zusatzbild", q.extraPicture}};
}

void checkQuestion(const GapTextQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points.toNumber());
    f.attempts(q.attemptsAllowed.toNumber());
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction.toNumber()}, {"Abzug Tipp 2", q.tip2Deduction.toNumber()},
                  {"Abzug Lexikon", q.lexiconDeduction.toNumber()}, {"Abzug Bild", q.pictureDeduction},
                  {"Abzug je Fehler", q.deductionPerWrongGap}});
    const double count = q.gapCount.toNumber();
    // The count must be a whole number from 1 to 9; otherwise the function returns so the per-gap
    // loop never runs with a bad count.
    if (count < 1 || count > 9 || count != std::floor(count)) {
        f.error(QStringLiteral("Anzahl Lücken"), QStringLiteral("nur 1 bis 9"));
        return;
    }
    // Gap g needs the marker "[g]" in the text, an expected filling, and that filling on some
    // choice field. For example, a count of 2 requires "[1]" and "[2]".
    for (int g = 1; g <= count; ++g) {
        const QString marker = QStringLiteral("[%1]").arg(g);
        const QString& expected = q.gaps[g - 1].expected;
        if (!q.gapText.contains(marker))
            f.error(QStringLiteral("Lückentext"), QStringLiteral("die Lücke %1 fehlt im Text").arg(marker));
        if (expected.isEmpty())
            f.error(n("Lücke", g), QStringLiteral("keine richtige Füllung angegeben"));
        else if (std::none_of(q.gaps.begin(), q.gaps.end(), [&](const auto& gap) { return gap.choice == expected; }))
            f.error(n("Lücke", g), QStringLiteral("„%1“ steht auf keinem Auswahlfeld").arg(expected));
    }
    if (q.fontSize == 0)
        f.error(QStringLiteral("Schriftgröße"), QStringLiteral("fehlt (0); der Lückentext braucht eine Schriftgröße, "
                                                               "z. B. 13"));
    deductionCoversPoints(f, q.points.toNumber(), int(count), q.deductionPerWrongGap);
    p = {{"Vorschaubild", q.previewPicture.toString()}, {"Zusatzbild", q.extraPicture}};
}

void checkQuestion(const PicturesQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points.toNumber());
    f.attempts(q.attemptsAllowed.toNumber());
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction.toNumber()}, {"Abzug Tipp 2", q.tip2Deduction.toNumber()},
                  {"Abzug je Fehler", q.deductionPerWrongPicture}});
    const double count = q.pictureCount.toNumber();
    // Any other picture count stops the checks, since the arrangement table only knows 3, 4 and 5.
    if (count != 3 && count != 4 && count != 5) {
        f.error(QStringLiteral("Anzahl Bilder"), QStringLiteral("nur 3, 4 oder 5"));
        return;
    }
    const double arrangement = q.arrangement.toNumber();
    // An arrangement outside 0 to 4 is only a hint, because the window then leaves the pictures
    // unmixed.
    if (arrangement < 0 || arrangement > 4 || arrangement != std::floor(arrangement))
        f.hint(QStringLiteral("Anordnung"), QStringLiteral("nur 0 bis 4 mischen die Bilder"));
    // Sources with a name go into the picture list, while missing ones are errors. Top pictures
    // are always listed.
    for (int k = 0; k < count; ++k) {
        if (q.sourcePictures[k].toString().trimmed().isEmpty())
            f.error(n("Quellbild", k + 1), QStringLiteral("kein Bild angegeben"));
        else
            p.append({n("Quellbild", k + 1), q.sourcePictures[k].toString()});
        p.append({n("Oberes Bild", k + 1), q.topPictures[k]});
    }
    arrangementHidesSolution(f, int(count), arrangement);
    captionsGiveAway(f, q.sourceCaptions, int(count));
    deductionCoversPoints(f, q.points.toNumber(), int(count), q.deductionPerWrongPicture);
}

void checkQuestion(const LongMatchQuestion& q, Findings& f, Pictures& p)
{
    f.points(q.points);
    f.attempts(q.attemptsAllowed);
    f.deductions({{"Abzug Tipp 1", q.tip1Deduction}, {"Abzug Tipp 2", q.tip2Deduction},
                  {"Abzug Lexikon", q.lexiconDeduction}, {"Abzug Bild", q.pictureDeduction},
                  {"Abzug je Fehler", q.deductionPerWrongField}, {"Abzug Blitzwort", q.flashDeduction}});
    if (std::all_of(q.firstAnswers.begin(), q.firstAnswers.end(), [](const QString& s) { return s.isEmpty(); }))
        f.error(QStringLiteral("Antwort 1"), QStringLiteral("keine Antwort angegeben, die Frage zeigt kein Feld"));
    if (q.variantCode != 0 && q.variantCode != 1 && q.variantCode != 2)
        f.error(QStringLiteral("Spielart"), QStringLiteral("nur 0, 1 oder 2"));
    if (q.colourHelpLevel != 0 && q.colourHelpLevel != 1 && q.colourHelpLevel != 2)
        f.error(QStringLiteral("Farbhilfe"), QStringLiteral("nur 0, 1 oder 2"));
    for (const QString& a : q.firstAnswers) {
        // For example, a flash speed of 3000 times a 22-character word gives 66000, which is over
        // 65535, so a hint is added.
        if (q.flashSpeed * a.size() > 65535)
            f.hint(QStringLiteral("Blitzgeschwindigkeit"), QStringLiteral("ein Blitzwort stünde länger als 65 s"));
    }
    int used = 0;
    for (int k = 0; k < 5; ++k) {
        if (q.firstAnswers[k].isEmpty())
            continue;
        ++used;
        placeholderRuns(f, n("Vorgabe", k + 1), q.startTexts[k]);
        QString statement = q.statements[k];
        // A trailing '#' is dropped before the statement is measured.
        if (statement.endsWith(u'#'))
            statement.chop(1);
        if (q.secretWriting == 1)
            continue; // shown in a symbol font, not measured
        // Variant 2 measures against 6735 twips, with a 10-point font for statements over 50
        // characters and 14.25 points otherwise.
        if (q.variantCode == 2)
            fitsLabel(f, n("Aussage", k + 1), statement, arial(statement.size() > 50 ? 10 : 14.25), 6735);
        else
            fitsLabel(f, n("Aussage", k + 1), statement, q.typewriterFlag == 1 ? courier(12) : arial(12), kLongMatchStatementWidth);
    }
    deductionCoversPoints(f, q.points, used, q.deductionPerWrongField);
    p = {{"Vorschaubild", q.previewPicture}, {"Zusatzbild", q.extraPicture}};
}

void checkQuestion(const InfoPage& q, Findings& f, Pictures& p)
{
    // Only the pages up to shownPages() are checked and listed.
    if (q.pageCount.toNumber() > 5)
        f.hint(QStringLiteral("Seitenzahl"), QStringLiteral("es werden nur fünf Seiten gezeigt"));
    QStringList extraTexts;
    for (int k = 0; k < q.shownPages(); ++k) {
        if (q.pages[k].text.trimmed().isEmpty())
            f.hint(n("Seite", k + 1) + QStringLiteral(" Text"), QStringLiteral("die Seite hat keinen Text"));
        p.append({n("Seite", k + 1) + QStringLiteral(" Bild"), q.pages[k].picture});
        extraTexts << q.pages[k].extraText;
    }
    // Traps in the extra texts are weighed across all the shown pages together and reported as
    // warnings.
    for (const Trap& trap : extraTextTraps(extraTexts))
        f.warning(trap.field, trap.text);
}

} // namespace

QString folderOutsideText()
{
    return QStringLiteral("muss ein Ordner im Programmordner sein");
}

QString fileOutsideText(const QString& name)
{
    return QStringLiteral("„%1“ liegt außerhalb des Fragenordners").arg(name);
}

void Findings::add(Finding::Level level, const QString& field, const QString& text)
{
    // Every finding is kept in the list. With a report set, it is also written as "file: field:
    // text", or as "file: text" when the field is empty.
    m_list.append({level, field, text});
    if (!m_report)
        return;
    const QString line = field.isEmpty() ? m_file + QStringLiteral(": ") + text
                                         : m_file + QStringLiteral(": ") + field + QStringLiteral(": ") + text;
    switch (level) {
    case Finding::Level::Error: m_report->error(line); break;
    case Finding::Level::Warning: m_report->warning(line); break;
    case Finding::Level::Hint: m_report->hint(line); break;
    }
}

void Findings::nonNegative(const QString& field, double n)
{
    if (n < 0)
        error(field, QStringLiteral("darf nicht negativ sein"));
}

void Findings::points(double n)
{
    // The points are recorded even when they are not positive, and the caller reads them through
    // fullPoints.
    fullPoints = n;
    if (n <= 0)
        error(QStringLiteral("Punkte"), QStringLiteral("eine Frage braucht mehr als 0 Punkte"));
}

void Findings::attempts(double n)
{
    if (n < 0)
        error(QStringLiteral("Versuche"), QStringLiteral("darf nicht negativ sein"));
    else if (n > 10)
        hint(QStringLiteral("Versuche"), QStringLiteral("mehr als 10 Versuche sind ungewöhnlich"));
}

void Findings::deductions(std::initializer_list<std::pair<const char*, double>> list)
{
    for (const auto& [name, n] : list)
        nonNegative(QString::fromUtf8(name), n);
}

double labelTwips(const QString& text, const QFont& font)
{
    // Twips::kPerPixel and Twips::zoom() turn the font metrics' pixel width into twips.
    return QFontMetricsF(font).horizontalAdvance(text) * Twips::kPerPixel / Twips::zoom();
}

QList<std::pair<QString, QString>> lessonTexts(const Lesson& l)
{
    // These are the lesson's free texts under their field names, followed by the judgement texts
    // X0 to X5.
    QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("Name"), l.head.name},
        {QStringLiteral("Überschrift"), l.head.heading},
        {QStringLiteral("Beschreibung"), l.head.description},
        {QStringLiteral("Bemerkung"), l.head.remark},
        {QStringLiteral("Fremdprogramm-Text"), l.outsideDescription}};
    for (int k = 0; k < 6; ++k)
        fields.append({QStringLiteral("Urteil X%1").arg(k), l.judgementTexts[k]});
    return fields;
}

void checkLessonHead(const Lesson& l, Findings& f)
{
    if (!l.head.lessonMode())
        f.error(QStringLiteral("Modus"), QStringLiteral("nur 0 (Test), 1 (Übung) oder 2 (Kurs)"));
    for (const QString& skipped : l.skipped)
        f.error(QStringLiteral("Fragen"), unknownQuestionMessage(skipped));
    if (l.questions.isEmpty())
        f.error(QStringLiteral("Fragen"), QStringLiteral("die Lektion hat keine Fragen"));
    for (int k = 1; k < 5; ++k) {
        // The thresholds must not rise from T0 to T4. For example, T0 = 80 and T1 = 90 is an error
        // at T1.
        if (l.thresholds[k].toNumber() > l.thresholds[k - 1].toNumber())
            f.error(QStringLiteral("Schwelle T%1").arg(k), QStringLiteral("die Schwellen müssen von T0 bis T4 fallen"));
    }
}

void checkLessonPoints(const Lesson& l, std::optional<double> possible, Findings& f)
{
    // Only information pages: the end always measures 0 %, and any
    // threshold above 0 then picks a text about failing.
    if (possible && *possible == 0 && !l.questions.isEmpty()) {
        // This runs only when the possible points are known to be 0 and the lesson has questions.
        // One threshold error is enough, hence the break.
        for (int k = 0; k < 5; ++k) {
            if (l.thresholds[k].toNumber() > 0) {
                f.error(QStringLiteral("Schwelle T%1").arg(k),
                        QStringLiteral("die Lektion vergibt keine Punkte und endet immer bei 0 %; alle Schwellen "
                                       "auf 0 setzen und Urteil X0 für das Ende schreiben"));
                break;
            }
        }
        for (const Trap& trap : pointlessLessonTraps(l.judgementTexts))
            f.warning(trap.field, trap.text);
    }
}

// ---- texts a picture shows before the answer ------------------------------

namespace {

// The words drawn in a picture: the texts of the SVG drawing it was made
// from, where that lies beside it.
QString drawnWords(const QString& folder, const QString& picture)
{
    // The SVG must lie in the folder under the picture's name in capitals. It is read up to 1 <<
    // 22 bytes, and a missing or unreadable file gives no words.
    if (folder.isEmpty() || picture.trimmed().isEmpty())
        return {};
    const auto bytes = readFile(nativePath(folder + picture.trimmed().toUpper() + QStringLiteral(".svg")), 1 << 22);
    if (!bytes)
        return {};
    QXmlStreamReader xml(*bytes);
    QStringList words;
    // inText counts the open text elements, so characters inside any element nested in a text
    // element are collected too.
    int inText = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            inText += xml.name() == u"text" ? 1 : 0;
            break;
        case QXmlStreamReader::EndElement:
            inText -= xml.name() == u"text" ? 1 : 0;
            break;
        case QXmlStreamReader::Characters:
            if (inText > 0)
                words << xml.text().toString();
            break;
        default: break;
        }
    }
    return words.join(u' ');
}

void shownPictureTexts(Findings& f, const QStringList& answers, const QString& preview, const QString& previewCaption,
                       const QString& extra, const QString& extraCaption)
{
    // Each text is compared with the answers, and every trap found becomes a warning.
    auto warn = [&](const QString& field, const QString& text) {
        for (const Trap& trap : pictureTextTraps(field, text, answers))
            f.warning(trap.field, trap.text);
    };
    // The preview picture and its caption are always checked; the extra picture only when its
    // caption starts with "#".
    if (!preview.trimmed().isEmpty()) {
        warn(QStringLiteral("Vorschaubild"), drawnWords(f.folder, preview));
        warn(QStringLiteral("Vorschaubild-Text"), previewCaption);
    }
    // A caption beginning with "#" shows the extra picture before the question.
    if (!extra.trimmed().isEmpty() && extraCaption.startsWith(u'#')) {
        warn(QStringLiteral("Zusatzbild"), drawnWords(f.folder, extra));
        warn(QStringLiteral("Zusatzbild-Text"), extraCaption);
    }
}

void pictureTexts(const OpenQuestion& q, Findings& f)
{
    shownPictureTexts(f, answersToFind(q), q.previewPicture, q.previewCaption, q.extraPicture, q.extraPictureCaption);
}

void pictureTexts(const MatchingQuestion& q, Findings& f)
{
    shownPictureTexts(f, answersToFind(q), q.previewPicture.toString(), q.previewCaption, q.extraPicture,
                      q.extraPictureCaption);
}

void pictureTexts(const LongMatchQuestion& q, Findings& f)
{
    shownPictureTexts(f, answersToFind(q), q.previewPicture, q.previewCaption, q.extraPicture, q.extraPictureCaption);
}

// Types without visible pictures to check before the answer fall to this empty overload.
template <class Q>
void pictureTexts(const Q&, Findings&)
{
}

} // namespace

// ---- the question types --------------------------------------------------

template <class Q>
TypeOps makeOps(int code, qf::ReadResult<Q> (*read)(const QByteArray&),
                QByteArray (*write)(const Q&, QString*))
{
    TypeOps ops;
    ops.code = code;
    ops.name = questionTypeName(code);
    {
        // The defaults come from visiting a default-constructed question.
        ToJson empty;
        const Q q;
        visitFields(q, empty);
        ops.defaults = empty.object();
    }
    {
        // A default question of this type still lists every field but the
        // ones that only exist for more pages; a full info page lists those.
        Q full;
        if constexpr (std::is_same_v<Q, InfoPage>)
            full.pageCount = Value::number(5);
        ToJson all;
        visitFields(full, all);
        ops.order = all.order();
    }
    // The reader's error is passed on unchanged. The fields equal to a default-constructed
    // question's are then removed, so the object holds only what differs.
    ops.toJson = [read](const QByteArray& bytes, QString& error) -> std::optional<QJsonObject> {
        const auto r = read(bytes);
        if (!r.question) {
            error = r.error;
            return std::nullopt;
        }
        ToJson json;
        visitFields(*r.question, json);
        // Fields at their default are left out, so the readable form shows
        // what the question is made of.
        ToJson defaults;
        const Q empty;
        visitFields(empty, defaults);
        QJsonObject out = json.object();
        for (auto it = defaults.object().begin(); it != defaults.object().end(); ++it) {
            if (out.value(it.key()) == it.value())
                out.remove(it.key());
        }
        return out;
    };
    ops.fromJson = [write](const QJsonObject& object, QString& error) -> std::optional<QByteArray> {
        // Parsing starts from a default question, so missing fields keep their defaults. "Datei"
        // is the only key allowed besides the fields, and an error set by the writer also rejects
        // the object.
        Q q;
        FromJson json(object);
        visitFields(q, json);
        if (!json.ok()) {
            error = json.error();
            return std::nullopt;
        }
        const QStringList unknown = json.unknownKeys({QStringLiteral("Datei")});
        if (!unknown.isEmpty()) {
            error = QStringLiteral("unbekanntes Feld „%1“").arg(unknown.join(QStringLiteral("“, „")));
            return std::nullopt;
        }
        QByteArray bytes = write(q, &error);
        if (!error.isEmpty())
            return std::nullopt;
        return bytes;
    };
    // Returns false only when the bytes cannot be read; content traps use the lesson's test
    // setting and its tips.
    ops.check = [read](const QByteArray& bytes, Findings& f, Pictures& p) {
        const auto r = read(bytes);
        if (!r.question) {
            f.error({}, r.error);
            return false;
        }
        checkQuestion(*r.question, f, p);
        for (const Trap& trap : contentTraps(*r.question, LessonContext{f.testLesson, f.tips}))
            f.warning(trap.field, trap.text);
        pictureTexts(*r.question, f);
        return true;
    };
    return ops;
}

const std::map<int, TypeOps>& types()
{
    // Built once on first use, with codes 5 and 8 absent from the map.
    static const std::map<int, TypeOps> all = {
        {0, makeOps(0, readInfoPage, writeInfoPage)},
        {1, makeOps(1, readMonoQuestion, writeMonoQuestion)},
        {2, makeOps(2, readMultiQuestion, writeMultiQuestion)},
        {3, makeOps(3, readMatchingQuestion, writeMatchingQuestion)},
        {4, makeOps(4, readOpenQuestion, writeOpenQuestion)},
        {6, makeOps(6, readGapTextQuestion, writeGapTextQuestion)},
        {7, makeOps(7, readLongMatchQuestion, writeLongMatchQuestion)},
        {9, makeOps(9, readPicturesQuestion, writePicturesQuestion)},
    };
    return all;
}

const TypeOps* typeOf(const QString& fileName)
{
    const auto code = questionTypeCode(fileName.trimmed());
    // Returns nullptr when the trimmed file name gives no type code.
    return code ? &types().at(*code) : nullptr;
}

std::pair<QString, QString> fieldOfError(const QString& error)
{
    // This splits FromJson's message form "Feld „x“: reason" into field and reason; any other
    // error goes with an empty field.
    static const QRegularExpression field(QStringLiteral("^Feld „([^“]*)“: (.*)$"));
    const auto m = field.match(error);
    return m.hasMatch() ? std::pair(m.captured(1), m.captured(2)) : std::pair(QString(), error);
}

QuestionCheck checkQuestionObject(const QJsonObject& question, const LessonContext& lesson,
                                  const QString& pictureFolder)
{
    QuestionCheck result;
    Findings f;
    f.testLesson = lesson.test;
    f.tips = lesson.tips;
    f.folder = pictureFolder;
    const TypeOps* type = typeOf(question.value(QStringLiteral("Datei")).toString());
    QString error;
    // fromJson runs only for a known type, and its error reaches the findings split into field and
    // text.
    const auto bytes = type ? type->fromJson(question, error) : std::nullopt;
    if (!type) {
        f.error(QStringLiteral("Datei"),
                QStringLiteral("der letzte Buchstabe muss ein Fragetyp sein (0, 1, 2, 3, 4, 6, 7, 9)"));
    } else if (!bytes) {
        const auto [field, text] = fieldOfError(error);
        f.error(field, text);
    } else if (type->check(*bytes, f, result.pictures)) {
        result.points = f.fullPoints;
    }
    result.findings = f.list();
    return result;
}

// ---- the lesson in readable form ----------------------------------------


QString jsonErrorText(const QJsonParseError& error)
{
    switch (error.error) {
    // NoError here means the text parsed but was not an object.
    case QJsonParseError::NoError: return QStringLiteral("ein Objekt in { } erwartet");
    case QJsonParseError::UnterminatedObject: return QStringLiteral("eine } fehlt");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("ein : fehlt");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("eine ] fehlt");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("ein Komma fehlt");
    case QJsonParseError::IllegalValue: return QStringLiteral("ein ungültiger Wert");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("die Datei endet mitten in einer Zahl");
    case QJsonParseError::IllegalNumber: return QStringLiteral("eine ungültige Zahl");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("ein ungültiges Zeichen nach \\");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("kein gültiges UTF-8");
    case QJsonParseError::UnterminatedString: return QStringLiteral("ein \" fehlt am Ende eines Textes");
    case QJsonParseError::MissingObject: return QStringLiteral("ein Objekt in { } erwartet");
    case QJsonParseError::DeepNesting: return QStringLiteral("zu tief verschachtelt");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("zu groß");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("nach dem Ende steht noch etwas");
    }
    return error.errorString();
}

QStringList lessonOrder()
{
    // The order comes from visiting a default lesson, and "Fragen" is added last.
    Lesson l;
    ToJson all;
    visitLesson(l, all);
    QStringList order = all.order();
    return order << QStringLiteral("Fragen");
}

// ---- JSON text in field order -------------------------------------------

QByteArray scalarJson(const QJsonValue& v)
{
    // QJsonDocument serialises only objects and arrays, so the value is wrapped in a one-element
    // array and the brackets are cut off. For example, the text x becomes ["x"], then "x".
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

void writeJson(QByteArray& out, const QJsonValue& v, int indent)
{
    const QByteArray pad(indent, ' ');
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        QStringList keys;
        // An object with "Fragen" is a lesson. An object whose "Datei" names a known type is a
        // question, printed with "Datei" first. Keys in neither order follow in QJsonObject's
        // sorted order.
        if (o.contains(QStringLiteral("Fragen"))) {
            keys = lessonOrder();
        } else if (const TypeOps* t = typeOf(o.value(QStringLiteral("Datei")).toString())) {
            keys = QStringList{QStringLiteral("Datei")} + t->order;
        }
        for (const QString& k : o.keys())
            if (!keys.contains(k))
                keys.append(k);
        out += "{";
        bool first = true;
        for (const QString& k : keys) {
            // The order lists every field of the type, so names missing from this object are
            // skipped.
            if (!o.contains(k))
                continue;
            out += first ? "\n" : ",\n";
            first = false;
            out += pad + "  " + scalarJson(k) + ": ";
            writeJson(out, o.value(k), indent + 2);
        }
        // An empty object prints as {} and a filled one closes on its own line at the parent's
        // indent.
        out += first ? "}" : "\n" + pad + "}";
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        out += "[";
        for (qsizetype i = 0; i < a.size(); ++i) {
            out += i == 0 ? "\n" : ",\n";
            out += pad + "  ";
            writeJson(out, a.at(i), indent + 2);
        }
        out += a.isEmpty() ? "]" : "\n" + pad + "]";
    } else {
        out += scalarJson(v);
    }
}

QByteArray toJsonText(const QJsonValue& v)
{
    QByteArray out;
    writeJson(out, v, 0);
    // The text ends with a newline after the closing bracket.
    return out + '\n';
}

} // namespace wk::course
