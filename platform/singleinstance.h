#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace wk {

// Holds a per-user lock file for as long as the program runs, so a second
// start can see the first. A lock left by a crashed program is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockName = QStringLiteral("winkora"));

    // True while no other running instance holds the lock. Asking again
    // from the same process keeps answering true.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace wk
