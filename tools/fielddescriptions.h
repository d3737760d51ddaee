#pragma once

// What a course editor shows for each field: taken from the same field list
// (visitFields, visitLesson) the readers, writers and the readable form use,
// with the kind the visitor names; one table keyed by field name adds the
// German label, the one-line help, the limits and a finer kind.

#include <QList>
#include <QString>

namespace wk::course {

enum class FieldKind {
    Text,     // one line
    LongText, // several lines
    Whole,    // whole number
    Decimal,  // number with decimals
    YesNo,    // stored as 1 or 0 (a switch: true or false)
    Choice,   // one number of a short list
    Picture,  // a picture file in the question folder
    Colour,   // a colour scheme number
    Password, // entered masked, stored as it is
};

struct FieldChoice {
    int value = 0;
    QString label;
};

struct FieldInfo {
    QString name;  // the key in the source file
    FieldKind kind = FieldKind::Text;
    QString label; // German, what the form shows
    QString help;  // German, one line
    double minimum = 0;
    double maximum = 0; // minimum == maximum: no limits
    QList<FieldChoice> choices;
    bool reserved = false; // "frei …": kept, without meaning for the pupil
    bool flag = false;     // stored as true/false, not 1/0
};

// Every field of a question type in file order (an information page with
// all five pages); empty for an unknown type code.
QList<FieldInfo> questionFields(int typeCode);
// Every field of a lesson file but its question list, in file order.
QList<FieldInfo> lessonFields();

// One line on what the pupil does in a question of that type (its name is
// questionTypeName from the lesson file's reader).
QString questionTypeHelp(int typeCode);
QList<int> questionTypeCodes();

} // namespace wk::course
