// The browser's shared rules: one creation, the default address after it, every load planned.
#include "platform/browser/WebViewBrowser.h"

namespace kolve {

// The state moves to Creating only after BeginCreation succeeds, so a refused parent leaves the
// browser New and a later call with another parent may still create it.
bool WebViewBrowser::CreateBrowser(WebViewWindowParent& parent) {
    if (state_ != State::New || !loader_.Initialized() || !BeginCreation(parent))
        return false;
    state_ = State::Creating;
    return true;
}

bool WebViewBrowser::Navigate(const std::u16string& url) {
    if (state_ != State::Exists)
        return false;
    navigated_ = true;
    return Load(PlanPageLoad(loader_.StartedWith(), url));
}

std::u16string WebViewBrowser::DocumentTitle() const {
    return state_ == State::Exists ? Title() : std::u16string();
}

void WebViewBrowser::NotifyParentWindowPositionChanged() {
    if (state_ == State::Exists)
        ParentMoved();
}

// State becomes Exists before OnAfterCreated runs, so a Navigate from that handler passes its
// check. Clearing navigated_ first lets such a Navigate set it and keep DefaultURL from loading
// over it.
void WebViewBrowser::Created() {
    if (state_ != State::Creating)
        return;
    state_ = State::Exists;
    navigated_ = false;
    Raise(OnAfterCreated);
    if (!navigated_ && !DefaultURL.empty())
        Navigate(DefaultURL);
}

// Any report outside its expected state is ignored, so a late or repeated report changes nothing.
void WebViewBrowser::CreationFailed(int64_t errorCode, const std::u16string& message) {
    if (state_ != State::Creating)
        return;
    state_ = State::Failed;
    Raise(OnInitializationError, errorCode, message);
}

void WebViewBrowser::TitleChanged() {
    if (state_ != State::Exists)
        return;
    Raise(OnDocumentTitleChanged);
}

void WebViewBrowser::Ended(int64_t errorCode, const std::u16string& message) {
    if (state_ != State::Exists)
        return;
    state_ = State::Ended;
    Raise(OnBrowserEnded, errorCode, message);
}

// The other browser is marked Creating here, so that its own later Created or CreationFailed
// report is accepted.
bool WebViewBrowser::BeginCreationOf(WebViewBrowser& other, WebViewWindowParent& parent) {
    if (!other.BeginCreation(parent))
        return false;
    other.state_ = State::Creating;
    return true;
}

} // namespace kolve
