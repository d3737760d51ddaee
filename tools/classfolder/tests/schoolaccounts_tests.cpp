// A class folder as a school's server holds it: real accounts for two
// pupils and a teacher, the folder set up by "winkora-kurs klassenordner",
// every program under Debian's umask 022. Needs root to make the accounts.
#include "classfolder.h"
#include "classfoldersetup.h"
#include "files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wk;

namespace {

// A fixed finish time keeps every run's lines alike; lesson() adds minute * 60 seconds, so minute
// 3 gives 09:08:07 on the same day.
const QDateTime kFinished(QDate(2026, 12, 16), QTime(9, 5, 7));

// One handin of 20 of 30 points. Its single answer line copies finish time, lesson and mode from
// the result line so the two belong to the same play. The sheet ends with the pupil's name, so no
// two pupils' sheets are equal and none is empty.
Handin lesson(const QString& pupil, int minute = 0)
{
    Handin h;
    h.line = {kFinished.addSecs(minute * 60), pupil, "Winkel", "Übung", 20, 30, 66.67, 1, 0};
    AnswerLine a;
    a.finished = h.line.finished;
    a.pupil = pupil;
    a.lesson = h.line.lesson;
    a.mode = h.line.mode;
    a.number = 1;
    a.file = "L1F01.001";
    a.earned = 20;
    a.possible = 30;
    h.answers = {a};
    h.sheet = "%PDF-1.4 " + pupil.toUtf8();
    return h;
}

// True only when the program ends within 30 seconds, normally and with exit code 0; a timeout, a
// crash or a program that does not start gives false.
bool command(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Two groups and three accounts whose names end in the process ID modulo 100000, e.g. process
// 1234567 gives teachers "wkl34567", so runs in different processes use different names; made
// turns false at the first failed step.
struct Accounts {
    QString suffix = QString::number(getpid() % 100000);
    QString teachers = "wkl" + suffix;
    QString pupils = "wkk" + suffix;
    QString anna = "wka" + suffix;
    QString ben = "wkb" + suffix;
    QString teacher = "wkt" + suffix;
    QTemporaryDir homes;
    bool made = false;

    Accounts()
    {
        // Everyone may read and enter the parent of the homes, so each account can reach the home
        // made for it below.
        QFile::setPermissions(homes.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // The steps are chained with &&, so once one fails no further command runs and made stays
        // false.
        made = command("groupadd", {teachers}) && command("groupadd", {pupils});
        for (const auto& [user, group] : {std::pair{anna, pupils}, std::pair{ben, pupils}, std::pair{teacher, teachers}}) {
            const QString home = homes.path() + u'/' + user;
            // useradd -M makes no home and -N no group of the user's own; the home is made here,
            // given to the account and set to owner-only access.
            made = made && command("useradd", {"-M", "-N", "-g", group, "-d", home, "-s", "/usr/sbin/nologin", user})
                && QDir().mkpath(home) && command("chown", {user + ":" + group, home})
                && QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    // Runs even when made is false and ignores each result, so a missing account does not keep the
    // rest from going. Users go first because groupdel refuses a group that is still some user's
    // primary group.
    ~Accounts()
    {
        for (const QString& user : {anna, ben, teacher})
            command("userdel", {user});
        for (const QString& group : {teachers, pupils})
            command("groupdel", {group});
    }
};

// Starts work as the account (its groups, its home, umask 022); what it
// writes to out comes back through a pipe.
pid_t start(const QString& user, const std::function<bool(QByteArray& out)>& work, int outPipe)
{
    // fork returns the child's ID to the parent, which returns at once; everything below runs only
    // in the child.
    const pid_t child = fork();
    if (child != 0)
        return child;
    const QByteArray name = user.toLocal8Bit();
    const passwd* pw = getpwnam(name.constData());
    // initgroups and setgid need root, so they must come before setuid gives it up; exit code 2
    // marks a failed switch.
    if (!pw || initgroups(name.constData(), pw->pw_gid) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)
        _exit(2);
    ::umask(022);
    // HOME names the account's home and the XDG variables are removed, so the work runs with this
    // account's environment rather than root's.
    setenv("HOME", pw->pw_dir, 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        unsetenv(variable);
    QByteArray out;
    // Exit code 3 marks a short write to the pipe, 1 a work that returned false. _exit, not exit,
    // so the child runs none of the exit handlers or static destructors it got from the parent.
    const bool held = work(out);
    if (!out.isEmpty() && write(outPipe, out.constData(), size_t(out.size())) != out.size())
        _exit(3);
    _exit(held ? 0 : 1);
}

// ok is true only when the child exited normally with code 0; out holds what the work wrote.
struct AsUser {
    bool ok = false;
    QByteArray out;
};

// A failed pipe returns an AsUser with ok false. The parent closes its copy of the write end
// before reading; otherwise read would never see end of file, since the parent itself would still
// hold the pipe open. Reading runs to end of file, then waitpid collects the exit status.
AsUser as(const QString& user, const std::function<bool(QByteArray& out)>& work)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = start(user, work, ends[1]);
    close(ends[1]);
    AsUser run;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, n);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Joins the pupilKey of each read result with '|' in read order; no results give an empty string,
// which is what a pupil without read access gets.
QString keysOf(const ClassFolderRead& read)
{
    QStringList keys;
    for (const ResultLine& r : read.results)
        keys.append(pupilKey(r));
    return keys.join(u'|');
}

class SchoolAccounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without root the test is skipped, since accounts cannot be made.
        if (geteuid() != 0)
            GTEST_SKIP() << "making accounts needs root";
        m_accounts = std::make_unique<Accounts>();
        ASSERT_TRUE(m_accounts->made);
        // The server folder gets mode 0711: the accounts may pass through it to the class folder
        // but not list it.
        QFile::setPermissions(m_server.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ExeGroup | QFile::ExeOther);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The folder is set up through the same command line an admin would use; a non-zero exit
        // fails the test with its error text.
        ASSERT_EQ(course::runClassFolderSetup({m_folder, "--klasse", m_accounts->pupils, "--lehrkraefte",
                                               m_accounts->teachers},
                                              outStream, errStream),
                  0)
            << err.toStdString();
    }

    // Reads the folder in a child running as the account and returns the joined keys it wrote
    // back.
    QString readAs(const QString& user)
    {
        const AsUser run = as(user, [&](QByteArray& out) {
            out = keysOf(readClassFolder(m_folder)).toUtf8();
            return true;
        });
        return QString::fromUtf8(run.out);
    }

    std::unique_ptr<Accounts> m_accounts;
    QTemporaryDir m_server;
    // m_server is declared before m_folder, so its path already exists when m_folder is
    // initialised.
    QString m_folder = m_server.path() + "/klasse-5a";
};

} // namespace

TEST_F(SchoolAccounts, BothPupilsAreKeptAndNeitherReadsForgesOrRemovesTheOthers)
{
    const Accounts& a = *m_accounts;
    // Each work delivers the pupil's lesson with a one-second deadline and passes the error text
    // back for the failure message.
    const auto handIn = [&](const QString& pupil) {
        return [pupil, this](QByteArray& out) {
            const Delivery d = deliverHandin(m_folder, lesson(pupil), QDeadlineTimer(1000));
            out = d.error.toUtf8();
            return d.ok;
        };
    };
    const AsUser annaRun = as(a.anna, handIn("Anna"));
    ASSERT_TRUE(annaRun.ok) << annaRun.out.toStdString();
    const AsUser benRun = as(a.ben, handIn("Ben"));
    ASSERT_TRUE(benRun.ok) << benRun.out.toStdString() << " (the second pupil's result must be kept)";

    // Result files are named by accountFileKey of the account, not by the name the pupil typed.
    const QString benResults = m_folder + "/Ergebnisse-" + accountFileKey(a.ben) + ".csv";
    const QString annaResults = m_folder + "/Ergebnisse-" + accountFileKey(a.anna) + ".csv";
    // Each refused call adds 'y', in the order read, append, remove, rename, list, so the expected
    // "yyyyy" names which refusal failed.
    const AsUser snooping = as(a.anna, [&](QByteArray& out) {
        const QByteArray ben = QFile::encodeName(benResults);
        const bool cannotRead = ::open(ben.constData(), O_RDONLY) < 0;
        const bool cannotAppend = ::open(ben.constData(), O_WRONLY | O_APPEND) < 0;
        const bool cannotRemove = ::unlink(ben.constData()) != 0;
        const bool cannotRename = ::rename(ben.constData(), QFile::encodeName(m_folder + "/x.csv").constData()) != 0;
        DIR* listing = ::opendir(QFile::encodeName(m_folder).constData());
        const bool cannotList = listing == nullptr;
        if (listing)
            ::closedir(listing);
        for (const bool refused : {cannotRead, cannotAppend, cannotRemove, cannotRename, cannotList})
            out += refused ? 'y' : 'n';
        // Anna writes a line in her own file that claims to be Ben's.
        ResultLine forged = lesson("Ben", 1).line;
        // The forged line names Ben and Ben's account with 100 %, yet lands in Anna's file; the
        // teacher reads it as "Ben (Anna's account)".
        forged.percentage = 100;
        forged.account = a.ben;
        return appendToFile(annaResults, formatResultLine(forged));
    });
    EXPECT_TRUE(snooping.ok);
    EXPECT_EQ(snooping.out, "yyyyy") << "read, append to, remove, rename Ben's file, list the folder";

    // The teacher sees everyone; the forged line is Anna's.
    EXPECT_EQ(readAs(a.teacher), "Anna (" + a.anna + ")|Ben (" + a.anna + ")|Ben (" + a.ben + ")");
    // A pupil of the class sees nothing of the folder.
    EXPECT_EQ(readAs(a.ben), "");

    // A program of Anna's that dies holding her lock: Ben never waits for
    // it, and Anna's next program gets the lock at once.
    int ready[2];
    // The pipe lets the parent wait until the holder has the write lock on Anna's file; the holder
    // then waits in pause() until it is killed.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = start(a.anna, [&](QByteArray&) {
        const int fd = ::open(QFile::encodeName(annaResults).constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        if (fd < 0 || fcntl(fd, F_SETLKW, &lock) != 0 || write(ready[1], "1", 1) != 1)
            return false;
        pause();
        return true;
    }, ready[1]);
    char locked = 0;
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    // Ben's delivery gets only 300 ms while Anna's file stays locked, so it must not wait for her
    // lock.
    EXPECT_TRUE(as(a.ben, [&](QByteArray&) { return deliverHandin(m_folder, lesson("Ben", 2), QDeadlineTimer(300)).ok; })
                    .ok);
    // SIGKILL ends the holder without cleanup; a fcntl record lock belongs to its process and is
    // released when that process dies.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    // The share is pulled away while Anna plays: her result waits in her
    // home, nothing is made in the folder's place, and it goes in later.
    const QString away = m_server.path() + "/weg";
    // With the folder renamed away its path is missing: handIn must queue the result and must not
    // create a folder in its place, checked by the exists test below.
    ASSERT_TRUE(QDir().rename(m_folder, away));
    ResultSettings settings;
    settings.folder = m_folder;
    const AsUser queued = as(a.anna, [&](QByteArray& out) {
        // defaultOutboxFolder is called in the child, so it runs with Anna's environment.
        const HandinOutcome o = wk::handIn(settings, lesson("Anna", 3), defaultOutboxFolder());
        out = o.kind == HandinOutcome::Kind::Queued ? "wartet" : "?";
        return true;
    });
    EXPECT_EQ(queued.out, "wartet");
    EXPECT_FALSE(QFileInfo::exists(m_folder));
    ASSERT_TRUE(QDir().rename(away, m_folder));
    // After the folder comes back, a new handIn must report Delivered. The expected list then
    // holds Anna's lines from minutes 0, 3 and 4, so the queued result went in along with the new
    // one.
    const AsUser later = as(a.anna, [&](QByteArray& out) {
        const HandinOutcome o = wk::handIn(settings, lesson("Anna", 4), defaultOutboxFolder());
        out = o.error.toUtf8();
        return o.kind == HandinOutcome::Kind::Delivered;
    });
    EXPECT_TRUE(later.ok) << later.out.toStdString();
    const QString anna = "Anna (" + a.anna + ")";
    const QString ben = "Ben (" + a.ben + ")";
    EXPECT_EQ(readAs(a.teacher), anna + "|Ben (" + a.anna + ")|" + anna + "|" + anna + "|" + ben + "|" + ben);

    // The teacher deletes Anna's results in the sticky folder: her lines go,
    // her sheets are emptied, Ben's stay.
    const AsUser deleted = as(a.teacher, [&](QByteArray& out) {
        // Deletion goes by the pupil key "Anna (account)": three result lines, three answer lines
        // and three sheets, with an empty error. The forged line keyed "Ben (Anna's account)"
        // stays.
        const DeleteOutcome o = deletePupilLines(m_folder, anna);
        out = QByteArray::number(o.resultLines) + " " + QByteArray::number(o.answerLines) + " "
            + QByteArray::number(o.sheetFiles) + " " + o.error.toUtf8();
        return o.ok;
    });
    EXPECT_TRUE(deleted.ok) << deleted.out.toStdString();
    EXPECT_EQ(deleted.out, "3 3 3 ");
    EXPECT_EQ(readAs(a.teacher), "Ben (" + a.anna + ")|" + ben + "|" + ben);
    int emptied = 0;
    int kept = 0;
    // In the sticky folder Anna's three sheets are expected to stay but be empty, and Ben's two to
    // keep their content; the forged line brought no sheet.
    for (const QFileInfo& sheet : QDir(m_folder).entryInfoList({"*.pdf"}, QDir::Files)) {
        if (sheet.fileName().startsWith(a.anna))
            emptied += sheet.size() == 0;
        else
            kept += sheet.size() > 0;
    }
    EXPECT_EQ(emptied, 3);
    EXPECT_EQ(kept, 2);
}

// Ben makes a file under Anna's name before she hands anything in: her
// results go to a file of her own all the same, and his file shows as his.
TEST_F(SchoolAccounts, AFileMadeUnderAnothersNameStaysTheMakers)
{
    const Accounts& a = *m_accounts;
    // The name Anna's results would take by default; Ben makes it first and opens it to everyone
    // with mode 0666.
    const QString squatted = m_folder + "/Ergebnisse-" + accountFileKey(a.anna) + ".csv";
    ASSERT_TRUE(as(a.ben, [&](QByteArray&) {
        ResultLine forged = lesson("Anna").line;
        forged.percentage = 0;
        // The file begins with a UTF-8 byte order mark and the results header, so it looks like a
        // regular result file.
        if (!replaceFile(squatted, "\xEF\xBB\xBF" + resultsHeader() + formatResultLine(forged)))
            return false;
        return ::chmod(QFile::encodeName(squatted).constData(), 0666) == 0;
    }).ok);
    const AsUser handedIn = as(a.anna, [&](QByteArray& out) {
        const Delivery d = deliverHandin(m_folder, lesson("Anna", 1), QDeadlineTimer(1000));
        out = d.error.toUtf8();
        return d.ok;
    });
    EXPECT_TRUE(handedIn.ok) << handedIn.out.toStdString();
    // Anna's delivery must not write into Ben's file; it goes to a second file with "+2" in its
    // name, and the teacher sees the first line under Ben's account.
    EXPECT_TRUE(QFileInfo::exists(m_folder + "/Ergebnisse-" + accountFileKey(a.anna) + "+2.csv"));
    EXPECT_EQ(readAs(a.teacher), "Anna (" + a.ben + ")|Anna (" + a.anna + ")");
}
