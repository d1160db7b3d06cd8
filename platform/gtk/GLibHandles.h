// Owning handles for GLib objects held by C++ objects: a reference to a GObject, and a main
// loop source (an idle or a timeout) that is removed when its owner goes.
#pragma once

#include <functional>
#include <glib-object.h>
#include <memory>

namespace kolve {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// One reference to a GObject, dropped with the pointer.
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a new object's reference; a floating one (a widget not yet in a container)
// becomes a normal reference first.
template <typename T> GObjectPtr<T> TakeObject(T* object) {
    return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

// At most one pending call from the main loop: Idle or Timeout replace the pending one, and
// the call is dropped when the handle is disconnected or destroyed. A call that returns false
// is not made again; one that returns true is repeated (a timeout at its interval).
class MainLoopSource {
public:
    MainLoopSource() = default;
    ~MainLoopSource() { Disconnect(); }
    MainLoopSource(const MainLoopSource&) = delete;
    MainLoopSource& operator=(const MainLoopSource&) = delete;

    // Calls `call` when the main loop is idle.
    void Idle(std::function<bool()> call) {
        Disconnect();
        pending_ = new Pending{this, std::move(call)};
        id_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &Run, pending_, &Release);
    }
    // Calls `call` after `intervalMs`.
    void Timeout(unsigned intervalMs, std::function<bool()> call) {
        Disconnect();
        pending_ = new Pending{this, std::move(call)};
        id_ = g_timeout_add_full(G_PRIORITY_DEFAULT, intervalMs, &Run, pending_, &Release);
    }
    bool Connected() const { return id_ != 0; }
    void Disconnect() {
        if (id_ == 0)
            return;
        // The call may be running right now (it can destroy its owner): GLib frees it once it
        // returns, and it no longer reports to this handle.
        pending_->owner = nullptr;
        const guint id = id_;
        id_ = 0;
        pending_ = nullptr;
        g_source_remove(id);
    }

private:
    struct Pending {
        MainLoopSource* owner;
        std::function<bool()> call;
    };
    // GLib's C frames cannot pass an exception on: one escaping the call ends the program
    // here, with its text. Handlers that may throw run through GtkApplication::Invoke.
    static gboolean Run(gpointer data) noexcept {
        return static_cast<Pending*>(data)->call() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    static void Release(gpointer data) {
        auto* pending = static_cast<Pending*>(data);
        if (pending->owner) {
            pending->owner->id_ = 0;
            pending->owner->pending_ = nullptr;
        }
        delete pending;
    }

    guint id_ = 0;
    Pending* pending_ = nullptr;
};

} // namespace kolve
