#pragma once

#include <QStringList>
#include <QTextStream>

namespace wk::course {

// winkora-kurs export QUELLE|PROGRAMMORDNER --lektion N --format moodle|gift DATEI
// Messages are German, for teachers; returns the exit code.
int runExport(const QStringList& arguments, QTextStream& out, QTextStream& err);

QString exportHelpText();

} // namespace wk::course
