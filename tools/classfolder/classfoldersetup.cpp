/*
 * Turns a folder into a drop box for class results using POSIX owner, group, mode bits and an
 * access ACL. The teacher group owns and reads everything, the class group may only create and
 * reach its own files, and others get nothing. Setup checks both groups, creates the folder if
 * needed, then sets group, mode and ACL in that order, stopping at the first failure. Every step
 * adds a German line to the result, and ok is set only when all have succeeded.
 * runClassFolderSetup parses the command line and prints those lines.
 */
#include "classfoldersetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace wk::course {

namespace {

// Uses a fixed 16 KiB buffer. A lookup error, such as a group entry too large for it, is reported
// the same way as a missing group.
std::optional<gid_t> groupId(const QString& name)
{
    struct group entry {};
    struct group* found = nullptr;
    char buffer[16 * 1024];
    if (::getgrnam_r(QFile::encodeName(name).constData(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return std::nullopt;
    return found->gr_gid;
}

} // namespace

ClassFolderSetup setUpClassFolder(const QString& folder, const QString& classGroup, const QString& teacherGroup)
{
    ClassFolderSetup setup;
    // Returns the setup with ok still unset. Lines added before the failure, such as a created
    // folder, stay in the list.
    const auto fail = [&](const QString& why) {
        setup.lines.append(why);
        return setup;
    };
    const auto pupils = groupId(classGroup);
    if (!pupils)
        return fail(QStringLiteral("Die Gruppe „%1“ gibt es nicht.").arg(classGroup));
    const auto teachers = groupId(teacherGroup);
    if (!teachers)
        return fail(QStringLiteral("Die Gruppe „%1“ gibt es nicht.").arg(teacherGroup));
    if (*pupils == *teachers)
        return fail(QStringLiteral("Klasse und Lehrkräfte brauchen zwei verschiedene Gruppen: sonst lesen die "
                                   "Kinder einander die Ergebnisse."));
    const QString path = QFileInfo(folder).absoluteFilePath();
    const QByteArray encoded = QFile::encodeName(path);
    // A path that exists but is not a directory is refused rather than replaced.
    if (!QFileInfo(path).isDir()) {
        if (QFileInfo::exists(path))
            return fail(QStringLiteral("%1 ist kein Ordner.").arg(path));
        // Made closed; the rights below open it to exactly who may.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || ::mkdir(encoded.constData(), 0700) != 0)
            return fail(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(path));
        setup.lines.append(QStringLiteral("Ordner %1 angelegt.").arg(path));
    }
    // A uid of -1 keeps the current owner and changes only the group. This normally needs root.
    if (::chown(encoded.constData(), uid_t(-1), *teachers) != 0)
        return fail(QStringLiteral("Die Gruppe von %1 kann nicht auf „%2“ gesetzt werden (als root aufrufen).")
                        .arg(path, teacherGroup));
    // The setgid bit makes new files inherit the teacher group, and the sticky bit stops pupils
    // from removing or renaming files they do not own. Owner and group get full rights, others
    // none.
    if (::chmod(encoded.constData(), S_ISGID | S_ISVTX | S_IRWXU | S_IRWXG) != 0)
        return fail(QStringLiteral("Die Rechte von %1 können nicht gesetzt werden.").arg(path));
    // The class group gets write and execute without read, so it can create files and open names
    // it knows but cannot list the folder. The mask of rwx keeps that entry from being narrowed.
    const QByteArray text = QStringLiteral("u::rwx,g::rwx,g:%1:-wx,m::rwx,o::---").arg(classGroup).toUtf8();
    acl_t acl = ::acl_from_text(text.constData());
    // The ACL is validated before it is applied, and it is freed whether or not applying it
    // worked.
    const bool set = acl && ::acl_valid(acl) == 0 && ::acl_set_file(encoded.constData(), ACL_TYPE_ACCESS, acl) == 0;
    if (acl)
        ::acl_free(acl);
    if (!set)
        return fail(QStringLiteral("Die Zugriffsliste (ACL) von %1 kann nicht gesetzt werden. Unterstützt das "
                                   "Dateisystem ACLs (Paket acl, Einhängeoption acl)?")
                        .arg(path));
    setup.lines.append(QStringLiteral("Klassenordner %1 eingerichtet:").arg(path));
    setup.lines.append(QStringLiteral("  Gruppe „%1“ (Lehrkräfte): darf alles lesen und Ergebnisse löschen.")
                           .arg(teacherGroup));
    setup.lines.append(QStringLiteral("  Gruppe „%1“ (Klasse): darf Ergebnisse abgeben, aber den Ordner nicht "
                                      "lesen; jedes Kind liest nur seine eigenen Dateien.")
                           .arg(classGroup));
    setup.lines.append(QStringLiteral("  Alle anderen: kein Zugriff."));
    setup.ok = true;
    return setup;
}

QString classFolderHelpText()
{
    return QStringLiteral(
        "  winkora-kurs klassenordner ORDNER --klasse GRUPPE --lehrkraefte GRUPPE\n"
        "                                   richtet ORDNER als Klassenordner für Ergebnisse ein (als root):\n"
        "                                   die Klasse darf abgeben, aber nichts lesen; die Lehrkräfte lesen alles\n");
}

int runClassFolderSetup(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString folder;
    QString classGroup;
    QString teacherGroup;
    // Each of --klasse and --lehrkraefte takes the following argument, and a repeat overwrites the
    // earlier value. The first argument without a dash is the folder. A second folder, an unknown
    // flag or a flag without a value exits with 2.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if ((a == u"--klasse" || a == u"--lehrkraefte") && i + 1 < arguments.size()) {
            (a == u"--klasse" ? classGroup : teacherGroup) = arguments[++i];
        } else if (!a.startsWith(u'-') && folder.isEmpty()) {
            folder = a;
        } else {
            err << "Unbekannte Angabe: " << a << "\n\nAufruf:\n" << classFolderHelpText();
            err.flush();
            return 2;
        }
    }
    if (folder.isEmpty() || classGroup.isEmpty() || teacherGroup.isEmpty()) {
        err << "klassenordner braucht ORDNER, --klasse und --lehrkraefte.\n\nAufruf:\n" << classFolderHelpText();
        err.flush();
        return 2;
    }
    const ClassFolderSetup setup = setUpClassFolder(folder, classGroup, teacherGroup);
    for (const QString& line : setup.lines)
        (setup.ok ? out : err) << (setup.ok ? QString() : QStringLiteral("Fehler: ")) << line << '\n';
    out.flush();
    err.flush();
    return setup.ok ? 0 : 1;
}

} // namespace wk::course
