#pragma once

// Question texts of the learning platforms are HTML; Winkora shows plain
// text. Paragraphs and line breaks become line breaks, entities are decoded,
// every other tag is dropped; the pictures named by <img> are listed.

#include <QString>
#include <QStringList>

namespace wk::import {

struct PlainText {
    QString text;        // line breaks as '\n'
    QStringList images;  // src of every <img>, in order
};

PlainText htmlToPlain(QStringView html);

// A plain text as the banks give it: CR LF to '\n', blanks trimmed per line,
// at most one empty line in a row.
QString tidyPlain(QStringView text);

// Decodes one entity body ("amp", "#228", "#xE4"); nullopt when unknown.
std::optional<QString> decodeEntity(QStringView body);

// Replaces the characters the readers reserve for themselves (and other
// controls) by U+FFFD, so that they are reported like any character that
// code page 1252 cannot store.
QString withoutReserved(QString text);

} // namespace wk::import
