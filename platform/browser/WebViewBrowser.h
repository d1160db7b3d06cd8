// WebViewBrowser: the embedded browser component of a window. It is created empty; the
// browser itself comes into being in the loader's shared environment when CreateBrowser is
// called, and its outcome is reported through the main loop.
//
// The rules every backend shares are kept here, in the public methods, and a backend only
// does what differs (the protected steps) and reports what happened (the protected reports):
//  - a browser is created once, and only when the loader is Initialized;
//  - once created, it opens DefaultURL unless OnAfterCreated navigated already;
//  - every navigation is loaded as the loader's BrowserStart plans it (PlanPageLoad);
//  - nothing reaches the backend before the browser exists or after it has ended.
// Each report raises its event through RunHandler, which a backend points at its application's
// exception handling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/browser/BrowserStart.h"
#include "platform/browser/WebViewLoader.h"
#include "platform/browser/WebViewWindowParent.h"

namespace kolve {

class WebViewBrowser {
public:
    virtual ~WebViewBrowser() = default;
    WebViewBrowser(const WebViewBrowser&) = delete;
    WebViewBrowser& operator=(const WebViewBrowser&) = delete;

    // Does nothing and returns false when the loader is not Initialized or when this browser
    // was asked to be created before; otherwise starts creating it inside `parent` and returns
    // true. Creation completes later with OnAfterCreated or OnInitializationError.
    bool CreateBrowser(WebViewWindowParent& parent);
    // Starts a navigation when the browser exists, loading the address as the loader's
    // BrowserStart plans it; otherwise does nothing and returns false.
    bool Navigate(const std::u16string& url);
    // The current document title; empty when the browser does not exist.
    std::u16string DocumentTitle() const;
    // Tells the browser that its window moved; does nothing when the browser does not exist.
    void NotifyParentWindowPositionChanged();

    // Loaded right after OnAfterCreated, unless that handler navigated already. Empty: none.
    std::u16string DefaultURL;

    std::function<void()> OnAfterCreated;
    std::function<void()> OnDocumentTitleChanged;
    // The browser could not be created; it never will be.
    std::function<void(int64_t errorCode, const std::u16string& message)> OnInitializationError;
    // The browser existed and has ended for good (its runtime kept ending and is not started
    // again); it loads nothing more.
    std::function<void(int64_t errorCode, const std::u16string& message)> OnBrowserEnded;

protected:
    explicit WebViewBrowser(const WebViewLoader& loader) : loader_(loader) {}

    // The backend's steps, called only as the rules above allow.
    // Starts making the browser in `parent`; false when it cannot begin (a parent of another
    // backend). Its outcome is reported later with Created or CreationFailed.
    virtual bool BeginCreation(WebViewWindowParent& parent) = 0;
    // Loads one planned page; false when the browser refused it.
    virtual bool Load(const PageLoad& load) = 0;
    virtual std::u16string Title() const = 0;
    virtual void ParentMoved() {}
    // Runs an event handler the way the backend's application runs handlers.
    virtual void RunHandler(const std::function<void()>& handler) { handler(); }

    // The backend's reports, each from the main loop.
    void Created();
    void CreationFailed(int64_t errorCode, const std::u16string& message);
    void TitleChanged();
    void Ended(int64_t errorCode, const std::u16string& message);

    // For a browser that stands in for another one of a backend loaded later: the other's
    // steps, without the rules, which the stand-in has applied already.
    static bool BeginCreationOf(WebViewBrowser& other, WebViewWindowParent& parent);
    static bool LoadIn(WebViewBrowser& other, const PageLoad& load) { return other.Load(load); }
    static std::u16string TitleOf(const WebViewBrowser& other) { return other.Title(); }
    static void ParentMovedOf(WebViewBrowser& other) { other.ParentMoved(); }

private:
    // Raises an event, when it has a handler, through RunHandler.
    template <typename Handler, typename... Args> void Raise(const Handler& handler, Args... args) {
        RunHandler([&] {
            if (handler)
                handler(args...);
        });
    }

    enum class State { New, Creating, Exists, Failed, Ended };

    const WebViewLoader& loader_;
    State state_ = State::New;
    bool navigated_ = false; // a navigation was asked for since the last report of creation
};

} // namespace kolve
