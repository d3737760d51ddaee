/*
 * Describes the question file of the picture-matching type as the PicturesQuestion struct, and
 * lists its fields in file order in visitFields. One visitor function serves both directions: the
 * requires clause accepts a const or a mutable PicturesQuestion, so picturesfile.cpp passes the
 * same list to the qf reader and to the qf writer. The order of the visitor calls and of the
 * endRecord calls fixes the layout, which splits into nine records. Reordering a call, or changing
 * its kind, changes what is read from existing files.
 */
#pragma once

#include "questionfields.h"

#include <array>
#include <type_traits>

namespace wk {

// Question file of type 9 ("Bilder zuordnen"): three to five source pictures
// dragged onto the targets under the top pictures; source k belongs to
// target k.
struct PicturesQuestion {
    QString titleLine;
    int reserved11 = 0;
    QString heading;
    QString workOrder;
    std::array<Value, 5> sourcePictures;
    std::array<QString, 5> sourceCaptions;
    std::array<QString, 5> topPictures;    // empty = no picture
    std::array<QString, 5> topCaptions;
    QString tip1Text;
    QString tip2Text;
    Value points;
    Value attemptsAllowed;
    Value tip1Deduction;
    Value tip2Deduction;
    double lexiconDeduction = 0;
    double pictureDeduction = 0;
    double deductionPerWrongPicture = 0;
    Value pictureCount;                    // 3, 4 or 5
    Value arrangement;                     // 0 to 4
    Value reserved83;                      // a truth value
    std::array<int, 3> reserved84to86{};
    QString reserved91;
    QString reserved92;
    QString reserved93;
    std::array<QString, 3> reserved94to96;
};

// Each call hands the visitor a field name and the member to fill or to write out. The kind of
// call (title, integer, scrambled, text, value, real) chooses the visitor method that handles that
// field.
template <class Q, class V>
    requires std::is_same_v<std::remove_const_t<Q>, PicturesQuestion>
void visitFields(Q& q, V& v)
{
    using qf::numbered;
    v.title("Titelzeile", q.titleLine);
    v.integer("frei", q.reserved11);
    v.scrambled("Überschrift", q.heading);
    v.scrambled("Arbeitsauftrag", q.workOrder);
    v.endRecord();
    // All five picture slots are visited whatever pictureCount says, so a file always carries five
    // entries per group; the number passed to numbered runs from 1 to 5.
    for (int k = 0; k < 5; ++k)
        v.value(numbered("Quellbild", k + 1), q.sourcePictures[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Quellbild-Text", k + 1), q.sourceCaptions[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.text(numbered("Oberes Bild", k + 1), q.topPictures[k]);
    v.endRecord();
    for (int k = 0; k < 5; ++k)
        v.scrambled(numbered("Oberes Bild-Text", k + 1), q.topCaptions[k]);
    v.endRecord();
    v.scrambled("Tipp 1", q.tip1Text);
    v.scrambled("Tipp 2", q.tip2Text);
    v.endRecord();
    v.value("Punkte", q.points);
    v.value("Versuche", q.attemptsAllowed);
    v.value("Abzug Tipp 1", q.tip1Deduction);
    v.value("Abzug Tipp 2", q.tip2Deduction);
    v.real("Abzug Lexikon", q.lexiconDeduction);
    v.real("Abzug Bild", q.pictureDeduction);
    v.real("Abzug je Fehler", q.deductionPerWrongPicture);
    v.endRecord();
    v.value("Anzahl Bilder", q.pictureCount);
    v.value("Anordnung", q.arrangement);
    v.value("frei 8.3", q.reserved83);
    for (int k = 0; k < 3; ++k)
        v.integer("frei 8." + QByteArray::number(k + 4), q.reserved84to86[k]);
    v.endRecord();
    v.scrambled("frei 9.1", q.reserved91);
    v.scrambled("frei 9.2", q.reserved92);
    v.scrambled("frei 9.3", q.reserved93);
    for (int k = 0; k < 3; ++k)
        v.text("frei 9." + QByteArray::number(k + 4), q.reserved94to96[k]);
    v.endRecord();
}

// The same numbering goes to both readWith and writeWith, so a file written here reads back with
// the fields numbered the same way.
inline constexpr qf::Numbering kPicturesNumbering = qf::Numbering::Grouped;

qf::ReadResult<PicturesQuestion> readPicturesQuestion(const QByteArray& bytes);
QByteArray writePicturesQuestion(const PicturesQuestion& q, QString* error = nullptr);

} // namespace wk
