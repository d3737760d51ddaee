/*
 * Keeps one process-wide table, guarded by one mutex, of pictures being made by std::async tasks
 * on their own threads and filed by key. start adds a task, take removes one and waits for its
 * picture, and finish empties the table and waits for the rest.
 */
#include "prefetch.h"

#include <QHash>

#include <future>
#include <mutex>

namespace wk::prefetch {

namespace {

struct Store {
    std::mutex mutex;
    QHash<QString, std::shared_future<QImage>> pending;
};

Store& store()
{
    static Store instance;
    return instance;
}

} // namespace

void start(const QString& key, std::function<QImage()> make)
{
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    if (s.pending.contains(key))
        return;
    s.pending.insert(key, std::async(std::launch::async, std::move(make)).share());
}

std::optional<QImage> take(const QString& key)
{
    std::shared_future<QImage> made;
    {
        Store& s = store();
        const std::lock_guard lock(s.mutex);
        auto it = s.pending.find(key);
        if (it == s.pending.end())
            return std::nullopt;
        made = *it;
        s.pending.erase(it);
    }
    // The wait happens outside the lock, so other keys can be started or taken meanwhile.
    return made.get();
}

void finish()
{
    QHash<QString, std::shared_future<QImage>> pending;
    {
        Store& s = store();
        const std::lock_guard lock(s.mutex);
        pending.swap(s.pending);
    }
    for (const auto& made : std::as_const(pending))
        made.wait();
}

} // namespace wk::prefetch
