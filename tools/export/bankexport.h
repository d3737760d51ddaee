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

// The format's name in messages: "Moodle XML" or "GIFT".
QString formatName(BankFormat format);

// The fields of `original` that came back different (or not at all) in
// `reimported`, among `carried`. Pictures count as equal when both name
// one; the choice panels of a gap text as a set, since the import puts
// them in an order that does not give the solution away.
QStringList roundTripDifferences(const QJsonObject& original, const QJsonObject& reimported, const QStringList& carried);

} // namespace wk::bankexport
