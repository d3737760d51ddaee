/*
 * Describes the Multiple Choice question file as the MultiQuestion struct plus one visitFields
 * template that walks its fields in file order. The walk is split into records by endRecord.
 * Reading passes a mutable question and writing a const one, so the order written in visitFields
 * is the file layout for both directions. Each field goes through the visitor call that matches
 * its kind: title, integer, real, plain text, scrambled text or a raw Value.
 */
#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 2 ("Multiple Choice"): up to five answers, any number
// of them right, a fixed deduction per wrong box.
struct MultiQuestion {
    QString titleLine;
    int number = 0;
    QString heading;
    QString questionText;
    std::array<QString, 5> answers;   // empty = no such answer
    // countErrors wants exactly 1 for a ticked box and 0 for an unticked one, so any other number
    // is an error either way; marking treats every non-zero key like 1.
    std::array<Value, 5> keys;        // 1 = the box is to be ticked
    QString tip1Text;
    QString tip2Text;
    QString feedbackNoErrors;
    QString feedbackWithErrors;
    double points = 0;
    double attemptsAllowed = 0;       // 0 behaves like 1
    double tip1Deduction = 0;
    double tip2Deduction = 0;
    double lexiconDeduction = 0;
    double pictureDeduction = 0;
    double deductionPerError = 0;
    QString questionPicture;
    QString previewPicture;
    QString pictureCredit;
    QString previewCaption;
    // Read and written in their places like every other field, so a read followed by a write
    // carries their values along.
    Value reserved29;
    int reserved30 = 0;
    Value courierFlag;
    int reserved32 = 0;
    int reserved33 = 0;
    QString prefaceText;
    QString prefaceHeading;
    QString retryHint;
    QString extraPicture;
    QString extraPictureCaption;
    Value pictureBorder;
    int reserved40 = 0;
    double pictureScale = 0;          // 0 is taken as 1
};

// The constraint admits MultiQuestion and const MultiQuestion only, letting reading and writing
// share this one order; moving, adding or dropping a line changes the file format. The nine
// endRecord calls split the file into nine records.
template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, MultiQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.integer("Nummer", q.number);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Fragetext", q.questionText);
    v.endRecord();
    // Answers 1 to 5 and then keys 1 to 5 each fill a record of their own, named with their
    // 1-based number.
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Antwort", k + 1), q.answers[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.value(numbered("Schlüssel", k + 1), q.keys[k]);
    v.endRecord();
    v.scrambled("Tipp 1", q.tip1Text);
    v.scrambled("Tipp 2", q.tip2Text);
    v.scrambled("Rückmeldung ohne Fehler", q.feedbackNoErrors);
    v.scrambled("Rückmeldung mit Fehlern", q.feedbackWithErrors);
    v.endRecord();
    v.real("Punkte", q.points);
    v.real("Versuche", q.attemptsAllowed);
    v.real("Abzug Tipp 1", q.tip1Deduction);
    v.real("Abzug Tipp 2", q.tip2Deduction);
    v.real("Abzug Lexikon", q.lexiconDeduction);
    v.real("Abzug Bild", q.pictureDeduction);
    v.real("Abzug je Fehler", q.deductionPerError);
    v.endRecord();
    v.text("Fragebild", q.questionPicture);
    v.text("Vorschaubild", q.previewPicture);
    v.scrambled("Bildnachweis", q.pictureCredit);
    v.scrambled("Vorschaubild-Text", q.previewCaption);
    v.endRecord();
    v.value("frei 29", q.reserved29);
    v.integer("frei 30", q.reserved30);
    v.value("Courier", q.courierFlag);
    v.integer("frei 32", q.reserved32);
    v.integer("frei 33", q.reserved33);
    v.endRecord();
    v.scrambled("Vorwort", q.prefaceText);
    v.scrambled("Vorwort-Überschrift", q.prefaceHeading);
    v.scrambled("Wiederholungshinweis", q.retryHint);
    v.endRecord();
    v.text("Zusatzbild", q.extraPicture);
    v.scrambled("Zusatzbild-Text", q.extraPictureCaption);
    v.value("Bildrahmen", q.pictureBorder);
    v.integer("frei 40", q.reserved40);
    v.real("Bildmaßstab", q.pictureScale);
    v.endRecord();
}

// Handed unchanged to both readWith and writeWith, so files are numbered the same way in both
// directions.
inline constexpr qf::Numbering kMultiNumbering = qf::Numbering::AfterTitle;

qf::ReadResult<MultiQuestion> readMultiQuestion(const QByteArray& bytes);
QByteArray writeMultiQuestion(const MultiQuestion& q, QString* error = nullptr);

} // namespace wk
