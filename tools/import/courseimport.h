#pragma once

// Turns the questions of a Moodle XML or GIFT bank into one Winkora lesson
// in the readable course form (the JSON that "winkora-kurs build" reads).
// No file is touched here: pictures the texts refer to by a plain name are
// fetched through a loader the caller gives.

#include "importedquestion.h"

#include <QJsonObject>

#include <functional>
#include <optional>

namespace wk::import {

// Bytes of a picture named by a relative reference, or nullopt with `why`.
using PictureLoader = std::function<std::optional<QByteArray>(const QString& reference, QString& why)>;

struct OutputPicture {
    QString fileName; // in the question folder, e.g. "L1F03.BMP"
    QByteArray bytes;
};

struct MappedQuestion {
    std::optional<QJsonObject> json; // nullopt: skipped
    int typeCode = -1;
    QList<OutputPicture> pictures;
    QStringList messages; // each one line, naming the question
};

// The labels whose width the course check measures: a text wider than its
// label breaks into the row below.
enum class FitLabel { MonoAnswer, MultiAnswer, MatchingStatement, LongMatchStatement };
// Whether a text (as stored: CR LF, code page 1252) fits; none: all fit.
using LabelFit = std::function<bool(FitLabel, const QString&)>;

// One question; fileStem names its file and picture ("L1F03").
MappedQuestion mapQuestion(const ImportedQuestion& q, const QString& fileStem, const PictureLoader& loader,
                           const LabelFit& fits = {});

enum class LessonMode { Test = 0, Uebung = 1, Kurs = 2 };

struct LessonOptions {
    int lesson = 1;          // 0 to 5
    LessonMode mode = LessonMode::Uebung;
    QString sourceName;      // the bank's file name, for the description
    LabelFit fits;           // the check's measure of label widths
};

struct ImportedLesson {
    QJsonObject lesson;               // LEKTIONn.json, questions included
    QString questionFolder;           // "LEKTIONn"
    QList<OutputPicture> pictures;    // into the question folder
    QStringList messages;
    int imported = 0;
    int skipped = 0;
};

ImportedLesson importLesson(const ParseResult& bank, const LessonOptions& options, const PictureLoader& loader);

// Reads a bank by its content: XML when it starts with "<", GIFT otherwise.
ParseResult parseBank(const QByteArray& bytes);

} // namespace wk::import
