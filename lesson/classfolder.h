#pragma once

#include "resultsfile.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace wk {

// A class folder on a school's server is a drop box: every pupil account
// may put files into it, but none may list it or read another's files, and
// the teachers read everything. So each account writes only files of its
// own there, named after the login account:
//
//   Ergebnisse-<konto>.csv   one line per finished lesson
//   Antworten-<konto>.csv    one line per answered question
//   <konto>_<Lektion>_<Datum>_<Uhrzeit>.pdf   the result sheets
//
// The teacher program reads all of them, and the shared files
// (Ergebnisse.csv, Antworten.csv) older versions wrote.

// The login account this program runs under.
QString loginAccount();

// The account as part of a file name: ASCII letters, digits, "_" and "-"
// stay, everything else is written as %XX (UTF-8), so two accounts never
// share a file and no account name can reach another folder.
QString accountFileKey(const QString& account);
std::optional<QString> accountOfFileKey(const QString& key);

inline const QString kAccountResultsPrefix = QStringLiteral("Ergebnisse-");
inline const QString kAccountAnswersPrefix = QStringLiteral("Antworten-");

// This account's own files in a folder, as its hand-ins name them (unless
// someone else took the name first).
QString ownResultsPath(const QString& folder);
QString ownAnswersPath(const QString& folder);

// A finished lesson as it is handed in.
struct Handin {
    ResultLine line;
    QList<AnswerLine> answers;
    QByteArray sheet; // the result sheet as PDF; empty: none
};

struct Delivery {
    bool ok = false;
    bool already = false; // the line was in the file before (handed in earlier)
    QString sheetPath;    // native path of the sheet in the folder
    QString error;        // German
};

// Hands a finished lesson in to the folder under the account's lock: the
// sheet first (written whole under a name no other sheet has), then the
// answers, then the line that names the sheet, so whoever reads a line
// finds its answers and its sheet. The lines carry the login account. The
// lock is the system's lock on the account's results file: a program that
// dies, on this computer or another, lets go of it. Waits for the lock at
// most until the deadline. Never creates the folder. With
// skipIfPresent, a line already in the file is not written again (a
// hand-in from the outbox whose removal a crash prevented).
Delivery deliverHandin(const QString& folder, Handin handin, QDeadlineTimer deadline, bool skipIfPresent = false);

// ---- the outbox ----------------------------------------------------------
// A result that cannot be handed in (the share is gone, the disk is full,
// no right, the lock not had in time) waits in the pupil's home folder,
// readable by the pupil alone, and goes in at the next start or lesson end.

// "~/.local/share/winkora/ausgang" (the user's data folder).
QString defaultOutboxFolder();
// Keeps the hand-in and the folder it is meant for; the sheet's path in the
// outbox goes to queuedSheet.
bool queueHandin(const QString& outbox, const QString& folder, const Handin& handin, QString* queuedSheet,
                 QString* error);
struct OutboxDelivery {
    int delivered = 0;
    int waiting = 0;
};
// Hands in what waits, oldest first, each to its own folder; stops at the
// deadline, and skips the rest for a folder that could not take one.
OutboxDelivery deliverOutbox(const QString& outbox, QDeadlineTimer deadline);

// What the end of a lesson did with its result.
struct HandinOutcome {
    enum class Kind { Delivered, Queued, Lost };
    Kind kind = Kind::Lost;
    QString folder;
    QString sheetPath; // where the sheet is now: in the folder, or in the outbox
    QString error;     // why it was not delivered (German)
};
// Hands the lesson in to the folder the settings name, after what waits in
// the outbox; what cannot go in now goes to the outbox. A folder the
// settings name is never created (a missing folder is a share not mounted:
// results must not vanish into a local folder nobody reads); the default
// folder in the documents is made for the pupil alone. Waits about a
// second at most.
HandinOutcome handIn(const ResultSettings& settings, const Handin& handin, const QString& outbox);

// ---- reading -------------------------------------------------------------

struct ClassFile {
    QString path;
    QString account; // empty: a shared file of an older version
    bool answers = false;
    ResultsFileState state;
};
struct ClassFolderRead {
    bool exists = false;
    QList<ResultLine> results;
    QList<AnswerLine> answers;
    QList<ClassFile> files;
    QByteArray signature; // see classFolderSignature
};
// Every results file of the folder. A line's account is the account that
// owns its file (so a line someone wrote into their own file is theirs,
// whatever it says); where the file belongs to the reader itself (one
// account for everything, or a share that shows every file as the
// reader's) the file's name tells it. Each account's two files are read
// under its lock for reading, so a delete shows all at once.
ClassFolderRead readClassFolder(const QString& folder);
// Changes when a results file of the folder appears, goes or changes size.
QByteArray classFolderSignature(const QString& folder);

// ---- deleting ------------------------------------------------------------

// Removes the lines drop() picks from every file of the folder, and the
// result sheets those lines name. Each account's two files change together
// under its lock, in place (a sticky class folder lets no one but the owner
// replace a file); a sheet the folder does not let the teacher remove is
// emptied. whileLocked runs once with a lock held, before anything changes.
DeleteOutcome deleteClassLines(const QString& folder, const LineDrop& drop,
                               const std::function<void()>& whileLocked = {});
// Every line of the pupil as the teacher's table names them (pupilKey):
// repetitions and answers whose lesson line is missing included.
DeleteOutcome deletePupilLines(const QString& folder, const QString& key,
                               const std::function<void()>& whileLocked = {});
// Every line handed in by the account, under any name.
DeleteOutcome deleteAccountLines(const QString& folder, const QString& account,
                                 const std::function<void()>& whileLocked = {});
// Every line of a lesson finished before the day.
DeleteOutcome deleteLinesBefore(const QString& folder, const QDate& before,
                                const std::function<void()>& whileLocked = {});

} // namespace wk
