/*
 * Describes the open question file. OpenQuestion holds every field, and visitFields walks those
 * fields in file order, so a single list serves both reading and writing. Each visitor call names
 * a field by its label and a kind (title, integer, scrambled, text, real, value), and endRecord
 * marks record boundaries. Reordering, adding or dropping a call therefore changes the file layout
 * for both directions at once.
 */
#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 4 ("Offene Frage"): a free answer compared with up
// to six right and five anticipated wrong answers, with a fallback choice.
struct OpenQuestion {
    QString titleLine;
    int number = 0;
    QString heading;
    QString questionText;
    std::array<QString, 6> rightAnswers;   // 2 and 3 also bound the number range
    std::array<QString, 6> rightFeedback;
    std::array<QString, 5> wrongAnswers;
    // If a right answer contains this term (ignoring case), evaluate makes it wrong. A term that
    // is only blanks is ignored.
    QString exclusionTerm;
    std::array<QString, 5> wrongFeedback;
    QString exclusionMessage;
    Value comparisonMode;                  // 1 equal, 2 equal ignoring case, 3 contains, 4 contains ignoring case
    Value reserved29;
    int reserved30 = 0;
    int reserved31 = 0;
    QString tip1Text;
    QString tip2Text;
    double points = 0;
    // Compared against the attempt count as a double; the question ends once the count reaches it.
    double attemptsAllowed = 0;
    double tip1Deduction = 0;
    double tip2Deduction = 0;
    double lexiconDeduction = 0;
    double pictureDeduction = 0;
    QString questionPicture;
    QString previewPicture;
    QString pictureCredit;
    QString previewCaption;
    int wrongAnswerSearch = 0;             // 1 = wrong answers always searched with mode 4
    int reserved45 = 0;
    Value ignoreBlanks;
    Value courierFlag;
    int reserved48 = 0;
    // Submitting this text unchanged counts like an empty answer, so evaluate asks whether to give
    // up. A right click in the box restores it.
    QString presetAnswer;
    QString reserved50;
    QString reserved51;
    QString extraPicture;
    QString extraPictureCaption;
    double fallbackPoints = 0;
    // A key of 1 marks that option right, for both evaluateFallback and fallbackMarkColour; any
    // other value marks it wrong.
    std::array<int, 5> fallbackKeys{};
    Value numberRange;                     // 1 = numbers between right answers 2 and 3 are right
    int fallbackSwitch = 0;                // 1 = the fallback choice follows the last failed attempt
    QString prefaceText;
    QString prefaceHeading;
    QString fallbackCaption;
    // An empty entry hides the matching radio button in the window.
    std::array<QString, 5> fallbackOptions;
    Value pictureBorder;
    int reserved71 = 0;
    double pictureScale = 0;
};

// The requires clause admits both OpenQuestion and const OpenQuestion, so the writer can visit a
// const question with the same function.
template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, OpenQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.integer("Nummer", q.number);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Fragetext", q.questionText);
    v.endRecord();
    for (int k = 0; k < 6; ++k)
        v.scrambled(numbered("Richtige Antwort", k + 1), q.rightAnswers[k]);
    v.endRecord();
    for (int k = 0; k < 6; ++k)
        v.scrambled(numbered("Rückmeldung richtig", k + 1), q.rightFeedback[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Falsche Antwort", k + 1), q.wrongAnswers[k]);
    v.scrambled("Ausschlusswort", q.exclusionTerm);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Rückmeldung falsch", k + 1), q.wrongFeedback[k]);
    v.scrambled("Ausschluss-Meldung", q.exclusionMessage);
    v.endRecord();
    v.value("Vergleichsart", q.comparisonMode);
    v.value("frei 29", q.reserved29);
    v.integer("frei 30", q.reserved30);
    v.integer("frei 31", q.reserved31);
    v.endRecord();
    v.scrambled("Tipp 1", q.tip1Text);
    v.scrambled("Tipp 2", q.tip2Text);
    v.endRecord();
    v.real("Punkte", q.points);
    v.real("Versuche", q.attemptsAllowed);
    v.real("Abzug Tipp 1", q.tip1Deduction);
    v.real("Abzug Tipp 2", q.tip2Deduction);
    v.real("Abzug Lexikon", q.lexiconDeduction);
    v.real("Abzug Bild", q.pictureDeduction);
    v.endRecord();
    v.text("Fragebild", q.questionPicture);
    v.text("Vorschaubild", q.previewPicture);
    v.scrambled("Bildnachweis", q.pictureCredit);
    v.scrambled("Vorschaubild-Text", q.previewCaption);
    v.endRecord();
    v.integer("Falsche immer suchen", q.wrongAnswerSearch);
    v.integer("frei 45", q.reserved45);
    v.value("Leerzeichen übergehen", q.ignoreBlanks);
    v.value("Courier", q.courierFlag);
    v.integer("frei 48", q.reserved48);
    v.endRecord();
    v.scrambled("Vorgabe", q.presetAnswer);
    v.text("frei 50", q.reserved50);
    v.text("frei 51", q.reserved51);
    v.endRecord();
    v.text("Zusatzbild", q.extraPicture);
    v.scrambled("Zusatzbild-Text", q.extraPictureCaption);
    v.endRecord();
    v.real("Ersatzpunkte", q.fallbackPoints);
    for (int k = 0; k < 5; ++k)
        v.integer(numbered("Ersatzschlüssel", k + 1), q.fallbackKeys[k]);
    v.value("Zahlenbereich", q.numberRange);
    v.integer("Ersatzauswahl", q.fallbackSwitch);
    v.endRecord();
    v.scrambled("Vorwort", q.prefaceText);
    v.scrambled("Vorwort-Überschrift", q.prefaceHeading);
    v.endRecord();
    v.scrambled("Ersatzüberschrift", q.fallbackCaption);
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Ersatzantwort", k + 1), q.fallbackOptions[k]);
    v.endRecord();
    v.value("Bildrahmen", q.pictureBorder);
    v.integer("frei 71", q.reserved71);
    v.real("Bildmaßstab", q.pictureScale);
    v.endRecord();
}

// Passed to both readOpenQuestion and writeOpenQuestion so the two directions number the file the
// same way.
inline constexpr qf::Numbering kOpenNumbering = qf::Numbering::AfterTitle;

qf::ReadResult<OpenQuestion> readOpenQuestion(const QByteArray& bytes);
QByteArray writeOpenQuestion(const OpenQuestion& q, QString* error = nullptr);

} // namespace wk
