#include "singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace wk {

SingleInstance::SingleInstance(const QString& lockName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = folder + u'/' + lockName + QStringLiteral(".lock");
#ifndef Q_OS_UNIX
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes a lock stale
#endif
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    // Closing releases the lock; the file stays, so no second start can
    // find it half removed.
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

bool SingleInstance::acquire()
{
#ifdef Q_OS_UNIX
    // A kernel lock on the file rather than a lock file: the system drops
    // it when the holder ends, however it ends, and taking it costs no
    // write to disk.
    if (m_fd >= 0)
        return true;
    // Never through a link: without a runtime folder the lock lives in the
    // shared temporary folder, where anyone may put one in its place.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true; // an unusable lock folder must not keep the pupil out
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    m_fd = fd;
    return true;
#else
    return m_lock->isLocked() || m_lock->tryLock(0);
#endif
}

} // namespace wk
