#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace wk::testing {

// Runs a poppler tool (pdftotext, pdftoppm); false when it is missing or fails.
inline bool poppler(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return false;
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace wk::testing
