#include "classfolder.h"

#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wk {

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kCsv = QStringLiteral(".csv");
// An account whose file name someone else took first writes under the
// next free one: "Ergebnisse-lena+2.csv".
constexpr int kMaxFileNumbers = 9;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "FOLDER/Ergebnisse-KEY.csv": an account's file of the kind the prefix names.
QString accountPath(const QString& folder, const QString& prefix, const QString& key)
{
    return folder + u'/' + prefix + key + kCsv;
}

QString fileKeyWithNumber(const QString& key, int n)
{
    return n == 1 ? key : key + QStringLiteral("+%1").arg(n);
}

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(native(path));
}

#ifdef Q_OS_UNIX

// A file descriptor that closes itself. Closing any descriptor of a file
// drops every lock this process holds on it, so each file is opened once.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The system's record lock on the whole file: it goes with the process that
// holds it, on this computer or, through the file server, on another, so a
// killed program never leaves a lock behind.
bool lockFile(int fd, bool write, QDeadlineTimer deadline)
{
    struct flock lock {};
    lock.l_type = write ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_SETLK, &lock) == 0)
            return true;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::clamp<qint64>(deadline.remainingTime(), 1, 10));
    }
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

std::optional<QByteArray> readAll(int fd)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return std::nullopt;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// New files of a folder that hands its group down (a class folder set up
// for the teachers) are the owner's and the teachers' to read and change;
// anywhere else they are the owner's alone. Never the world's.
mode_t newFileMode(const QString& folder)
{
    struct stat st {};
    if (::stat(encoded(folder).constData(), &st) == 0 && (st.st_mode & S_ISGID))
        return 0660;
    return 0600;
}

// Opens the account's file for appending; refuses one another account owns
// (someone who made it first, to have this pupil's lines under their name).
Fd openOwn(const QString& path, mode_t mode, int* error)
{
    Fd fd(::open(encoded(path).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, mode));
    if (!fd.valid()) {
        *error = errno;
        return {};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode)) {
        *error = EACCES;
        return {};
    }
    // The mode the umask left may be too wide or too narrow for the folder.
    if ((st.st_mode & 07777) != mode)
        ::fchmod(fd.get(), mode);
    return fd;
}

QString ownerName(uid_t uid)
{
    static QHash<uid_t, QString> names;
    auto it = names.constFind(uid);
    if (it != names.cend())
        return *it;
    QString name;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    names.insert(uid, name);
    return name;
}

#endif

// The bytes the file gets appended: its head when it is new, a line end
// first when a killed writer left the last line unfinished (that line then
// stays apart, where reading skips it, instead of swallowing this one).
QByteArray appendix(const QByteArray& existing, const QByteArray& header, const QByteArray& lines)
{
    if (existing.isEmpty())
        return kBom + header + lines;
    return (existing.endsWith('\n') ? QByteArray() : QByteArrayLiteral("\r\n")) + lines;
}

// A sheet name no file in the folder has. The folder may not be listable,
// so each candidate is asked for by name.
QString freeSheetPath(const QString& folder, const QString& name)
{
    const QString base = name.chopped(4);
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = folder + u'/' + (n == 1 ? name : base + QStringLiteral("_%1.pdf").arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

bool writeSheet(const QString& path, const QByteArray& pdf, [[maybe_unused]] unsigned mode)
{
    // Written whole or not at all: a program killed while writing leaves
    // no cut-off sheet under the final name.
    if (!replaceFile(path, pdf))
        return false;
#ifdef Q_OS_UNIX
    ::chmod(encoded(path).constData(), mode);
#endif
    return true;
}

} // namespace

QString loginAccount()
{
#ifdef Q_OS_UNIX
    const QString name = ownerName(::geteuid());
    if (!name.isEmpty())
        return name;
#endif
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return user.isEmpty() ? QStringLiteral("unbekannt") : user;
}

QString accountFileKey(const QString& account)
{
    QString key;
    for (const char byte : account.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || (c == '.' && !key.isEmpty());
        if (keep)
            key.append(QChar(c));
        else
            key.append(QStringLiteral("%%1").arg(c, 2, 16, QChar(u'0')).toUpper());
    }
    return key.isEmpty() ? QStringLiteral("%00") : key;
}

std::optional<QString> accountOfFileKey(const QString& key)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] == u'%') {
            bool ok = false;
            const int value = key.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok || i + 2 >= key.size())
                return std::nullopt;
            bytes.append(char(value));
            i += 2;
        } else if (key[i].unicode() < 0x80) {
            bytes.append(char(key[i].unicode()));
        } else {
            return std::nullopt;
        }
    }
    if (bytes == QByteArrayLiteral("\0"))
        return QString();
    return QString::fromUtf8(bytes);
}

QString ownResultsPath(const QString& folder)
{
    return accountPath(folder, kAccountResultsPrefix, accountFileKey(loginAccount()));
}

QString ownAnswersPath(const QString& folder)
{
    return accountPath(folder, kAccountAnswersPrefix, accountFileKey(loginAccount()));
}

Delivery deliverHandin(const QString& folder, Handin handin, QDeadlineTimer deadline, bool skipIfPresent)
{
    Delivery d;
    const QString account = loginAccount();
    handin.line.account = account;
    for (AnswerLine& a : handin.answers)
        a.account = account;
    if (!QFileInfo(folder).isDir()) {
        d.error = QStringLiteral("Den Ordner %1 gibt es nicht (mehr).").arg(native(folder));
        return d;
    }
    const QString key = accountFileKey(account);
#ifdef Q_OS_UNIX
    const mode_t mode = newFileMode(folder);
    Fd results;
    Fd answers;
    QString resultsPath;
    QString answersPath;
    int error = 0;
    for (int n = 1; n <= kMaxFileNumbers && !results.valid(); ++n) {
        const QString numbered = fileKeyWithNumber(key, n);
        resultsPath = accountPath(folder, kAccountResultsPrefix, numbered);
        answersPath = accountPath(folder, kAccountAnswersPrefix, numbered);
        Fd r = openOwn(resultsPath, mode, &error);
        if (!r.valid() && error != EACCES && error != EPERM)
            break; // the folder refuses files: no other name helps
        if (!r.valid())
            continue;
        Fd a = openOwn(answersPath, mode, &error);
        if (!a.valid()) {
            if (error != EACCES && error != EPERM)
                break;
            continue;
        }
        results = std::move(r);
        answers = std::move(a);
    }
    if (!results.valid()) {
        d.error = error == EACCES || error == EPERM || error == EROFS
            ? QStringLiteral("In den Ordner %1 darf nicht geschrieben werden.").arg(native(folder))
            : cannotWrite(resultsPath);
        return d;
    }
    if (!lockFile(results.get(), true, deadline)) {
        d.error = QStringLiteral("Die Datei %1 ist gesperrt.").arg(native(resultsPath));
        return d;
    }
    const auto existingResults = readAll(results.get());
    const auto existingAnswers = readAll(answers.get());
    if (!existingResults || !existingAnswers) {
        d.error = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(native(resultsPath));
        return d;
    }
    const auto presentLine = [&](const ResultLine& line) {
        for (const ResultLine& r : parseResults(*existingResults).lines) {
            if (r.finished == line.finished && r.pupil == line.pupil && r.lesson == line.lesson
                && r.points == line.points && r.possible == line.possible && r.repetition == line.repetition)
                return true;
        }
        return false;
    };
    if (skipIfPresent && !existingResults->isEmpty() && presentLine(handin.line)) {
        d.ok = d.already = true;
        return d;
    }
    if (!handin.sheet.isEmpty()) {
        const QString path = freeSheetPath(
            folder, resultSheetFileName(account, handin.line.lesson, handin.line.finished));
        if (path.isEmpty() || !writeSheet(path, handin.sheet, mode)) {
            d.error = cannotWrite(path.isEmpty() ? folder : path);
            return d;
        }
        d.sheetPath = path;
        handin.line.sheet = QFileInfo(path).fileName();
    }
    auto undoSheet = [&] {
        if (!d.sheetPath.isEmpty())
            QFile::remove(d.sheetPath);
        d.sheetPath.clear();
    };
    // The answers first: a line in the results file always has its answers.
    if (!handin.answers.isEmpty()) {
        QByteArray lines;
        for (const AnswerLine& a : handin.answers)
            lines += formatAnswerLine(a);
        if (!writeAll(answers.get(), appendix(*existingAnswers, answersHeader(), lines))) {
            undoSheet();
            d.error = cannotWrite(answersPath);
            return d;
        }
    }
    if (!writeAll(results.get(), appendix(*existingResults, resultsHeader(), formatResultLine(handin.line)))
        || ::fsync(results.get()) != 0) {
        undoSheet();
        d.error = cannotWrite(resultsPath);
        return d;
    }
    d.ok = true;
#else
    Q_UNUSED(deadline);
    Q_UNUSED(skipIfPresent);
    Q_UNUSED(key);
    d.error = QStringLiteral("Ergebnisse abgeben geht auf diesem System nicht.");
#endif
    return d;
}

// ---- the outbox -------------------------------------------------------------

namespace {

const QString kOutboxTarget = QStringLiteral("ziel.txt");
const QString kOutboxResults = QStringLiteral("Ergebnisse.csv");
const QString kOutboxAnswers = QStringLiteral("Antworten.csv");
const QString kOutboxSheet = QStringLiteral("Blatt.pdf");

bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool writePrivate(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

QString defaultOutboxFolder()
{
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/winkora/ausgang");
}

bool queueHandin(const QString& outbox, const QString& folder, const Handin& handin, QString* queuedSheet,
                 QString* error)
{
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("Im Ordner %1 kann nichts abgelegt werden.").arg(native(outbox));
        return false;
    };
    if (!makePrivateFolder(outbox))
        return fail();
    // Names sort in the order the lessons ended; the entry appears under its
    // name only when it is complete.
    static int counter = 0;
    const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
        + QStringLiteral("-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    const QString building = outbox + QStringLiteral("/.") + name;
    const QString entry = outbox + u'/' + name;
    QByteArray answers = kBom + answersHeader();
    for (const AnswerLine& a : handin.answers)
        answers += formatAnswerLine(a);
    const bool written = makePrivateFolder(building)
        && writePrivate(building + u'/' + kOutboxTarget, folder.toUtf8())
        && writePrivate(building + u'/' + kOutboxResults, kBom + resultsHeader() + formatResultLine(handin.line))
        && writePrivate(building + u'/' + kOutboxAnswers, answers)
        && (handin.sheet.isEmpty() || writePrivate(building + u'/' + kOutboxSheet, handin.sheet))
        && QDir().rename(building, entry);
    if (!written) {
        QDir(building).removeRecursively();
        return fail();
    }
    if (queuedSheet)
        *queuedSheet = handin.sheet.isEmpty() ? QString() : entry + u'/' + kOutboxSheet;
    return true;
}

OutboxDelivery deliverOutbox(const QString& outbox, QDeadlineTimer deadline)
{
    OutboxDelivery done;
    const QDir box(outbox);
    if (!box.exists())
        return done;
    const QStringList entries = box.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList blocked; // folders that could not take one: the rest for them waits as well
    for (const QString& name : entries) {
        const QString entry = outbox + u'/' + name;
        const auto target = readFile(entry + u'/' + kOutboxTarget, 64 * 1024);
        const auto results = readFile(entry + u'/' + kOutboxResults, 1024 * 1024);
        const auto answers = readFile(entry + u'/' + kOutboxAnswers, 64 * 1024 * 1024);
        const ResultsRead line = results ? parseResults(*results) : ResultsRead{};
        if (!target || line.lines.size() != 1) {
            ++done.waiting; // damaged: left for someone to look at, never thrown away
            continue;
        }
        const QString folder = QString::fromUtf8(*target);
        if (blocked.contains(folder) || deadline.hasExpired()) {
            ++done.waiting;
            continue;
        }
        Handin handin;
        handin.line = line.lines.first();
        handin.line.sheet.clear();
        if (answers)
            handin.answers = parseAnswers(*answers).lines;
        handin.sheet = readFile(entry + u'/' + kOutboxSheet, 256 * 1024 * 1024).value_or(QByteArray());
        const Delivery d = deliverHandin(folder, handin, deadline, true);
        if (!d.ok) {
            blocked.append(folder);
            ++done.waiting;
            continue;
        }
        QDir(entry).removeRecursively();
        ++done.delivered;
    }
    return done;
}

HandinOutcome handIn(const ResultSettings& settings, const Handin& handin, const QString& outbox)
{
    HandinOutcome outcome;
    outcome.folder = resultsFolder(settings);
    // Both waits together stay near a second: the pupil waits for this.
    const QDeadlineTimer deadline(1000);
    if (settings.folder.isEmpty()) {
        // The pupil's own folder in the documents: theirs alone, also where
        // an older version made it readable for every user of the computer.
        makePrivateFolder(outcome.folder);
    }
    deliverOutbox(outbox, deadline);
    Delivery d = deliverHandin(outcome.folder, handin, deadline.hasExpired() ? QDeadlineTimer(200) : deadline);
    if (d.ok) {
        outcome.kind = HandinOutcome::Kind::Delivered;
        outcome.sheetPath = d.sheetPath;
        return outcome;
    }
    outcome.error = d.error;
    if (queueHandin(outbox, outcome.folder, handin, &outcome.sheetPath, nullptr))
        outcome.kind = HandinOutcome::Kind::Queued;
    return outcome;
}

// ---- reading ------------------------------------------------------------------

namespace {

struct AccountPair {
    QString fileKey; // with its number
    QString account;
    bool results = false; // which of its two files the folder holds
    bool answers = false;
};

// The results files of a folder, shared and per account: one listing serves
// reading, deleting and noticing a change.
QFileInfoList resultsFiles(const QString& folder)
{
    return QDir(folder).entryInfoList(
        {kResultsFileName, kAnswersFileName, kAccountResultsPrefix + u'*' + kCsv, kAccountAnswersPrefix + u'*' + kCsv},
        QDir::Files, QDir::Name);
}

QByteArray signatureOf(const QFileInfoList& files)
{
    QByteArray signature;
    for (const QFileInfo& info : files)
        signature += info.fileName().toUtf8() + ':' + QByteArray::number(info.size()) + ';';
    return signature;
}

bool listed(const QFileInfoList& files, const QString& name)
{
    return std::any_of(files.begin(), files.end(), [&](const QFileInfo& f) { return f.fileName() == name; });
}

// The accounts' files of a listing, by the part of their names after the prefix.
QList<AccountPair> accountFiles(const QFileInfoList& files)
{
    QMap<QString, AccountPair> byKey; // sorted by key
    for (const QFileInfo& info : files) {
        const QString name = info.fileName();
        const bool results = name.startsWith(kAccountResultsPrefix);
        if (!results && !name.startsWith(kAccountAnswersPrefix))
            continue;
        const QString key = name.mid((results ? kAccountResultsPrefix : kAccountAnswersPrefix).size()).chopped(kCsv.size());
        AccountPair& pair = byKey[key];
        pair.fileKey = key;
        (results ? pair.results : pair.answers) = true;
    }
    QList<AccountPair> pairs;
    for (AccountPair& pair : byKey) {
        QString plain = pair.fileKey;
        const qsizetype plus = plain.lastIndexOf(u'+');
        if (plus > 0) {
            bool number = false;
            plain.mid(plus + 1).toInt(&number);
            if (number)
                plain.truncate(plus);
        }
        pair.account = accountOfFileKey(plain).value_or(pair.fileKey);
        pairs.append(pair);
    }
    return pairs;
}

// Whose a file is: its owner's, unless that is the reader (then the file's
// name says it; see readClassFolder).
QString accountOf([[maybe_unused]] int fd, const QString& byName)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid != ::geteuid()) {
        const QString owner = ownerName(st.st_uid);
        return owner.isEmpty() ? QStringLiteral("#%1").arg(st.st_uid) : owner;
    }
#endif
    return byName;
}

// What one file gave, kept until the folder's lines are put together.
struct FileLines {
    QList<ResultLine> results;
    QList<AnswerLine> answers;
};

template <class Read>
void take(Read&& read, const QString& path, const QString& account, bool answers, ClassFolderRead& out,
          QList<FileLines>& parts)
{
    out.files.append(ClassFile{path, account, answers, read.state});
    for (auto& line : read.lines) {
        if (!account.isEmpty())
            line.account = account;
    }
    FileLines& part = parts.emplace_back();
    if constexpr (std::is_same_v<std::decay_t<Read>, ResultsRead>)
        part.results = std::move(read.lines);
    else
        part.answers = std::move(read.lines);
}

// A class's answers are tens of thousands of lines: each is moved once,
// into a list that has room for all.
template <class Line>
void join(QList<QList<Line>*> lists, QList<Line>& out)
{
    lists.removeIf([](const QList<Line>* l) { return l->isEmpty(); });
    if (lists.size() == 1) { // one file (an older version's shared one): taken whole
        out = std::move(*lists.first());
        return;
    }
    qsizetype total = 0;
    for (const QList<Line>* l : lists)
        total += l->size();
    out.reserve(total);
    for (QList<Line>* l : lists) {
        for (Line& line : *l)
            out.append(std::move(line));
    }
}

void joinParts(QList<FileLines>& parts, ClassFolderRead& out)
{
    QList<QList<ResultLine>*> results;
    QList<QList<AnswerLine>*> answers;
    for (FileLines& part : parts) {
        results.append(&part.results);
        answers.append(&part.answers);
    }
    join(results, out.results);
    join(answers, out.answers);
}

template <class Read>
Read unreadable()
{
    Read read;
    read.state.exists = true;
    return read;
}

} // namespace

ClassFolderRead readClassFolder(const QString& folder)
{
    ClassFolderRead out;
    out.exists = QFileInfo(folder).isDir();
    if (!out.exists)
        return out;
    const QFileInfoList files = resultsFiles(folder);
    out.signature = signatureOf(files);
    QList<FileLines> parts;
    // The shared files of older versions: their lines name no account.
    for (const bool answers : {false, true}) {
        const QString name = answers ? kAnswersFileName : kResultsFileName;
        if (!listed(files, name))
            continue;
        const QString path = folder + u'/' + name;
        if (answers)
            take(readAnswers(path), path, {}, true, out, parts);
        else
            take(readResults(path), path, {}, false, out, parts);
    }
    for (const AccountPair& pair : accountFiles(files)) {
        const QString resultsPath = accountPath(folder, kAccountResultsPrefix, pair.fileKey);
        const QString answersPath = accountPath(folder, kAccountAnswersPrefix, pair.fileKey);
#ifdef Q_OS_UNIX
        Fd results(::open(encoded(resultsPath).constData(), O_RDONLY | O_CLOEXEC));
        Fd answers(::open(encoded(answersPath).constData(), O_RDONLY | O_CLOEXEC));
        // A delete changes both files under the lock; reading them under it
        // shows both before or both after. A pupil's append waits for
        // this a few milliseconds at most, and a reader never waits long.
        if (results.valid())
            lockFile(results.get(), false, QDeadlineTimer(2000));
        const auto resultsBytes = results.valid() ? readAll(results.get()) : std::nullopt;
        const auto answersBytes = answers.valid() ? readAll(answers.get()) : std::nullopt;
        if (pair.results) {
            const QString account = accountOf(results.get(), pair.account);
            take(resultsBytes ? parseResults(*resultsBytes) : unreadable<ResultsRead>(), resultsPath, account, false,
                 out, parts);
        }
        if (pair.answers) {
            const QString account = accountOf(answers.get(), pair.account);
            take(answersBytes ? parseAnswers(*answersBytes) : unreadable<AnswersRead>(), answersPath, account, true,
                 out, parts);
        }
#else
        if (pair.results)
            take(readResults(resultsPath), resultsPath, pair.account, false, out, parts);
        if (pair.answers)
            take(readAnswers(answersPath), answersPath, pair.account, true, out, parts);
#endif
    }
    joinParts(parts, out);
    return out;
}

QByteArray classFolderSignature(const QString& folder)
{
    return signatureOf(resultsFiles(folder));
}

// ---- deleting -------------------------------------------------------------------

namespace {

// Removes a sheet; where a sticky class folder lets only its owner remove
// it, its content goes instead, which is what deleting is for.
bool removeSheet(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    if (QFile::remove(path))
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace

DeleteOutcome deleteClassLines(const QString& folder, const LineDrop& drop, const std::function<void()>& whileLocked)
{
    DeleteOutcome outcome;
    if (!QFileInfo(folder).isDir()) {
        outcome.error = QStringLiteral("Den Ordner %1 gibt es nicht (mehr).").arg(native(folder));
        return outcome;
    }
    bool waited = false;
    const auto runWhileLocked = [&] {
        if (whileLocked && !waited) {
            waited = true;
            whileLocked();
        }
    };
    QStringList sheets;
    QStringList errors;
    {
        const DeleteOutcome shared = deleteSharedLines(folder, drop, runWhileLocked);
        if (!shared.ok)
            errors.append(shared.error);
        outcome.resultLines += shared.resultLines;
        outcome.answerLines += shared.answerLines;
        sheets += shared.sheets;
    }
#ifdef Q_OS_UNIX
    for (const AccountPair& pair : accountFiles(resultsFiles(folder))) {
        const QString resultsPath = accountPath(folder, kAccountResultsPrefix, pair.fileKey);
        const QString answersPath = accountPath(folder, kAccountAnswersPrefix, pair.fileKey);
        // Opened for writing only where there is a line to remove: a file
        // the teacher may read but not change is left alone unless it must change.
        const auto decide = [&](const QString& path, bool answers) -> std::optional<KeptLines> {
            Fd fd(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC));
            if (!fd.valid())
                return KeptLines{true, {}, 0, {}};
            const auto bytes = readAll(fd.get());
            if (!bytes)
                return std::nullopt;
            return withoutLines(*bytes, answers, accountOf(fd.get(), pair.account), drop);
        };
        const auto firstLook = decide(resultsPath, false);
        const auto firstAnswers = decide(answersPath, true);
        if (firstLook && firstAnswers && firstLook->removed == 0 && firstAnswers->removed == 0)
            continue;

        Fd results(::open(encoded(resultsPath).constData(), O_RDWR | O_CLOEXEC));
        Fd answers(::open(encoded(answersPath).constData(), O_RDWR | O_CLOEXEC));
        const bool hasResults = pair.results;
        const bool hasAnswers = pair.answers;
        if ((hasResults && !results.valid()) || (hasAnswers && !answers.valid())) {
            errors.append(QStringLiteral("Die Datei %1 darf nicht geändert werden; sie bleibt, wie sie war.")
                              .arg(native(hasResults && !results.valid() ? resultsPath : answersPath)));
            continue;
        }
        // The lock is on the results file; without it, on the answers.
        const int lockFd = results.valid() ? results.get() : answers.get();
        if (!lockFile(lockFd, true, QDeadlineTimer(5000))) {
            errors.append(QStringLiteral("Die Datei %1 ist gerade gesperrt. Bitte gleich noch einmal versuchen.")
                              .arg(native(results.valid() ? resultsPath : answersPath)));
            continue;
        }
        const auto bytesOf = [](const Fd& fd) {
            return fd.valid() ? readAll(fd.get()) : std::optional<QByteArray>(QByteArray());
        };
        const auto resultBytes = bytesOf(results);
        const auto answerBytes = bytesOf(answers);
        if (!resultBytes || !answerBytes) {
            errors.append(QStringLiteral("Die Dateien von %1 können nicht gelesen werden.").arg(pair.account));
            continue;
        }
        const KeptLines keptResults =
            withoutLines(*resultBytes, false, accountOf(results.get(), pair.account), drop);
        const KeptLines keptAnswers =
            withoutLines(*answerBytes, true, accountOf(answers.get(), pair.account), drop);
        if ((results.valid() && !resultBytes->isEmpty() && !keptResults.ours)
            || (answers.valid() && !answerBytes->isEmpty() && !keptAnswers.ours)) {
            errors.append(QStringLiteral("Die Dateien von %1 sind keine Ergebnisdateien von Winkora; sie bleiben, "
                                         "wie sie sind.")
                              .arg(pair.account));
            continue;
        }
        runWhileLocked();
        // In place: in a sticky class folder only the pupil may replace
        // the file. Readers hold the read lock, so they see both files
        // before or both after.
        const auto rewrite = [](const Fd& fd, const KeptLines& kept) {
            if (!fd.valid() || kept.removed == 0)
                return true;
            return ::pwrite(fd.get(), kept.content.constData(), size_t(kept.content.size()), 0)
                == ssize_t(kept.content.size())
                && ::ftruncate(fd.get(), kept.content.size()) == 0 && ::fsync(fd.get()) == 0;
        };
        if (!rewrite(results, keptResults) || !rewrite(answers, keptAnswers)) {
            errors.append(QStringLiteral("Die Dateien von %1 konnten nicht ganz geschrieben werden.")
                              .arg(pair.account));
            continue;
        }
        outcome.resultLines += keptResults.removed;
        outcome.answerLines += keptAnswers.removed;
        for (const LineView& v : keptResults.dropped) {
            if (!v.sheet.isEmpty())
                sheets.append(v.sheet);
        }
    }
#endif
    for (const QString& sheet : sheets) {
        // Only a plain name in this folder: a line cannot point elsewhere.
        if (sheet.contains(u'/') || sheet.contains(u'\\') || sheet.startsWith(u'.'))
            continue;
        if (!outcome.sheets.contains(sheet)) {
            outcome.sheets.append(sheet);
            outcome.sheetFiles += removeSheet(folder + u'/' + sheet);
        }
    }
    outcome.ok = errors.isEmpty();
    outcome.error = errors.join(u'\n');
    return outcome;
}

DeleteOutcome deletePupilLines(const QString& folder, const QString& key, const std::function<void()>& whileLocked)
{
    // A damaged line under the pupil's name goes too: it still names them.
    return deleteClassLines(folder, [&](const LineView& v) { return pupilKey(v.pupil, v.account) == key; },
                            whileLocked);
}

DeleteOutcome deleteAccountLines(const QString& folder, const QString& account,
                                 const std::function<void()>& whileLocked)
{
    return deleteClassLines(folder, [&](const LineView& v) { return !account.isEmpty() && v.account == account; },
                            whileLocked);
}

DeleteOutcome deleteLinesBefore(const QString& folder, const QDate& before, const std::function<void()>& whileLocked)
{
    return deleteClassLines(folder, [&](const LineView& v) {
        return v.complete && v.finished && v.finished->date() < before;
    }, whileLocked);
}

} // namespace wk
