#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace wk::testing {

// A picture of a window for looking at, saved only when WINKORA_SHOTS names
// a folder for it.
inline void saveShot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("WINKORA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace wk::testing
