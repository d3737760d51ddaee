#include "coursetool.h"

#include "coursechecks.h"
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
#include <QPainter>
#include <QSvgRenderer>

#include <functional>
#include <map>

namespace wk::course {

namespace {

constexpr qint64 kMaxSourceBytes = 4 * 1024 * 1024;

// ---- per-question checks ---------------------------------------------------

// Collects the problems of one file under its name.
class Findings {
public:
    Findings(Report& report, QString file) : m_report(report), m_file(std::move(file)) {}
    void error(const QString& field, const QString& text) { m_report.errors.append(line(field, text)); }
    void hint(const QString& field, const QString& text) { m_report.hints.append(line(field, text)); }
    void warning(const QString& field, const QString& text) { m_report.warnings.append(line(field, text)); }
    void nonNegative(const QString& field, double n)
    {
        if (n < 0)
            error(field, QStringLiteral("darf nicht negativ sein"));
    }
    void points(double n)
    {
        fullPoints = n;
        if (n <= 0)
            error(QStringLiteral("Punkte"), QStringLiteral("eine Frage braucht mehr als 0 Punkte"));
    }
    void attempts(double n)
    {
        if (n < 0)
            error(QStringLiteral("Versuche"), QStringLiteral("darf nicht negativ sein"));
        else if (n > 10)
            hint(QStringLiteral("Versuche"), QStringLiteral("mehr als 10 Versuche sind ungewöhnlich"));
    }
    void deductions(std::initializer_list<std::pair<const char*, double>> list)
    {
        for (const auto& [name, n] : list)
            nonNegative(QString::fromUtf8(name), n);
    }
    const QString& file() const { return m_file; }

    // What the lesson tells about the question, and what the check found.
    bool testLesson = false;
    bool tips = true;
    double fullPoints = 0;

private:
    QString line(const QString& field, const QString& text) const
    {
        return field.isEmpty() ? m_file + QStringLiteral(": ") + text : m_file + QStringLiteral(": ") + field + QStringLiteral(": ") + text;
    }
    Report& m_report;
    QString m_file;
};

using Pictures = QList<std::pair<QString, QString>>; // field name, file name

QString n(const char* name, int k) { return QString::fromUtf8(name) + u' ' + QString::number(k); }

// ---- content traps that only show while a pupil works ---------------------

QString decimal(double x) { return QString::number(x, 'g', 6).replace(u'.', u','); }

// A click into an answer box selects at most five underscores, so a longer
// run leaves underscores behind that the pupil has to find and delete.
void placeholderRuns(Findings& f, const QString& field, const QString& text)
{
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
    if (fields > 0 && points > fields * perField + 1e-9)
        f.error(QStringLiteral("Abzug je Fehler"),
                QStringLiteral("alle %1 Felder falsch kosten nur %2 von %3 Punkten; der Abzug muss mindestens %4 sein")
                    .arg(fields)
                    .arg(decimal(fields * perField), decimal(points), decimal(std::ceil(points / fields * 100) / 100)));
}

// Label widths and fonts of the windows, in twips.
constexpr int kMonoAnswerWidth = 8655;
constexpr int kMultiAnswerWidth = 8775;
constexpr int kMatchingStatementWidth = 6255;
constexpr int kMatchingShortCodeStatementWidth = 8000;
constexpr int kLongMatchStatementWidth = 9132;

double labelTwips(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text) * Twips::kPerPixel / Twips::zoom();
}

// A label with word wrap breaks a text wider than itself into a second line,
// which runs into the row below: measured with the window's own font.
void fitsLabel(Findings& f, const QString& field, const QString& text, const QFont& font, int widthTwips)
{
    if (text.isEmpty())
        return;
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
    const int a = arrangement == std::floor(arrangement) ? int(arrangement) : -1;
    const auto columns = arrangedSources(count, a);
    QStringList own;
    for (int c = 0; c < count; ++c) {
        if (columns[c] == c + 1)
            own << QString::number(c + 1);
    }
    if (own.isEmpty())
        return;
    QStringList good;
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
    QCollator collator(QLocale(QLocale::German));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList shown;
    for (int k = 0; k < count; ++k) {
        if (!captions[k].trimmed().isEmpty())
            shown << captions[k].trimmed();
    }
    if (shown.size() < 2)
        return;
    for (int k = 1; k < shown.size(); ++k) {
        if (collator.compare(shown[k - 1], shown[k]) >= 0)
            return;
    }
    f.error(QStringLiteral("Quellbild-Text 1"),
            QStringLiteral("die Bildtexte „%1“ stehen in der Reihenfolge der Lösung und verraten sie")
                .arg(shown.join(QStringLiteral("“, „"))));
}

bool containsMode(double mode) { return mode == 3 || mode == 4; }

// Whether an earlier right answer always matches first wherever this one
// would, so that this one never decides.
bool shadowedBy(const QString& earlier, const QString& later, double mode)
{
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
        if (containsMode(mode) && answer.size() <= 2)
            f.error(n("Richtige Antwort", k + 1),
                    QStringLiteral("„%1“ ist zu kurz für „enthält“: es steckt auch in ganz anderen Antworten")
                        .arg(answer));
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
    std::array<double, 5> keys{};
    for (int k = 0; k < 5; ++k)
        keys[k] = q.keys[k];
    checkKeys(f, q.answers, keys, true);
    for (int k = 0; k < 5; ++k)
        fitsLabel(f, n("Antwort", k + 1), q.answers[k], arial(12, true), kMonoAnswerWidth);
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
    if (mode != 1 && mode != 2 && mode != 3 && mode != 4)
        f.error(QStringLiteral("Vergleichsart"), QStringLiteral("nur 1, 2, 3 oder 4 (sonst wird nie etwas erkannt)"));
    if (q.numberRange.toNumber() == 1) {
        const auto low = parseNumber(toCp1252(q.rightAnswers[1]));
        const auto high = parseNumber(toCp1252(q.rightAnswers[2]));
        if (!low || !high || *low > *high)
            f.error(QStringLiteral("Zahlenbereich"),
                    QStringLiteral("Richtige Antwort 2 und 3 müssen Zahlen mit Punkt sein, die kleinere zuerst"));
    }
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
    if (count < 1 || count > 9 || count != std::floor(count)) {
        f.error(QStringLiteral("Anzahl Lücken"), QStringLiteral("nur 1 bis 9"));
        return;
    }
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
    if (count != 3 && count != 4 && count != 5) {
        f.error(QStringLiteral("Anzahl Bilder"), QStringLiteral("nur 3, 4 oder 5"));
        return;
    }
    const double arrangement = q.arrangement.toNumber();
    if (arrangement < 0 || arrangement > 4 || arrangement != std::floor(arrangement))
        f.hint(QStringLiteral("Anordnung"), QStringLiteral("nur 0 bis 4 mischen die Bilder"));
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
        if (statement.endsWith(u'#'))
            statement.chop(1);
        if (q.secretWriting == 1)
            continue; // shown in a symbol font, not measured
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
    if (q.pageCount.toNumber() > 5)
        f.hint(QStringLiteral("Seitenzahl"), QStringLiteral("es werden nur fünf Seiten gezeigt"));
    for (int k = 0; k < q.shownPages(); ++k) {
        if (q.pages[k].text.trimmed().isEmpty())
            f.hint(n("Seite", k + 1) + QStringLiteral(" Text"), QStringLiteral("die Seite hat keinen Text"));
        p.append({n("Seite", k + 1) + QStringLiteral(" Bild"), q.pages[k].picture});
    }
}

// ---- the question types --------------------------------------------------

struct TypeOps {
    QString name;
    QStringList order; // field names in file order
    std::function<std::optional<QJsonObject>(const QByteArray&, QString&)> toJson;
    std::function<std::optional<QByteArray>(const QJsonObject&, QString&)> fromJson;
    std::function<bool(const QByteArray&, Findings&, Pictures&)> check;
};

template <class Q>
TypeOps makeOps(const char* name, qf::ReadResult<Q> (*read)(const QByteArray&),
                QByteArray (*write)(const Q&, QString*))
{
    TypeOps ops;
    ops.name = QString::fromUtf8(name);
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
    ops.check = [read](const QByteArray& bytes, Findings& f, Pictures& p) {
        const auto r = read(bytes);
        if (!r.question) {
            f.error({}, r.error);
            return false;
        }
        checkQuestion(*r.question, f, p);
        for (const Trap& trap : contentTraps(*r.question, LessonContext{f.testLesson, f.tips}))
            f.warning(trap.field, trap.text);
        return true;
    };
    return ops;
}

const std::map<int, TypeOps>& types()
{
    static const std::map<int, TypeOps> all = {
        {0, makeOps("Informationsseite", readInfoPage, writeInfoPage)},
        {1, makeOps("Mono Choice", readMonoQuestion, writeMonoQuestion)},
        {2, makeOps("Multiple Choice", readMultiQuestion, writeMultiQuestion)},
        {3, makeOps("Zuordnung", readMatchingQuestion, writeMatchingQuestion)},
        {4, makeOps("Offene Frage", readOpenQuestion, writeOpenQuestion)},
        {6, makeOps("Lückentext", readGapTextQuestion, writeGapTextQuestion)},
        {7, makeOps("Zuordnung lang", readLongMatchQuestion, writeLongMatchQuestion)},
        {9, makeOps("Bilder zuordnen", readPicturesQuestion, writePicturesQuestion)},
    };
    return all;
}

const TypeOps* typeOf(const QString& fileName)
{
    const auto code = questionTypeCode(fileName.trimmed());
    return code ? &types().at(*code) : nullptr;
}

// ---- the lesson in readable form ----------------------------------------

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

QStringList lessonOrder()
{
    Lesson l;
    ToJson all;
    visitLesson(l, all);
    QStringList order = all.order();
    return order << QStringLiteral("Fragen");
}

// ---- JSON text in field order -------------------------------------------

QByteArray scalarJson(const QJsonValue& v)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

void writeJson(QByteArray& out, const QJsonValue& v, int indent)
{
    const QByteArray pad(indent, ' ');
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        QStringList keys;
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
            if (!o.contains(k))
                continue;
            out += first ? "\n" : ",\n";
            first = false;
            out += pad + "  " + scalarJson(k) + ": ";
            writeJson(out, o.value(k), indent + 2);
        }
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
    return out + '\n';
}

// ---- text sources -------------------------------------------------------

QByteArray crlf(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return toCp1252(t);
}

QString lf(const QByteArray& bytes)
{
    QString t = fromCp1252(bytes);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

bool isAbsoluteOrEscaping(const QString& windowsFolder)
{
    if (windowsFolder.contains(u':') || windowsFolder.startsWith(u'\\') || windowsFolder.startsWith(u'/'))
        return true;
    const QStringList parts = QString(windowsFolder).replace(u'\\', u'/').split(u'/');
    return parts.contains(QStringLiteral(".."));
}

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
    Builder(Report& report, QString source, QString target)
        : m_report(report), m_source(std::move(source)), m_target(std::move(target))
    {
    }

    void run()
    {
        if (!QFileInfo(m_source).isDir()) {
            m_report.errors.append(QStringLiteral("%1: Quellordner nicht gefunden").arg(m_source));
            return;
        }
        if (!QDir().mkpath(m_target)) {
            m_report.errors.append(QStringLiteral("%1: Zielordner lässt sich nicht anlegen").arg(m_target));
            return;
        }
        copyFolder(m_source, m_target, true);
    }

private:
    void write(const QString& path, const QByteArray& bytes)
    {
        // Unchanged files keep their time, so a build system does not
        // think the course changed.
        if (const auto old = readFile(path, kMaxSourceBytes); old && *old == bytes)
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!replaceFile(path, bytes))
            m_report.errors.append(QStringLiteral("%1: lässt sich nicht schreiben").arg(path));
    }

    void copyFolder(const QString& from, const QString& to, bool top)
    {
        const QFileInfoList entries =
            QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entries) {
            const QString name = e.fileName();
            if (e.isDir())
                copyFolder(e.filePath(), to + u'/' + name, false);
            else if (top && name.endsWith(QStringLiteral(".json")))
                lesson(e, to);
            else if (name.endsWith(QStringLiteral(".svg")))
                picture(e, to + u'/' + name.chopped(4));
            else if (name.endsWith(QStringLiteral(".utf8")))
                text(e, to + u'/' + name.chopped(5));
            else if (const auto bytes = readFile(e.filePath(), kMaxSourceBytes))
                write(to + u'/' + name, *bytes);
            else
                m_report.errors.append(QStringLiteral("%1: lässt sich nicht lesen").arg(e.filePath()));
        }
    }

    void picture(const QFileInfo& source, const QString& target)
    {
        QSvgRenderer svg(source.filePath());
        const QString format = QFileInfo(target).suffix().toUpper();
        if (!svg.isValid() || svg.defaultSize().isEmpty()) {
            m_report.errors.append(QStringLiteral("%1: keine gültige SVG-Zeichnung").arg(source.filePath()));
            return;
        }
        if (format != u"BMP" && format != u"JPG" && format != u"PNG") {
            m_report.errors.append(
                QStringLiteral("%1: Zielname muss auf .BMP, .JPG oder .PNG enden").arg(source.filePath()));
            return;
        }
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
            image.save(&buffer, format == u"JPG" ? "JPG" : format.toLatin1().constData(), 92);
        }
        write(target, bytes);
        // The drawing goes along, so the program can draw it sharp at the
        // size it shows the picture (the bitmap serves where it cannot).
        if (const auto drawing = readFile(source.filePath(), kMaxSourceBytes))
            write(target + QStringLiteral(".svg"), *drawing);
        ++m_report.pictures;
    }

    void text(const QFileInfo& source, const QString& target)
    {
        const auto bytes = readFile(source.filePath(), kMaxSourceBytes);
        if (!bytes) {
            m_report.errors.append(QStringLiteral("%1: lässt sich nicht lesen").arg(source.filePath()));
            return;
        }
        const QString content = QString::fromUtf8(*bytes);
        if (const auto ch = firstUnstorable(content)) {
            const int line = content.left(content.indexOf(*ch)).count(u'\n') + 1;
            m_report.errors.append(QStringLiteral("%1: Zeile %2: das Zeichen „%3“ gibt es in Windows-1252 nicht")
                                       .arg(source.filePath())
                                       .arg(line)
                                       .arg(*ch));
            return;
        }
        const bool helpText = QFileInfo(target).fileName().compare(QString::fromLatin1(kHelpTextFileName),
                                                                   Qt::CaseInsensitive) == 0;
        write(target, helpText ? writeHelpText(fromCp1252(crlf(content))) : crlf(content));
    }

    void lesson(const QFileInfo& source, const QString& to)
    {
        const QString where = source.fileName();
        const auto bytes = readFile(source.filePath(), kMaxSourceBytes);
        QJsonParseError parseError;
        const QJsonDocument doc = bytes ? QJsonDocument::fromJson(*bytes, &parseError) : QJsonDocument();
        if (!bytes || !doc.isObject()) {
            const int line = bytes ? bytes->left(parseError.offset).count('\n') + 1 : 0;
            m_report.errors.append(bytes ? QStringLiteral("%1: Zeile %2: kein gültiges JSON-Objekt (%3)")
                                               .arg(where)
                                               .arg(line)
                                               .arg(parseError.errorString())
                                         : QStringLiteral("%1: lässt sich nicht lesen").arg(where));
            return;
        }
        const QJsonObject object = doc.object();
        Lesson l;
        FromJson json(object);
        visitLesson(l, json);
        if (!json.ok()) {
            m_report.errors.append(where + QStringLiteral(": ") + json.error());
            return;
        }
        for (const QString& key : json.unknownKeys({QStringLiteral("Fragen")}))
            m_report.errors.append(QStringLiteral("%1: unbekanntes Feld „%2“").arg(where, key));
        if (isAbsoluteOrEscaping(l.questionFolder)) {
            m_report.errors.append(
                QStringLiteral("%1: Feld „Fragenordner“: muss ein Ordner im Programmordner sein").arg(where));
            return;
        }
        const QString folder = nativeFolder(l.questionFolder);
        const QString questionDir = folder.isEmpty() ? to : to + u'/' + folder;

        QSet<QString> seen;
        for (const QJsonValue& entry : object.value(QStringLiteral("Fragen")).toArray()) {
            const QJsonObject q = entry.toObject();
            const QString name = entry.isString() ? entry.toString() : q.value(QStringLiteral("Datei")).toString();
            const QString qwhere = where + QStringLiteral(": ") + (name.isEmpty() ? QStringLiteral("Frage") : name);
            if (name.isEmpty() || name.contains(u'\\') || name.contains(u'/') || firstUnstorable(name)) {
                m_report.errors.append(qwhere + QStringLiteral(": Feld „Datei“: ein Dateiname ohne Ordner fehlt"));
                continue;
            }
            const TypeOps* type = typeOf(name);
            if (!type) {
                m_report.errors.append(
                    qwhere + QStringLiteral(": der letzte Buchstabe muss ein Fragetyp sein (0, 1, 2, 3, 4, 6, 7, 9)"));
                continue;
            }
            l.questions.append(name);
            if (entry.isString())
                continue; // the file comes as it is from the question folder
            if (seen.contains(name.toUpper())) {
                m_report.errors.append(qwhere + QStringLiteral(": die Datei kommt zweimal vor"));
                continue;
            }
            seen.insert(name.toUpper());
            QString error;
            const auto file = type->fromJson(q, error);
            if (!file) {
                m_report.errors.append(qwhere + QStringLiteral(": ") + error);
                continue;
            }
            // Two lessons may share a question folder; a file that one of
            // them defines differently would silently replace the other's.
            const QString key = folder.toUpper() + u'/' + name.toUpper();
            if (const auto earlier = m_defined.find(key); earlier != m_defined.end()) {
                if (earlier->second.second != *file) {
                    m_report.errors.append(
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
        if (l.questions.size() > kMaxQuestions)
            m_report.errors.append(QStringLiteral("%1: mehr als %2 Fragen").arg(where).arg(kMaxQuestions));
        write(to + u'/' + source.completeBaseName() + QStringLiteral(".VEK"), writeLesson(l));
        ++m_report.lessons;
    }

    Report& m_report;
    QString m_source;
    QString m_target;
    std::map<QString, std::pair<QString, QByteArray>> m_defined; // question file -> lesson, bytes
};

// ---- check --------------------------------------------------------------

class Checker {
public:
    Checker(Report& report, QString folder) : m_report(report), m_folder(std::move(folder)) {}

    void run()
    {
        if (!QFileInfo(m_folder).isDir()) {
            m_report.errors.append(QStringLiteral("%1: Ordner nicht gefunden").arg(m_folder));
            return;
        }
        for (int k = 0; k < 6; ++k)
            lesson(QStringLiteral("LEKTION%1.VEK").arg(k));
        programFiles();
        for (const auto& [file, password] : m_passwords) {
            if (const auto places = passwordPlaces(password, m_texts); !places.isEmpty())
                Findings(m_report, file).warning(QStringLiteral("Passwort"), passwordTrapText(password, places));
        }
    }

private:
    QString inFolder(const QString& name) const { return nativePath(m_folder + u'\\' + name); }

    void picture(Findings& f, const QString& field, const QString& folder, const QString& name)
    {
        if (name.trimmed().isEmpty())
            return;
        ++m_report.pictures;
        if (isPictureStoreName(name))
            f.error(field, QStringLiteral("„%1“ meint den Bildspeicher, den es nicht gibt").arg(name));
        else if (loadPicture(folder + name.toUpper()).isNull())
            f.error(field, QStringLiteral("Bild „%1“ fehlt oder lässt sich nicht laden").arg(name));
    }

    void lesson(const QString& fileName)
    {
        Findings f(m_report, fileName);
        if (!QFileInfo::exists(inFolder(fileName))) {
            f.error({}, QStringLiteral("Lektion fehlt"));
            return;
        }
        const LessonResult r = readLesson(inFolder(fileName), m_folder, false);
        if (!r.lesson) {
            f.error({}, r.error);
            return;
        }
        ++m_report.lessons;
        const Lesson& l = *r.lesson;
        if (!l.password.trimmed().isEmpty())
            m_passwords.append({fileName, l.password});
        texts(fileName, lessonTexts(l));
        if (!l.head.lessonMode())
            f.error(QStringLiteral("Modus"), QStringLiteral("nur 0 (Test), 1 (Übung) oder 2 (Kurs)"));
        for (const QString& skipped : l.skipped)
            f.error(QStringLiteral("Fragen"), unknownQuestionMessage(skipped));
        if (l.questions.isEmpty())
            f.error(QStringLiteral("Fragen"), QStringLiteral("die Lektion hat keine Fragen"));
        for (int k = 1; k < 5; ++k) {
            if (l.thresholds[k].toNumber() > l.thresholds[k - 1].toNumber())
                f.error(QStringLiteral("Schwelle T%1").arg(k),
                        QStringLiteral("die Schwellen müssen von T0 bis T4 fallen"));
        }
        const QString folder = l.questionFolder;
        if (!QFileInfo(nativePath(folder)).isDir()) {
            f.error(QStringLiteral("Fragenordner"), QStringLiteral("Ordner „%1“ fehlt").arg(folder));
            return;
        }
        picture(f, QStringLiteral("Rasterbild"), folder, l.gridPicture);
        picture(f, QStringLiteral("Bild volle Punkte"), folder, l.fullPointsPicture);
        picture(f, QStringLiteral("Bild keine Punkte"), folder, l.noPointsPicture);
        picture(f, QStringLiteral("Textur"), folder, l.texturePicture);
        if (!l.lexiconFile.trimmed().isEmpty()) {
            if (const auto lexicon = readFile(nativePath(folder + l.lexiconFile), kMaxSourceBytes))
                m_texts.append({folder.mid(m_folder.size() + 1) + l.lexiconFile, {}, fromCp1252(*lexicon)});
            else
                f.error(QStringLiteral("Lexikon"), QStringLiteral("Datei „%1“ fehlt").arg(l.lexiconFile));
        }

        const QString relative = folder.mid(m_folder.size() + 1);
        const bool test = l.head.lessonMode() == LessonMode::Test;
        std::optional<double> possible = 0;
        for (const QString& name : l.questions) {
            const auto points = question(relative, folder, name, test, l.head.tipsAllowed());
            possible = possible && points ? std::optional<double>(*possible + *points) : std::nullopt;
        }
        // Only information pages: the end always measures 0 %, and any
        // threshold above 0 then picks a text about failing.
        if (possible && *possible == 0 && !l.questions.isEmpty()) {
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

    // The question's full points, none when it cannot be read.
    std::optional<double> question(const QString& relative, const QString& folder, const QString& name, bool test,
                                   bool tips)
    {
        Findings f(m_report, relative + name);
        f.testLesson = test;
        f.tips = tips;
        const auto bytes = qf::readQuestionBytes(folder + name);
        if (!bytes) {
            f.error({}, QStringLiteral("Fragedatei fehlt"));
            return std::nullopt;
        }
        ++m_report.questions;
        Pictures pictures;
        if (!typeOf(name)->check(*bytes, f, pictures))
            return std::nullopt;
        QString error;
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
        return f.fullPoints;
    }

    void programFiles()
    {
        Findings f(m_report, QStringLiteral("Programmordner"));
        const QString hallo = inFolder(QStringLiteral("HALLO.BMP"));
        if (loadPicture(hallo).isNull())
            f.hint(QStringLiteral("HALLO.BMP"), QStringLiteral("fehlt, die Anmeldung zeigt kein Bild"));
        if (!QFileInfo::exists(inFolder(QString::fromLatin1(kHelpTextFileName)))) {
            f.hint(QString::fromLatin1(kHelpTextFileName), QStringLiteral("fehlt, die Hilfe bleibt leer"));
        } else if (const auto help = readHelpText(m_folder + u'\\' + QString::fromLatin1(kHelpTextFileName));
                   !help.text) {
            f.error(QString::fromLatin1(kHelpTextFileName), help.error);
        } else {
            m_texts.append({QString::fromLatin1(kHelpTextFileName), {}, *help.text});
        }
        if (!QFileInfo::exists(inFolder(QString::fromLatin1(kKeywordFileName))))
            f.hint(QString::fromLatin1(kKeywordFileName), QStringLiteral("fehlt, die Stichwortliste fehlt"));
        if (!QFileInfo::exists(inFolder(QString::fromLatin1(kWordFilterFileName))))
            f.hint(QString::fromLatin1(kWordFilterFileName), QStringLiteral("fehlt, der Wortfilter ist aus"));
    }

    void texts(const QString& file, const QList<std::pair<QString, QString>>& fields)
    {
        for (const auto& [field, text] : fields)
            m_texts.append({file, field, text});
    }

    // Every text of a lesson a pupil may read; the password itself is not one.
    static QList<std::pair<QString, QString>> lessonTexts(const Lesson& l)
    {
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

    Report& m_report;
    QString m_folder;
    QList<CourseText> m_texts;                      // every text of the course, for the password check
    QList<std::pair<QString, QString>> m_passwords; // lesson file, password
};

// ---- dump ---------------------------------------------------------------

std::optional<QJsonObject> questionJson(const QString& path, const QString& name, QString& error)
{
    const auto bytes = readFile(path, qf::kMaxQuestionBytes);
    if (!bytes) {
        error = QStringLiteral("lässt sich nicht lesen");
        return std::nullopt;
    }
    auto object = typeOf(name)->toJson(*bytes, error);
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

bool labelFits(import::FitLabel label, const QString& text)
{
    switch (label) {
    case import::FitLabel::MonoAnswer: return labelTwips(text, arial(12, true)) <= kMonoAnswerWidth;
    case import::FitLabel::MultiAnswer: return labelTwips(text, arial(12, true)) <= kMultiAnswerWidth;
    case import::FitLabel::MatchingStatement: return labelTwips(text, arial(12, true)) <= kMatchingStatementWidth;
    case import::FitLabel::LongMatchStatement: return labelTwips(text, arial(12)) <= kLongMatchStatementWidth;
    }
    return true;
}

Report checkCourse(const QString& programFolder)
{
    Report report;
    Checker(report, QDir(programFolder).absolutePath()).run();
    return report;
}

DumpResult dumpFile(const QString& path)
{
    DumpResult result;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString upper = name.toUpper();
    const auto bytes = readFile(path, kMaxSourceBytes);
    if (!bytes) {
        result.error = QStringLiteral("%1: Datei lässt sich nicht lesen").arg(path);
        return result;
    }
    if (upper.endsWith(QStringLiteral(".VEK"))) {
        // The folder as stored, so that a build writes it back unchanged.
        const LessonResult r = parseLesson(*bytes, {}, true);
        if (!r.lesson) {
            result.error = name + QStringLiteral(": ") + r.error;
            return result;
        }
        ToJson json;
        visitLesson(*r.lesson, json);
        QJsonObject object = json.object();
        const QString folder = r.lesson->questionFolder;
        const QString base = isAbsoluteOrEscaping(folder) ? folder : info.absolutePath() + u'\\' + folder;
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
        for (const QString& q : r.lesson->skipped)
            result.warnings.append(unknownQuestionMessage(q));
        object.insert(QStringLiteral("Fragen"), questions);
        result.text = toJsonText(object);
    } else if (upper == QString::fromLatin1(kHelpTextFileName)) {
        const HelpTextResult r = parseHelpText(*bytes);
        if (!r.text) {
            result.error = name + QStringLiteral(": ") + r.error;
            return result;
        }
        result.text = QString(*r.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    } else if (upper.endsWith(QStringLiteral(".ASC")) || upper.endsWith(QStringLiteral(".LIS"))
               || upper.endsWith(QStringLiteral(".TXT"))) {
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
        result.error = QStringLiteral("%1: unbekannte Dateiart (erwartet: Lektion .VEK, Frage mit Typziffer am "
                                      "Ende, VEKHELP.ASC, VEKHELP.LIS, ZOTE.ASC)")
                           .arg(name);
    }
    return result;
}

QString helpText()
{
    return QStringLiteral(
        "winkora-kurs – Kurswerkzeug für Lehrkräfte\n"
        "\n"
        "Aufruf:\n"
        "  winkora-kurs build QUELLE ZIEL   baut aus dem lesbaren Kurs in QUELLE den Programmordner ZIEL\n"
        "  winkora-kurs dump DATEI          zeigt eine Lektion, Frage, Fehler- oder Hilfedatei lesbar an\n"
        "  winkora-kurs check ORDNER        prüft einen Programmordner und nennt jedes Problem\n"
        "  winkora-kurs hilfe               zeigt diese Hilfe\n"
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
    const auto usage = [&](const QString& message) {
        err << message << "\n\n" << helpText();
        err.flush();
        return 2;
    };
    if (arguments.isEmpty())
        return usage(QStringLiteral("Kein Befehl angegeben."));
    if (arguments.first() == u"import")
        return runImport(arguments.mid(1), out, err);
    if (arguments.first() == u"export")
        return runExport(arguments.mid(1), out, err);
    for (const QString& a : arguments) {
        if (a == u"-h" || a == u"--help" || a == u"hilfe") {
            out << helpText();
            return 0;
        }
        if (a.startsWith(u'-'))
            return usage(QStringLiteral("Unbekannte Option: %1").arg(a));
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    const auto report = [&](const Report& r, const QString& done) {
        for (const QString& e : r.errors)
            err << "Fehler: " << e << '\n';
        for (const QString& w : r.warnings)
            err << "Warnung: " << w << '\n';
        for (const QString& h : r.hints)
            err << "Hinweis: " << h << '\n';
        if (!r.errors.isEmpty())
            err << r.errors.size() << " Fehler gefunden.\n";
        else if (!r.warnings.isEmpty())
            err << r.warnings.size() << (r.warnings.size() == 1 ? " Warnung" : " Warnungen")
                << " gefunden: Fallen, in die Schülerinnen und Schüler beim Üben geraten.\n";
        else
            out << done.arg(r.lessons).arg(r.questions).arg(r.pictures) << '\n';
        out.flush();
        err.flush();
        return r.errors.isEmpty() && r.warnings.isEmpty() ? 0 : 1;
    };
    if (command == u"build") {
        if (rest.size() != 2)
            return usage(QStringLiteral("build braucht QUELLE und ZIEL."));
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
        const DumpResult r = dumpFile(rest[0]);
        for (const QString& w : r.warnings)
            err << "Warnung: " << w << '\n';
        if (!r.error.isEmpty()) {
            err << "Fehler: " << r.error << '\n';
            return 1;
        }
        out << QString::fromUtf8(r.text);
        out.flush();
        return 0;
    }
    return usage(QStringLiteral("Unbekannter Befehl: %1").arg(command));
}

} // namespace wk::course
