#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace wk {

// Holds a per-user lock for as long as the program runs, so a second start
// can see the first. The lock dies with its holder, so a crashed program
// never blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockName = QStringLiteral("winkora"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True while no other running instance holds the lock. Asking again
    // from the same process keeps answering true.
    bool acquire();

private:
    QString m_path;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
};

} // namespace wk
