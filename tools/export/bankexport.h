#pragma once

// Writes the questions of one lesson (in the readable course form, as
// "winkora-kurs dump" gives it) as a question bank of a learning platform:
// Moodle XML or GIFT. The mapping is the reverse of the import's; what a
// format has no place for is named, one message line per question.

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QStringList>

#include <functional>

namespace wk::bankexport {

enum class BankFormat { MoodleXml, Gift };

// A picture of the question folder by its file name; a null image when it
// cannot be loaded.
using PictureSource = std::function<QImage(const QString& fileName)>;

struct ExportedQuestion {
    QString file;        // the question's file name, e.g. "L1F03.004"
    QStringList carried; // the fields the bank holds, so that an import gives them back
};

struct ExportResult {
    QByteArray bytes;                  // UTF-8
    QStringList messages;              // one line each, naming the question
    QList<ExportedQuestion> questions; // in the bank's order
    int skipped = 0;
};

// `lesson` holds "Name" and "Fragen" (each question with "Datei").
ExportResult exportLesson(const QJsonObject& lesson, BankFormat format, const PictureSource& pictures);

// ---- scoring of a Multiple Choice on both sides --------------------------

// Moodle's documented rule for a multiple-answer question: the fractions
// (percent) of the ticked answers added up, held between 0 and 1. Nothing
// ticked scores 0.
double moodleMultiGrade(const QList<double>& fractions, const QList<bool>& ticked);

// Winkora's rule: every box whose tick differs from its key costs
// `perError`, never below 0; nothing ticked is giving up (0 points).
double winkoraMultiPoints(const QList<bool>& keys, const QList<bool>& ticked, double points, double perError);

struct MoodleMultiScoring {
    QList<double> fractions;   // percent per answer, from the platform's list
    double wrongShare = 0;     // what a ticked wrong answer takes off (0 to 1)
    bool exact = false;        // a ticked wrong answer costs in Moodle what it costs here
    bool missedCostsLess = false; // an unticked right answer costs less in Moodle than here
};

// The fractions a Multiple Choice goes out with: the right answers share
// 100 %, each wrong one takes off the least share on the platform's list
// with which no ticking that includes a wrong answer scores more in Moodle
// than in Winkora (ticking everything included).
MoodleMultiScoring moodleMultiFractions(const QList<bool>& keys, double points, double perError);

// The format's name in messages: "Moodle XML" or "GIFT".
QString formatName(BankFormat format);

// The fields of `original` that came back different (or not at all) in
// `reimported`, among `carried`. Pictures count as equal when both name
// one; the choice panels of a gap text as a set, since the import puts
// them in an order that does not give the solution away.
QStringList roundTripDifferences(const QJsonObject& original, const QJsonObject& reimported, const QStringList& carried);

} // namespace wk::bankexport
