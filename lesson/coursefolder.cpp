/*
 * Finds the folder whose course the program plays. It reads the course setting file beside the
 * installed program, takes the folder named by the last line whose key is ordner, and keeps that
 * folder only when it holds a lesson file; a missing file, an empty value or a folder without
 * lessons each fall back to the install folder.
 */
#include "coursefolder.h"

#include "files.h"
#include "paths.h"
#include "settingfile.h"

#include <QFileInfo>

namespace wk {

QString parseCourseSetting(const QByteArray& content, const QString& installFolder)
{
    QString folder;
    // A later ordner line overrides an earlier one, and an empty value resets the result to empty.
    for (const auto& [key, value] : settingLines(content)) {
        if (key == QStringLiteral("ordner"))
            folder = value.isEmpty() ? QString() : settingFolder(value, installFolder);
    }
    return folder;
}

bool holdsCourse(const QString& folder)
{
    for (int lesson = 0; lesson <= 5; ++lesson) {
        if (QFileInfo(nativePath(folder + QStringLiteral("\\LEKTION%1.VEK").arg(lesson))).isFile())
            return true;
    }
    return false;
}

QString courseFolder(const QString& installFolder)
{
    const auto bytes = readFile(nativePath(installFolder + u'\\' + kCourseSettingFileName), 64 * 1024);
    if (!bytes)
        return installFolder;
    QString school = parseCourseSetting(*bytes, installFolder);
    // Trailing slashes are dropped but a lone "/" stays, e.g. "/srv/kurs//" becomes "/srv/kurs".
    while (school.size() > 1 && school.endsWith(u'/'))
        school.chop(1);
    return !school.isEmpty() && holdsCourse(school) ? school : installFolder;
}

} // namespace wk
