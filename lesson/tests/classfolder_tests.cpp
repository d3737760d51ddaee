/*
 * Exercises the class-folder hand-in code end to end on real temporary folders. It covers
 * per-account file keys, delivery of result and answer lines with a sheet and its file modes, the
 * outbox used while a folder is missing, and the system file lock under forked writers and killed
 * holders. It also covers whole-or-nothing sheets, and reading or deleting lines across the older
 * shared files and each account's own. The lesson helper builds every hand-in, and forked children
 * report back only through their exit status or a pipe.
 */
#include "classfolder.h"
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wk;

namespace {

const QDateTime kFinished(QDate(2026, 12, 16), QTime(9, 5, 7));

// Each hand-in carries one result line, two answer lines numbered 1 and 2 (earning 1 and 2 of 2),
// and a sheet. The sheet's bytes end with the pupil name, so a test can tell which sheet it reads.
Handin lesson(const QString& pupil, const QDateTime& finished = kFinished, bool repetition = false)
{
    Handin h;
    h.line = {finished, pupil, QStringLiteral("Winkel"), QStringLiteral("Übung"), 24.5, 30, 81.67, 2, 0, repetition};
    for (int n = 1; n <= 2; ++n) {
        AnswerLine a;
        a.finished = finished;
        a.pupil = pupil;
        a.lesson = h.line.lesson;
        a.mode = h.line.mode;
        a.number = n;
        a.file = QStringLiteral("L1F%1.001").arg(n);
        a.earned = n;
        a.possible = 2;
        a.repetition = repetition;
        h.answers.append(a);
    }
    h.sheet = QByteArray("%PDF-1.4 Blatt von ") + pupil.toUtf8();
    return h;
}

// Builds the path of the logged-in account's own file: folder, prefix, the account's file key,
// then ".csv".
QString own(const QString& folder, const QString& prefix)
{
    return folder + u'/' + prefix + accountFileKey(loginAccount()) + QStringLiteral(".csv");
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Keeps the permission bits plus setuid, setgid and sticky. A failed stat leaves the zeroed
    // mode, so it reads as 0.
    return st.st_mode & 07777;
}

bool exitedWell(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal does not count as exited well.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(ClassFolder, AccountNamesBecomeFileNamesThatNeverCollideOrLeaveTheFolder)
{
    const struct {
        QString account, key;
    } cases[] = {
        {"lena", "lena"},
        {"lena.m", "lena.m"},
        {"lena.", "lena."},
        {"Lena", "Lena"},
        {"../etc", "%2E.%2Fetc"},
        {"a b+c", "a%20b%2Bc"},
        {"jörg", "j%C3%B6rg"},
        {"", "%00"},
    };
    // The set proves uniqueness: if two accounts shared a key, its size would fall below the
    // number of cases.
    QSet<QString> keys;
    for (const auto& c : cases) {
        // Worked cases: "../etc" becomes "%2E.%2Fetc", so this key neither starts with a dot nor
        // holds a slash. "jörg" is encoded byte by byte from UTF-8, and the empty account gets
        // "%00", so its key is not empty.
        EXPECT_EQ(accountFileKey(c.account), c.key) << c.account.toStdString();
        // value_or("?") turns a failed decode into a visible mismatch instead of an exception.
        EXPECT_EQ(accountOfFileKey(c.key).value_or("?"), c.account);
        keys.insert(c.key);
    }
    EXPECT_EQ(keys.size(), std::size(cases));
    // A cut-off escape does not decode.
    EXPECT_FALSE(accountOfFileKey("%4").has_value());
}

TEST(ClassFolder, AHandInWritesTheAccountsOwnFilesWithItsSheetAndModesForTheFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const Delivery first = deliverHandin(folder, lesson("Lena"), QDeadlineTimer(1000));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    // The same pupil with the same finish time must still get a distinct sheet name.
    const Delivery second = deliverHandin(folder, lesson("Lena"), QDeadlineTimer(1000)); // the same second
    ASSERT_TRUE(second.ok);
    EXPECT_NE(first.sheetPath, second.sheetPath) << "a sheet never replaces another";
    EXPECT_EQ(readFile(second.sheetPath).value(), "%PDF-1.4 Blatt von Lena");

    const ResultsRead results = readResults(own(folder, kAccountResultsPrefix));
    ASSERT_EQ(results.lines.size(), 2);
    EXPECT_EQ(results.lines[0].account, loginAccount());
    EXPECT_EQ(results.lines[1].sheet, QFileInfo(second.sheetPath).fileName());
    const AnswersRead answers = readAnswers(own(folder, kAccountAnswersPrefix));
    ASSERT_EQ(answers.lines.size(), 4);
    EXPECT_EQ(answers.lines[3].account, loginAccount());
    // Two deliveries append to the same file, yet the header line appears only once.
    EXPECT_EQ(readFile(own(folder, kAccountResultsPrefix)).value().count("Datum;"), 1);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Ergebnisse.csv")) << "no shared file any more";

    // A plain folder: the pupil's alone, whatever the umask says.
    for (const QString& path : {own(folder, kAccountResultsPrefix), own(folder, kAccountAnswersPrefix), first.sheetPath})
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
    // A folder that hands its group down (a class folder): the teachers' group reads and cleans up.
    const QString classFolder = folder + "/klasse";
    ASSERT_TRUE(QDir().mkdir(classFolder));
    // Sets setgid plus group read, write and search. Files written there must then come out 0660
    // instead of 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(classFolder).constData(), 02770), 0);
    const Delivery shared = deliverHandin(classFolder, lesson("Lena"), QDeadlineTimer(1000));
    ASSERT_TRUE(shared.ok);
    for (const QString& path : {own(classFolder, kAccountResultsPrefix), shared.sheetPath})
        EXPECT_EQ(modeOf(path), 0660u) << path.toStdString();
}

// The share is gone: nothing is created in its place, the result waits in
// the outbox, and goes in (once) when the folder is back.
TEST(ClassFolder, AMissingFolderIsNeverCreatedAndTheOutboxHandsInLater)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/server/klasse-5a";
    const QString outbox = dir.path() + "/home/ausgang";
    ResultSettings settings;
    settings.folder = folder;
    // Waiting first: a result for a folder that never comes back.
    ASSERT_TRUE(queueHandin(outbox, dir.path() + "/frueher", lesson("Alt"), nullptr, nullptr));

    // The entry queued above names a folder that is never created, so it stays waiting to the end
    // of the test.
    const HandinOutcome queued = handIn(settings, lesson("Lena"), outbox);
    EXPECT_EQ(queued.kind, HandinOutcome::Kind::Queued);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/server")) << "a missing class folder is never made";
    EXPECT_EQ(readFile(queued.sheetPath).value(), "%PDF-1.4 Blatt von Lena") << "the sheet can be looked at meanwhile";
    // The outbox comes out private to the account (0700).
    EXPECT_EQ(modeOf(outbox), 0700u);
    const HandinOutcome second = handIn(settings, lesson("Tom", kFinished.addSecs(60)), outbox);
    EXPECT_EQ(second.kind, HandinOutcome::Kind::Queued);
    // Three entries are waiting: the earlier one plus the two queued hand-ins.
    EXPECT_EQ(deliverOutbox(outbox, QDeadlineTimer(1000)).waiting, 3);

    ASSERT_TRUE(QDir().mkpath(folder)); // the share is back
    // The next lesson end hands in what waited first, then its own.
    const HandinOutcome third = handIn(settings, lesson("Mia", kFinished.addSecs(120)), outbox);
    EXPECT_EQ(third.kind, HandinOutcome::Kind::Delivered);
    QStringList pupils;
    for (const ResultLine& r : readResults(own(folder, kAccountResultsPrefix)).lines) {
        pupils.append(r.pupil);
        // Each line's sheet must have arrived with it, not stayed in the outbox.
        EXPECT_TRUE(QFileInfo(folder + u'/' + r.sheet).size() > 0) << r.sheet.toStdString();
    }
    EXPECT_EQ(pupils, (QStringList{"Lena", "Tom", "Mia"}));
    // Three hand-ins with two answers each. The outbox check below counts its entries as
    // directories, hidden ones included.
    EXPECT_EQ(readAnswers(own(folder, kAccountAnswersPrefix)).lines.size(), 6);
    // Only the one for the folder that is gone for good still waits.
    EXPECT_EQ(QDir(outbox).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);

    // A hand-in whose outbox entry a crash kept is not counted twice.
    Handin again = lesson("Lena");
    // With the last argument true, a hand-in whose result is already in the file reports already
    // instead of adding a line, so there are still three lines.
    EXPECT_TRUE(deliverHandin(folder, again, QDeadlineTimer(1000), true).already);
    EXPECT_EQ(readResults(own(folder, kAccountResultsPrefix)).lines.size(), 3);
}

TEST(ClassFolder, TheDefaultFolderInTheDocumentsIsThePupilsAlone)
{
    QTemporaryDir dir;
    // HOME is pointed at the temporary directory so the default results folder lands inside it,
    // and it is restored at the end.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    // Empty settings select the default folder.
    const QString folder = resultsFolder({});
    ASSERT_TRUE(folder.startsWith(dir.path())) << folder.toStdString();
    const HandinOutcome outcome = handIn({}, lesson("Lena"), dir.path() + "/ausgang");
    EXPECT_EQ(outcome.kind, HandinOutcome::Kind::Delivered) << outcome.error.toStdString();
    EXPECT_EQ(modeOf(folder), 0700u);
    qputenv("HOME", home);
}

// The lock is the system's: one account's programs on two computers take
// turns, and a program killed while it holds the lock lets go of it.
TEST(ClassFolder, OneAccountWritingFromTwoProgramsLosesNothingAndAKilledHolderBlocksNoOne)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Two forked children deliver 60 hand-ins each into the same folder at once.
    constexpr int kPerProgram = 60;
    pid_t writers[2];
    for (int c = 0; c < 2; ++c) {
        writers[c] = fork();
        if (writers[c] == 0) {
            bool ok = true;
            // ok comes last in the && so every delivery still runs after one has failed.
            for (int i = 0; i < kPerProgram; ++i)
                ok = deliverHandin(folder, lesson(QStringLiteral("P%1-%2").arg(c).arg(i)), QDeadlineTimer(5000)).ok
                    && ok;
            // _exit ends the child without running exit handlers or the test framework's teardown
            // inherited from the parent.
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t w : writers)
        EXPECT_TRUE(exitedWell(w));
    const ResultsRead results = readResults(own(folder, kAccountResultsPrefix));
    // Nothing may be lost or torn: 120 result lines with none damaged, 240 answer lines and 120
    // sheets.
    EXPECT_EQ(results.lines.size(), 2 * kPerProgram);
    EXPECT_EQ(results.state.damaged, 0);
    EXPECT_EQ(readAnswers(own(folder, kAccountAnswersPrefix)).lines.size(), 4 * kPerProgram);
    EXPECT_EQ(QDir(folder).entryList({"*.pdf"}).size(), 2 * kPerProgram);

    // A program that holds the lock and is killed.
    int ready[2];
    // The pipe lets the holder confirm it owns the lock before the parent tries to deliver.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // The results file exists from the deliveries above. The zeroed flock (start 0, length 0)
        // locks the whole file.
        const int fd = ::open(QFile::encodeName(own(folder, kAccountResultsPrefix)).constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        const bool locked = fd >= 0 && fcntl(fd, F_SETLKW, &lock) == 0;
        if (write(ready[1], locked ? "1" : "0", 1) != 1)
            _exit(1);
        // The holder keeps the lock until it is killed.
        pause();
        _exit(0);
    }
    char locked = 0;
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, '1');
    // A 200 ms deadline runs out while the lock is held.
    const Delivery refused = deliverHandin(folder, lesson("Wartet"), QDeadlineTimer(200));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("gesperrt")) << refused.error.toStdString();
    // No sheet is written for a refused hand-in.
    EXPECT_TRUE(refused.sheetPath.isEmpty());
    // The system drops a killed process's fcntl locks, so the next delivery gets through.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(deliverHandin(folder, lesson("Danach"), QDeadlineTimer(200)).ok);
    close(ready[0]);
    close(ready[1]);
}

// A program killed while it writes a sheet leaves a whole sheet or none
// under a sheet's name.
TEST(ClassFolder, AKillWhileASheetIsWrittenLeavesNoCutSheet)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    Handin big = lesson("Lena");
    // A 4 MiB sheet makes each write long enough to be cut.
    big.sheet = QByteArray(4 * 1024 * 1024, 'x');
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            // The child loops until it is killed; it never returns into the test.
            for (;;)
                deliverHandin(folder, big, QDeadlineTimer(1000));
        }
        // The kill moves 7 ms later each round, from 20 ms to 55 ms, to hit different points of a
        // write.
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    const QFileInfoList sheets = QDir(folder).entryInfoList({"*.pdf"}, QDir::Files);
    // Any .pdf shorter than the sheet would be a cut one.
    for (const QFileInfo& sheet : sheets)
        EXPECT_EQ(sheet.size(), big.sheet.size()) << sheet.fileName().toStdString();
    // Every line names a sheet that is there.
    for (const ResultLine& r : readResults(own(folder, kAccountResultsPrefix)).lines)
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + r.sheet)) << r.sheet.toStdString();
}

namespace {

// A folder as it is after a year: the shared files of the older version,
// and this account's own files.
struct YearFolder {
    QTemporaryDir dir;
    QString folder = dir.path();

    YearFolder()
    {
        // Builds the shared files as an older version wrote them: BOM, header, then lines for
        // three pupils, two of whose names differ only by a trailing dot.
        QByteArray results = QByteArrayLiteral("\xEF\xBB\xBF") + resultsHeader();
        QByteArray answers = QByteArrayLiteral("\xEF\xBB\xBF") + answersHeader();
        for (const QString& pupil : {QStringLiteral("Lena"), QStringLiteral("Lena."), QStringLiteral("Tom")}) {
            const Handin h = lesson(pupil, QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
            results += formatResultLine(h.line);
            for (const AnswerLine& a : h.answers)
                answers += formatAnswerLine(a);
        }
        replaceFile(folder + "/Ergebnisse.csv", results);
        replaceFile(folder + "/Antworten.csv", answers);
        // Their sheets, named as the older version named them.
        for (const QString& pupil : {QStringLiteral("Lena"), QStringLiteral("Lena."), QStringLiteral("Tom")})
            replaceFile(folder + u'/' + resultSheetFileName(pupil, "Winkel", QDateTime(QDate(2025, 3, 1), QTime(10, 0))),
                        "alt");
        // Then come three of this account's own hand-ins, the second a repetition of the first
        // pupil.
        deliverHandin(folder, lesson("Lena"), QDeadlineTimer(1000));
        deliverHandin(folder, lesson("Lena", kFinished.addSecs(5), true), QDeadlineTimer(1000)); // a repetition
        deliverHandin(folder, lesson("Mia", kFinished.addSecs(9)), QDeadlineTimer(1000));
        // Answers whose lesson line was never written.
        Handin lost = lesson("Ida");
        QByteArray lines;
        for (AnswerLine a : lost.answers) {
            // The account is set so these orphaned answers count as this account's.
            a.account = loginAccount();
            lines += formatAnswerLine(a);
        }
        appendToFile(own(folder, kAccountAnswersPrefix), lines);
    }
};

// Returns the pupilKey of each result line, in the order the read returns them.
QStringList keys(const ClassFolderRead& read)
{
    QStringList k;
    for (const ResultLine& r : read.results)
        k.append(pupilKey(r));
    return k;
}

} // namespace

TEST(ClassFolder, ReadingTakesTheSharedFilesAndEveryAccountsOwn)
{
    YearFolder year;
    const ClassFolderRead read = readClassFolder(year.folder);
    const QString me = loginAccount();
    // Shared-file lines are keyed by the pupil name alone, own lines by the name with the account
    // in brackets.
    EXPECT_EQ(keys(read), (QStringList{"Lena", "Lena.", "Tom", "Lena (" + me + ")", "Lena (" + me + ")",
                                       "Mia (" + me + ")"}));
    // Three older hand-ins and three own ones with two answers each, plus the two orphaned
    // answers.
    EXPECT_EQ(read.answers.size(), 6 + 6 + 2);
    // The two shared files plus this account's two.
    EXPECT_EQ(read.files.size(), 4);
    const QByteArray before = classFolderSignature(year.folder);
    deliverHandin(year.folder, lesson("Ben"), QDeadlineTimer(1000));
    // The signature must change once a delivery adds to the folder.
    EXPECT_NE(classFolderSignature(year.folder), before);
}

TEST(ClassFolder, DeletingAPupilTakesEveryLineAndSheetOfThemAndNoOneElses)
{
    const QString me = loginAccount();
    const struct {
        const char* what;
        QString key;
        int results, answers;
        QStringList left;
    } cases[] = {
        {"an older version's pupil; a similar name stays", "Lena", 1, 2,
         {"Lena.", "Tom", "Lena (" + me + ")", "Lena (" + me + ")", "Mia (" + me + ")"}},
        {"an account's name: the repetition goes too", "Lena (" + me + ")", 2, 4,
         {"Lena", "Lena.", "Tom", "Mia (" + me + ")"}},
        {"answers without their lesson line", "Ida (" + me + ")", 0, 2,
         {"Lena", "Lena.", "Tom", "Lena (" + me + ")", "Lena (" + me + ")", "Mia (" + me + ")"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder, so one deletion never changes the next case's start.
        YearFolder year;
        const ClassFolderRead before = readClassFolder(year.folder);
        QStringList sheetsOfOthers;
        for (const QString& name : QDir(year.folder).entryList({"*.pdf"}))
            sheetsOfOthers.append(name);
        const DeleteOutcome outcome = deletePupilLines(year.folder, c.key);
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(outcome.resultLines, c.results);
        EXPECT_EQ(outcome.answerLines, c.answers);
        // One sheet goes per deleted result line.
        EXPECT_EQ(outcome.sheetFiles, c.results);
        const ClassFolderRead after = readClassFolder(year.folder);
        EXPECT_EQ(keys(after), c.left);
        for (const AnswerLine& a : after.answers)
            EXPECT_NE(pupilKey(a), c.key);
        // Exactly the deleted lines' sheets are gone; every other sheet stays.
        EXPECT_EQ(QDir(year.folder).entryList({"*.pdf"}).size(), sheetsOfOthers.size() - c.results);
    }

    YearFolder year;
    const DeleteOutcome account = deleteAccountLines(year.folder, me);
    // Removes this account's three lines. The answers are six from them plus the two orphaned
    // ones.
    EXPECT_EQ(account.resultLines, 3);
    EXPECT_EQ(account.answerLines, 8);
    EXPECT_EQ(keys(readClassFolder(year.folder)), (QStringList{"Lena", "Lena.", "Tom"}));
    // The cut-off falls between the older lines and the own ones, so only the three older lines
    // are left to delete.
    const DeleteOutcome old = deleteLinesBefore(year.folder, QDate(2026, 1, 1));
    EXPECT_EQ(old.resultLines, 3);
    EXPECT_TRUE(readClassFolder(year.folder).results.isEmpty());
}

// The teacher deletes while a pupil of the same account ends a lesson: the
// pupil waits for the lock and the line goes into the cleaned file.
TEST(ClassFolder, AHandInWaitsForADeleteAndSurvivesIt)
{
    YearFolder year;
    pid_t writer = -1;
    // The callback forks the writer and waits 300 ms before returning, so the hand-in starts while
    // the deletion is still running. Its 5 s deadline covers that wait.
    const DeleteOutcome outcome = deletePupilLines(year.folder, "Mia (" + loginAccount() + ")", [&] {
        writer = fork();
        if (writer == 0)
            _exit(deliverHandin(year.folder, lesson("Ben"), QDeadlineTimer(5000)).ok ? 0 : 1);
        usleep(300 * 1000);
    });
    ASSERT_GT(writer, 0);
    EXPECT_TRUE(exitedWell(writer));
    EXPECT_TRUE(outcome.ok);
    const ClassFolderRead after = readClassFolder(year.folder);
    // The new hand-in's line is the last one, and the deleted pupil's line is gone.
    EXPECT_EQ(keys(after).last(), "Ben (" + loginAccount() + ")");
    EXPECT_FALSE(keys(after).contains("Mia (" + loginAccount() + ")"));
    // No file may hold a damaged line after the two writers met.
    for (const ClassFile& f : after.files)
        EXPECT_EQ(f.state.damaged, 0) << f.path.toStdString();
}
