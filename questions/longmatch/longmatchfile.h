#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 7 ("Zuordnung lang"): up to five statements with a
// one-line answer field each, optionally as a word game. 61 fields after the
// title line; its integers are 16 bits wide.
struct LongMatchQuestion {
    double variantCode = 0;                 // 0 ordinary, 2 falling words; 1 as 0
    QString titleLine;
    QString heading;
    QString questionText;
    std::array<QString, 5> statements;      // a trailing "#" hides the statement once typing starts
    std::array<QString, 5> firstAnswers;    // empty = slot not in use
    QString tip1Text;
    QString tip2Text;
    QString successText;
    QString reserved17;
    double points = 0;
    int attemptsAllowed = 0;
    double tip1Deduction = 0;
    double tip2Deduction = 0;
    double lexiconDeduction = 0;
    double pictureDeduction = 0;
    double deductionPerWrongField = 0;
    double flashDeduction = 0;
    QString reserved26;
    QString previewPicture;
    QString reserved28;
    QString previewCaption;
    std::array<QString, 5> startTexts;      // templates with gaps (runs of "_"), or empty
    std::array<QString, 5> secondAnswers;
    int secretWriting = 0;                  // 1 = statements in the secret writing
    double questionFontSize = 0;
    double typewriterFlag = 0;
    double colourHelpLevel = 0;             // 0, 1 or 2
    double flashSpeed = 0;                  // ms per character; above 0 offers the flash word
    QString prefaceText;
    QString prefaceHeading;
    QString retryHint;
    QString extraPicture;
    QString extraPictureCaption;            // a leading "#" shows the picture before the question
    int freeFlashes = 0;
    std::array<int, 10> reserved51to60{};
    Value reserved61;
};

template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, LongMatchQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.real("Spielart", q.variantCode);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Fragetext", q.questionText);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Aussage", k + 1), q.statements[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Antwort", k + 1), q.firstAnswers[k]);
    v.endRecord();
    v.scrambled("Tipp 1", q.tip1Text);
    v.scrambled("Tipp 2", q.tip2Text);
    v.scrambled("Erfolgstext", q.successText);
    v.text("frei 17", q.reserved17);
    v.endRecord();
    v.real("Punkte", q.points);
    v.integer16("Versuche", q.attemptsAllowed);
    v.real("Abzug Tipp 1", q.tip1Deduction);
    v.real("Abzug Tipp 2", q.tip2Deduction);
    v.real("Abzug Lexikon", q.lexiconDeduction);
    v.real("Abzug Bild", q.pictureDeduction);
    v.real("Abzug je Fehler", q.deductionPerWrongField);
    v.real("Abzug Blitzwort", q.flashDeduction);
    v.endRecord();
    v.text("frei 26", q.reserved26);
    v.text("Vorschaubild", q.previewPicture);
    v.text("frei 28", q.reserved28);
    v.scrambled("Vorschaubild-Text", q.previewCaption);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Vorgabe", k + 1), q.startTexts[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Zweite Antwort", k + 1), q.secondAnswers[k]);
    v.endRecord();
    v.integer16("Geheimschrift", q.secretWriting);
    v.real("Schriftgröße", q.questionFontSize);
    v.real("Schreibmaschine", q.typewriterFlag);
    v.real("Farbhilfe", q.colourHelpLevel);
    v.real("Blitzgeschwindigkeit", q.flashSpeed);
    v.endRecord();
    v.scrambled("Vorwort", q.prefaceText);
    v.scrambled("Vorwort-Überschrift", q.prefaceHeading);
    v.scrambled("Wiederholungshinweis", q.retryHint);
    v.endRecord();
    v.text("Zusatzbild", q.extraPicture);
    v.scrambled("Zusatzbild-Text", q.extraPictureCaption);
    v.integer16("Freie Blitze", q.freeFlashes);
    v.endRecord();
    for (int k = 0; k < 10; ++k)
        v.integer16(numbered("frei", 51 + k), q.reserved51to60[k]);
    v.value("frei 61", q.reserved61);
    v.endRecord();
}

inline constexpr qf::Numbering kLongMatchNumbering = qf::Numbering::AfterTitle;

qf::ReadResult<LongMatchQuestion> readLongMatchQuestion(const QByteArray& bytes);
QByteArray writeLongMatchQuestion(const LongMatchQuestion& q, QString* error = nullptr);

} // namespace wk
