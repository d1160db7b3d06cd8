// The COM plumbing of the WebView2 backend: ComRef, an owning reference to a COM object;
// ComObject, the reference counting of an object of ours (atomic: the runtime may add and
// release references from threads of its own); and ComHandler, a completion or
// event handler object that forwards its Invoke to a function.
#pragma once

#include "platform/windows/Windows.h"

#include <atomic>
#include <functional>
#include <utility>

namespace kolve::webview2 {

template <class Interface> class ComRef {
public:
    ComRef() = default;
    // Takes a reference of its own.
    explicit ComRef(Interface* object) : object_(object) {
        if (object_)
            object_->AddRef();
    }
    ComRef(const ComRef& other) : ComRef(other.object_) {}
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComRef() { Reset(); }

    void Reset() {
        if (Interface* object = std::exchange(object_, nullptr))
            object->Release();
    }
    Interface* Get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For out-parameters that hand over a reference: releases what is held first.
    Interface** Put() {
        Reset();
        return &object_;
    }
    // The object's `Other` interface through QueryInterface; empty when it has none.
    template <class Other> ComRef<Other> Query(const GUID& iid) const {
        ComRef<Other> other;
        if (object_)
            object_->QueryInterface(iid, reinterpret_cast<void**>(other.Put()));
        return other;
    }

private:
    Interface* object_ = nullptr;
};

// The IUnknown part of an object of ours that implements `Interface`: reference counting, and
// QueryInterface for IUnknown and the identifiers Implements accepts. Made with new; deletes
// itself when the last reference goes.
template <class Interface> class ComObject : public Interface {
public:
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || Implements(iid)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return references_.fetch_add(1) + 1; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = references_.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual bool Implements(REFIID iid) const = 0;

private:
    std::atomic<ULONG> references_{1};
};

// A handler object for `Interface` (identifier `Iid`), whose Invoke takes `Args`.
template <class Interface, const GUID& Iid, class... Args>
class ComHandler final : public ComObject<Interface> {
public:
    using Function = std::function<HRESULT(Args...)>;

    static ComRef<Interface> Make(Function function) {
        auto* handler = new ComHandler(std::move(function));
        ComRef<Interface> reference(handler);
        handler->Release(); // the reference above is the only one
        return reference;
    }

    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

private:
    explicit ComHandler(Function function) : function_(std::move(function)) {}
    bool Implements(REFIID iid) const override { return iid == Iid; }

    Function function_;
};

} // namespace kolve::webview2
