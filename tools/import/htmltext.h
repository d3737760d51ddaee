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
    QStringList links;   // href of every <a> whose target is not shown
    QStringList media;   // sound and video: <audio>, <video>, <source>, <embed>,
                         // <object>, <iframe>, and links to sound or video files
};

PlainText htmlToPlain(QStringView html);

// Whether a text given without a format is HTML after all: it has a tag
// such as <p> or </b>, or an entity.
bool looksLikeHtml(QStringView text);

// Markdown as the banks use it, reduced to plain text: emphasis marks,
// heading and quote marks, code marks and link targets are dropped.
PlainText markdownToPlain(QStringView text);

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
