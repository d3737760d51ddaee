#pragma once

// A folder copied whole, for tests that change a copy of a course.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace wk::course::testing {

// False when a file could not be copied.
inline bool copyFolder(const QString& from, const QString& to)
{
    bool copied = true;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        copied = QFile::copy(path, target) && copied;
    }
    return copied;
}

} // namespace wk::course::testing
