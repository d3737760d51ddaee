/*
 * Defines the in-memory form of a gap-text question file and the one field order used both to read
 * and to write it. visitFields walks every field of GapTextQuestion in file order, giving each a
 * name and marking where records end. Because it accepts both a const and a non-const question,
 * the same sequence serves writing and reading. Reserved fields are visited like the others, so
 * their values are kept across a read and a write.
 */
#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 6 ("Lückentext"): a text with up to nine gaps
// "[1]" to "[9]" and nine choice panels.
struct GapTextQuestion {
    // gaps[k] holds the panel text and the expected entry for gap k + 1.
    struct Gap {
        QString choice;    // text of the choice panel; empty = panel hidden
        QString expected;  // what belongs into this gap
    };

    QString titleLine;
    int reserved11 = 0;
    QString heading;
    QString gapText;
    QString solutionText;
    QString tip1Text;
    QString tip2Text;
    Value points;
    double deductionPerWrongGap = 0;
    Value tip1Deduction;
    Value tip2Deduction;
    Value lexiconDeduction;
    double pictureDeduction = 0;
    Value previewPicture;
    QString previewCaption;
    QString extraPicture;
    QString extraPictureCaption;
    Value reserved51;
    int fontSize = 0;        // 0 is taken as 13.5
    int courierFlag = 0;
    Value reserved54;
    Value gapCount;
    Value attemptsAllowed;
    std::array<int, 6> reserved62to67{};
    QString prefaceText;
    QString prefaceHeading;
    std::array<QString, 4> reserved73to76;
    std::array<Gap, 9> gaps;
};

// The requires clause admits GapTextQuestion and const GapTextQuestion only, so one visitor drives
// both directions.
template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, GapTextQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.integer("frei", q.reserved11);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Lückentext", q.gapText);
    v.scrambled("Lösungstext", q.solutionText);
    // endRecord splits the fields into the file's records; moving a field across one of these
    // calls changes where it is stored in the file.
    v.endRecord();
    v.scrambled("Tipp 1", q.tip1Text);
    v.scrambled("Tipp 2", q.tip2Text);
    v.endRecord();
    v.value("Punkte", q.points);
    v.real("Abzug je Fehler", q.deductionPerWrongGap);
    v.value("Abzug Tipp 1", q.tip1Deduction);
    v.value("Abzug Tipp 2", q.tip2Deduction);
    v.value("Abzug Lexikon", q.lexiconDeduction);
    v.real("Abzug Bild", q.pictureDeduction);
    v.endRecord();
    v.value("Vorschaubild", q.previewPicture);
    v.scrambled("Vorschaubild-Text", q.previewCaption);
    v.text("Zusatzbild", q.extraPicture);
    v.scrambled("Zusatzbild-Text", q.extraPictureCaption);
    v.endRecord();
    v.value("frei 5.1", q.reserved51);
    v.integer("Schriftgröße", q.fontSize);
    v.integer("Courier", q.courierFlag);
    v.value("frei 5.4", q.reserved54);
    v.value("Anzahl Lücken", q.gapCount);
    v.endRecord();
    v.value("Versuche", q.attemptsAllowed);
    // Names run from "frei 6.2" to "frei 6.7", matching the numbering in the member name.
    for (int k = 0; k < 6; ++k)
        v.integer("frei 6." + QByteArray::number(k + 2), q.reserved62to67[k]);
    v.endRecord();
    v.scrambled("Vorwort", q.prefaceText);
    v.scrambled("Vorwort-Überschrift", q.prefaceHeading);
    for (int k = 0; k < 4; ++k)
        v.text("frei 7." + QByteArray::number(k + 3), q.reserved73to76[k]);
    v.endRecord();
    // Each gap is a record of its own, holding the panel text and then the expected entry, named
    // with the numbers 1 to 9.
    for (int k = 0; k < 9; ++k) {
        v.scrambled(numbered("Auswahl", k + 1), q.gaps[k].choice);
        v.scrambled(numbered("Lücke", k + 1), q.gaps[k].expected);
        v.endRecord();
    }
}

inline constexpr qf::Numbering kGapTextNumbering = qf::Numbering::Grouped;

qf::ReadResult<GapTextQuestion> readGapTextQuestion(const QByteArray& bytes);
QByteArray writeGapTextQuestion(const GapTextQuestion& q, QString* error = nullptr);

} // namespace wk
