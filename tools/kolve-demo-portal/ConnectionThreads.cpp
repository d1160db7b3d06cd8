// A thread per connection, at most a fixed number at a time.
#include "tools/kolve-demo-portal/ConnectionThreads.h"

#include <thread>

namespace kolve {

void ConnectionThreads::enqueue(std::function<void()> serve) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return running_ < max_; });
    ++running_;
    std::thread([this, serve = std::move(serve)] {
        serve();
        const std::lock_guard done(mutex_);
        --running_;
        changed_.notify_all();
    }).detach();
}

void ConnectionThreads::shutdown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return running_ == 0; });
}

} // namespace kolve
