#pragma once

// Builds question files straight from a layout's list of field kinds, so the
// tests check the readers against the field tables and not against the
// readers' own description of them.
//
// Kinds, one character per field after the title line, '|' between groups
// (records), '?' before a trailing group that may be missing:
//   i integer, r real, v unquoted value, t quoted text, s quoted scrambled text.
// Field n (counted from 1 over all fields) holds the number n or the text "Fn".

#include "questionfields.h"
#include "scramble.h"

#include <QByteArray>
#include <QList>

namespace fixture {

struct Field {
    char kind;
    int index;     // running number
    int group;     // 1-based
    int inGroup;   // 1-based
    bool optional;
};

inline QList<Field> parseKinds(const char* kinds, int firstIndex = 1)
{
    QList<Field> fields;
    int index = firstIndex;
    int group = 1;
    int inGroup = 0;
    bool optional = false;
    for (const char* c = kinds; *c; ++c) {
        if (*c == '|') {
            ++group;
            inGroup = 0;
        } else if (*c == '?') {
            optional = true;
        } else if (*c != ' ') {
            fields.append({*c, index++, group, ++inGroup, optional});
        }
    }
    return fields;
}

inline QByteArray fieldBytes(const Field& f)
{
    const QByteArray n = QByteArray::number(f.index);
    switch (f.kind) {
    case 't': return QByteArray("\"F") + n + '"';
    case 's': return '"' + wk::scramble::scramble("F" + n) + '"';
    default: return n;
    }
}

// The whole file, one group per line, in the writer's layout.
inline QByteArray build(const QList<Field>& fields, qsizetype count = -1)
{
    QByteArray out = "Titel\r\n";
    if (count < 0)
        count = fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            out += fields[i].group == fields[i - 1].group ? "," : "\r\n";
        out += fieldBytes(fields[i]);
    }
    return out + "\r\n";
}

// The label a message gives the field: "18 Punkte" starts with "18 ",
// "6.1 Punkte" with "6.1 ".
inline QByteArray labelPrefix(const Field& f, wk::qf::Numbering numbering)
{
    if (numbering == wk::qf::Numbering::Grouped)
        return "Feld " + QByteArray::number(f.group) + '.' + QByteArray::number(f.inGroup) + ' ';
    return "Feld " + QByteArray::number(f.index) + ' ';
}

inline QString F(int n) { return QStringLiteral("F%1").arg(n); }

} // namespace fixture
