/*
 * Describes the type 3 question file as a struct, plus one visitor that walks its fields in file
 * order. readMatchingQuestion and writeMatchingQuestion both pass visitFields, so reading and
 * writing share one order of fields. Each endRecord closes a group of entries. The last group is
 * optional and is entered through beginOptional. On a mutable question the result is recorded in
 * hasGroup13.
 */
#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 3 ("Zuordnung"): up to five statements, each with a
// field for the matching term and up to three accepted answers.
struct MatchingQuestion {
    QString titleLine;
    Value reserved11;
    QString heading;
    QString questionText;
    std::array<QString, 5> statements;
    std::array<QString, 5> firstAnswers;   // a field is shown only when this is not empty
    QString unusedTip1;                    // where other types keep the tip 1 text
    QString tip2Text;
    QString feedbackAllRight;
    QString feedbackErrors;
    Value points;
    Value attemptsAllowed;
    Value tip1Deduction;
    Value tip2Deduction;
    Value lexiconDeduction;
    double pictureDeduction = 0;
    // Subtracted from the question points once per wrong field when an evaluation completes.
    double deductionPerWrongField = 0;
    // Only the value 1 switches list layout on in matchingSetup.
    int listLayout = 0;
    QString questionPicture;
    Value previewPicture;
    QString pictureCredit;
    QString previewCaption;
    std::array<QString, 5> secondAnswers;
    std::array<QString, 5> thirdAnswers;
    // Short-code layout is on only when its number is exactly 1.
    Value shortCodeLayout;
    int reserved112 = 0;
    Value courierFlag;
    int colourHelpLevel = 0;               // 0, 1 or 2
    int reserved115 = 0;
    QString prefaceText;
    QString prefaceHeading;
    QString retryHint;
    QString extraPicture;
    QString extraPictureCaption;
    // Group 13 is missing in older files; such a file keeps remove spaces
    // off and the other fields of the group at 0.
    bool hasGroup13 = true;
    // Honoured only when group 13 is present and its number is 1.
    Value removeSpaces;
    Value pictureBorder;
    // Only the value 1 mirrors the rows, and short code overrides it.
    int mirroredLayout = 0;
    int pictureButtons = 0;
    double pictureScale = 0;
};

// The requires clause accepts MatchingQuestion with or without const, so the same body serves both
// the read path and the write path.
template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, MatchingQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.value("frei", q.reserved11);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Fragetext", q.questionText);
    v.endRecord();
    // The five statements are visited as numbered entries 1 to 5; the answer groups below follow
    // the same pattern.
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Aussage", k + 1), q.statements[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Antwort", k + 1), q.firstAnswers[k]);
    v.endRecord();
    v.scrambled("frei Tipp 1", q.unusedTip1);
    v.scrambled("Tipp 2", q.tip2Text);
    v.endRecord();
    v.scrambled("Rückmeldung alles richtig", q.feedbackAllRight);
    v.scrambled("Rückmeldung mit Fehlern", q.feedbackErrors);
    v.endRecord();
    v.value("Punkte", q.points);
    v.value("Versuche", q.attemptsAllowed);
    v.value("Abzug Tipp 1", q.tip1Deduction);
    v.value("Abzug Tipp 2", q.tip2Deduction);
    v.value("Abzug Lexikon", q.lexiconDeduction);
    v.real("Abzug Bild", q.pictureDeduction);
    v.real("Abzug je Fehler", q.deductionPerWrongField);
    v.integer("Listenform", q.listLayout);
    v.endRecord();
    v.text("Fragebild", q.questionPicture);
    v.value("Vorschaubild", q.previewPicture);
    v.endRecord();
    v.scrambled("Bildnachweis", q.pictureCredit);
    v.scrambled("Vorschaubild-Text", q.previewCaption);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Zweite Antwort", k + 1), q.secondAnswers[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Dritte Antwort", k + 1), q.thirdAnswers[k]);
    v.endRecord();
    v.value("Kurzform", q.shortCodeLayout);
    v.integer("frei 11.2", q.reserved112);
    v.value("Courier", q.courierFlag);
    v.integer("Farbhilfe", q.colourHelpLevel);
    v.integer("frei 11.5", q.reserved115);
    v.endRecord();
    v.scrambled("Vorwort", q.prefaceText);
    v.scrambled("Vorwort-Überschrift", q.prefaceHeading);
    v.scrambled("Wiederholungshinweis", q.retryHint);
    v.text("Zusatzbild", q.extraPicture);
    v.scrambled("Zusatzbild-Text", q.extraPictureCaption);
    v.endRecord();
    // The flag is visited before the optional group, so beginOptional can use it.
    v.flag("Gruppe 13", q.hasGroup13);
    const bool present = v.beginOptional(q.hasGroup13);
    // Only a mutable question records whether the group was present. The if constexpr lets the
    // const write path still compile.
    if constexpr (!std::is_const_v<Q>)
        q.hasGroup13 = present;
    if (present) {
        v.value("Leerzeichen entfernen", q.removeSpaces);
        v.value("Bildrahmen", q.pictureBorder);
        v.integer("Spiegelform", q.mirroredLayout);
        v.integer("Bildknöpfe", q.pictureButtons);
        v.real("Bildmaßstab", q.pictureScale);
        v.endRecord();
        // When endOptional returns false, remove spaces falls back to an empty Value, and
        // matchingSetup then leaves it off.
        if (!v.endOptional()) {
            if constexpr (!std::is_const_v<Q>)
                q.removeSpaces = Value();
        }
    }
}

inline constexpr qf::Numbering kMatchingNumbering = qf::Numbering::Grouped;

qf::ReadResult<MatchingQuestion> readMatchingQuestion(const QByteArray& bytes);
QByteArray writeMatchingQuestion(const MatchingQuestion& q, QString* error = nullptr);

} // namespace wk
