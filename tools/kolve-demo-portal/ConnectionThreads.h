// ConnectionThreads: the demo portal's task queue, one thread per connection up to a cap.
// The server's default pool has a few threads that an idle connection each holds until it
// times out, so a handful of idle sockets kept good requests waiting; here an idle connection
// holds only its own thread. At the cap a new connection waits for one to end, which the
// connection guard's deadline makes happen soon.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <httplib.h>
#include <mutex>

namespace kolve {

class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(size_t maxConnections) : max_(maxConnections) {}

    void enqueue(std::function<void()> serve) override;
    // Waits until every connection's thread has ended.
    void shutdown() override;

private:
    const size_t max_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t running_ = 0;
};

} // namespace kolve
