#pragma once

#include "courseimport.h"
#include "coursereport.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace wk::course {

// winkora-kurs: builds a program folder from a readable course source, prints
// any course file in that readable form, and checks a program folder.
// Returns the exit code; messages are German, for teachers.
int runCourseTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

QString helpText();

// The parts, for tests and the benchmark.

Report buildCourse(const QString& sourceFolder, const QString& targetFolder);
Report checkCourse(const QString& programFolder);
// The readable form of one file; error set when the file cannot be read.
struct DumpResult {
    QByteArray text;     // UTF-8
    QString error;
    QStringList warnings;
};
DumpResult dumpFile(const QString& path);

// Whether a text fits the label that the check measures it against, in the
// font of that label's window.
bool labelFits(import::FitLabel label, const QString& text);

} // namespace wk::course
