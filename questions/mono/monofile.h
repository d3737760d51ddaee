/*
 * Holds the in-memory form of a Mono Choice question file and the single field list that both
 * reading and writing walk. visitFields accepts MonoQuestion either const or not. The writer
 * therefore visits it read-only while the reader fills it, through the same sequence of named
 * fields, split into records by endRecord. Reordering fields, or changing the visitor call used
 * for one of them, changes the file format in both directions at once.
 */
#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 1 ("Mono Choice"): up to five answers, one right.
struct MonoQuestion {
    QString titleLine;
    int number = 0;
    QString heading;
    QString questionText;
    std::array<QString, 5> answers;   // empty = no such answer
    // evaluateMono demands a match at every position: 1 where the pupil chose, 0 elsewhere. With
    // two keys of 1, or a key such as 2, no choice can ever count as right.
    std::array<int, 5> keys{};        // 1 = the right answer
    QString tip1Text;
    QString tip2Text;
    QString feedbackAllPoints;
    QString feedbackOtherwise;
    double points = 0;
    // Retries are offered only while attempts < attemptsAllowed. With 3, the first and second
    // wrong answers bring the retry message and the third ends the question. With 0 or 1, the
    // first wrong answer ends it.
    double attemptsAllowed = 0;       // 0 behaves like 1
    double tip1Deduction = 0;
    double tip2Deduction = 0;
    double lexiconDeduction = 0;
    double pictureDeduction = 0;
    QString questionPicture;
    QString previewPicture;
    QString pictureCredit;
    QString previewCaption;
    Value reserved28;
    int reserved29 = 0;
    Value courierFlag;
    int reserved31 = 0;
    int reserved32 = 0;
    QString prefaceText;
    QString prefaceHeading;
    QString reserved35;
    QString extraPicture;
    QString extraPictureCaption;
    Value pictureBorder;
    int reserved39 = 0;
    double pictureScale = 0;          // 0 is taken as 1
};

template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, MonoQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.integer("Nummer", q.number);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Fragetext", q.questionText);
    v.endRecord();
    // Field names count from 1 ("Antwort 1" to "Antwort 5") while positions count from 0.
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Antwort", k + 1), q.answers[k]);
    v.endRecord();
    // One key per answer position, in the same order as the answers.
    for (int k = 0; k < 5; ++k)
        v.integer(numbered("Schlüssel", k + 1), q.keys[k]);
    v.endRecord();
    v.scrambled("Tipp 1", q.tip1Text);
    v.scrambled("Tipp 2", q.tip2Text);
    v.scrambled("Rückmeldung volle Punkte", q.feedbackAllPoints);
    v.scrambled("Rückmeldung sonst", q.feedbackOtherwise);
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
    v.value("frei 28", q.reserved28);
    v.integer("frei 29", q.reserved29);
    v.value("Courier", q.courierFlag);
    v.integer("frei 31", q.reserved31);
    v.integer("frei 32", q.reserved32);
    v.endRecord();
    v.scrambled("Vorwort", q.prefaceText);
    v.scrambled("Vorwort-Überschrift", q.prefaceHeading);
    v.text("frei 35", q.reserved35);
    v.endRecord();
    v.text("Zusatzbild", q.extraPicture);
    v.scrambled("Zusatzbild-Text", q.extraPictureCaption);
    v.value("Bildrahmen", q.pictureBorder);
    v.integer("frei 39", q.reserved39);
    v.real("Bildmaßstab", q.pictureScale);
    v.endRecord();
}

inline constexpr qf::Numbering kMonoNumbering = qf::Numbering::AfterTitle;

qf::ReadResult<MonoQuestion> readMonoQuestion(const QByteArray& bytes);
// error (optional) receives the first field the syntax cannot store.
QByteArray writeMonoQuestion(const MonoQuestion& q, QString* error = nullptr);

} // namespace wk
