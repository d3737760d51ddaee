#pragma once

#include <QStringList>
#include <QTextStream>

namespace wk::course {

// winkora-kurs import QUELLE ZIELORDNER [--lektion N] [--modus test|uebung|kurs] [--bauen]
// Messages are German, for teachers; returns the exit code.
int runImport(const QStringList& arguments, QTextStream& out, QTextStream& err);

QString importHelpText();

} // namespace wk::course
