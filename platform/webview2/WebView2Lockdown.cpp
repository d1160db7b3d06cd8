// Applying the lockdown to a WebView2 web view.
#include "platform/windows/Windows.h"

#include "platform/webview2/WebView2Lockdown.h"

#include <algorithm>

#include "platform/browser/DownloadFileName.h"
#include "platform/text/Utf.h"
#include "platform/webview2/FailureLog.h"
#include "platform/webview2/RuntimeString.h"

namespace kolve {
namespace {

using namespace webview2;

using KeyHandler =
    ComHandler<ICoreWebView2AcceleratorKeyPressedEventHandler,
               IID_ICoreWebView2AcceleratorKeyPressedEventHandler, ICoreWebView2Controller*,
               ICoreWebView2AcceleratorKeyPressedEventArgs*>;
using DownloadHandler = ComHandler<ICoreWebView2DownloadStartingEventHandler,
                                   IID_ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*,
                                   ICoreWebView2DownloadStartingEventArgs*>;
using MenuHandler = ComHandler<ICoreWebView2ContextMenuRequestedEventHandler,
                               IID_ICoreWebView2ContextMenuRequestedEventHandler, ICoreWebView2*,
                               ICoreWebView2ContextMenuRequestedEventArgs*>;
using ScriptHandler =
    ComHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
               IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT,
               LPCWSTR>;

// The page's window.print() in every document, frames included, before the page's own scripts.
constexpr wchar_t kNoPrintScript[] =
    L"Object.defineProperty(window, 'print', {value: function () {}, writable: false, "
    L"configurable: false});";

// GetKeyState sets the high bit of its SHORT result while the key is down, so a negative value
// means the key is held at the time of the message being handled.
bool Held(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

bool LockdownRefusesKey(const BrowserLockdown& lockdown, UINT key, bool control, bool shift,
                        bool alt) {
    // Any chord with Alt passes through, whatever the lockdown turns off.
    if (alt)
        return false;
    // Shift+F12 and Ctrl+F12 are not developer keys here, so they reach the browser even with
    // DeveloperTools off.
    const bool developerKey = (!control && !shift && key == VK_F12) ||
                              (control && shift && (key == 'I' || key == 'J' || key == 'C'));
    if (developerKey)
        return !lockdown.DeveloperTools;
    // Ctrl+P is refused with or without Shift, but Ctrl+S only without it: with SaveAs off,
    // Ctrl+Shift+S fails every test and returns false.
    if (control && key == 'P')
        return !lockdown.Print;
    if (control && !shift && key == 'S')
        return !lockdown.SaveAs;
    return false;
}

bool LockdownRemovesMenuItem(const BrowserLockdown& lockdown, const std::u16string& name) {
    if (name == u"print")
        return !lockdown.Print;
    if (name == u"saveAs")
        return !lockdown.SaveAs;
    // These items save a file through a download, so they go when either saving or downloading is
    // off.
    if (name == u"saveImageAs" || name == u"saveLinkAs" || name == u"saveMediaAs")
        return !lockdown.SaveAs || !lockdown.Downloads;
    if (name == u"inspectElement")
        return !lockdown.DeveloperTools;
    return false;
}

WebView2Lockdown::WebView2Lockdown(const BrowserLockdown& lockdown, SupportLog log,
                                   std::function<void(const std::u16string&)> refusedDownload)
    : lockdown_(lockdown), log_(std::move(log)), refusedDownload_(std::move(refusedDownload)) {}

// The steps run in order and the first failure returns at once, leaving earlier handlers
// connected; Disconnect, which the destructor also calls, removes them.
HRESULT WebView2Lockdown::Apply(ICoreWebView2Controller* controller, ICoreWebView2* view) {
    if (HRESULT result = ApplySettings(view); FAILED(result))
        return result;
    HRESULT result = S_OK;
    // The key handler guards only these three features, so it is connected only when at least one
    // is off; controller_ is kept only once the handler is registered.
    if (!lockdown_.DeveloperTools || !lockdown_.Print || !lockdown_.SaveAs) {
        const auto keys = KeyHandler::Make(
            [this](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
                return KeyPressed(args);
            });
        if (FAILED(result = controller->add_AcceleratorKeyPressed(keys.Get(), &keyToken_)))
            return result;
        controller_ = ComRef<ICoreWebView2Controller>(controller);
    }
    if (!lockdown_.Print) {
        // The completion's result is ignored and the script's id is not kept, so the script stays
        // for the web view's whole life.
        const auto added = ScriptHandler::Make([](HRESULT, LPCWSTR) { return S_OK; });
        if (FAILED(result = view->AddScriptToExecuteOnDocumentCreated(kNoPrintScript, added.Get())))
            return result;
    }
    // One event serves both refusing and redirecting: with Downloads on and no DownloadFolder, no
    // handler is added and the runtime saves where it normally would.
    const bool downloads = !lockdown_.Downloads || !lockdown_.DownloadFolder.empty();
    // With ContextMenu off, ApplySettings already turned the default menu off, so the menu event
    // is needed only for a menu that is shown and has an item to lose.
    const bool menu =
        lockdown_.ContextMenu && (!lockdown_.Print || !lockdown_.SaveAs || !lockdown_.Downloads);
    if (!downloads && !menu)
        return S_OK;
    // Both events came before runtime 1.0.1245, whose interface the program reaches them by; a
    // runtime that old cannot apply this lockdown.
    ComRef<ICoreWebView2_14> events;
    // A QueryInterface that succeeds but yields null counts as missing too, so Apply fails rather
    // than leave the downloads or menu unguarded.
    if (FAILED(
            view->QueryInterface(IID_ICoreWebView2_14, reinterpret_cast<void**>(events.Put()))) ||
        !events)
        return E_NOINTERFACE;
    events_ = events;
    if (downloads) {
        const auto handler = DownloadHandler::Make(
            [this](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
                return DownloadStarting(args);
            });
        if (FAILED(result = events_->add_DownloadStarting(handler.Get(), &downloadToken_)))
            return result;
    }
    if (menu) {
        const auto handler = MenuHandler::Make(
            [this](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) {
                return ContextMenuRequested(args);
            });
        if (FAILED(result = events_->add_ContextMenuRequested(handler.Get(), &menuToken_)))
            return result;
    }
    return S_OK;
}

// get_Settings succeeding with a null object is treated as E_NOINTERFACE; each setting is written
// only when its feature is off.
HRESULT WebView2Lockdown::ApplySettings(ICoreWebView2* view) {
    ComRef<ICoreWebView2Settings> settings;
    HRESULT result = view->get_Settings(settings.Put());
    if (SUCCEEDED(result) && !settings)
        result = E_NOINTERFACE;
    if (FAILED(result))
        return result;
    if (!lockdown_.DeveloperTools && FAILED(result = settings->put_AreDevToolsEnabled(FALSE)))
        return result;
    if (!lockdown_.ContextMenu &&
        FAILED(result = settings->put_AreDefaultContextMenusEnabled(FALSE)))
        return result;
    return S_OK;
}

// The references are reset after removal, so a second call, such as the destructor's after an
// explicit one, removes nothing.
void WebView2Lockdown::Disconnect() {
    if (controller_)
        controller_->remove_AcceleratorKeyPressed(keyToken_);
    if (events_) {
        events_->remove_DownloadStarting(downloadToken_);
        events_->remove_ContextMenuRequested(menuToken_);
    }
    controller_.Reset();
    events_.Reset();
}

// When the arguments cannot be read the key passes to the browser; only key-down events are
// refused, so the matching key-up still arrives.
HRESULT WebView2Lockdown::KeyPressed(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
    KeyEventKind kind{};
    UINT key = 0;
    if (!args || FAILED(args->get_KeyEventKind(&kind)) || FAILED(args->get_VirtualKey(&key)))
        return S_OK;
    // The modifiers are not in the event: they are read from the keyboard state the message
    // came with, as the runtime's documentation shows.
    if ((kind == KeyDown || kind == SystemKeyDown) &&
        LockdownRefusesKey(lockdown_, key, Held(VK_CONTROL), Held(VK_SHIFT), Held(VK_MENU)))
        return args->put_Handled(TRUE);
    return S_OK;
}

HRESULT WebView2Lockdown::DownloadStarting(ICoreWebView2DownloadStartingEventArgs* args) {
    if (!args)
        return E_INVALIDARG;
    LPWSTR path = nullptr;
    if (FAILED(args->get_ResultFilePath(&path)))
        path = nullptr;
    const std::filesystem::path planned(TakeString(path));
    // A refused download still reports the runtime's chosen file name to refusedDownload_.
    if (!lockdown_.Downloads) {
        const HRESULT result = args->put_Cancel(TRUE);
        refusedDownload_(planned.filename().u16string());
        return result;
    }
    // The lockdown's folder in place of the user's, with the name the runtime chose, numbered
    // when a file there has it already.
    std::error_code error;
    // A failure to create the folder is ignored here; FreeDownloadPath and the runtime meet the
    // folder as it is.
    std::filesystem::create_directories(lockdown_.DownloadFolder, error);
    const auto target = FreeDownloadPath(
        lockdown_.DownloadFolder, Utf16ToUtf8(planned.filename().u16string()),
        [](const std::filesystem::path& file) {
            // symlink_status looks at a link itself, so a dangling link also counts as taken.
            std::error_code ignored; // a file that cannot be looked at counts as taken
            return std::filesystem::symlink_status(file, ignored).type() !=
                   std::filesystem::file_type::not_found;
        });
    // When no free name is found, the download is refused just as when downloads are off.
    if (!target) {
        const HRESULT result = args->put_Cancel(TRUE);
        refusedDownload_(planned.filename().u16string());
        return result;
    }
    // The runtime writes the file to this path instead of the one it planned.
    return args->put_ResultFilePath(target->c_str());
}

HRESULT WebView2Lockdown::ContextMenuRequested(ICoreWebView2ContextMenuRequestedEventArgs* args) {
    ComRef<ICoreWebView2ContextMenuItemCollection> items;
    UINT32 count = 0;
    // A menu that cannot be read is left whole; the event still returns S_OK.
    if (!args || FAILED(args->get_MenuItems(items.Put())) || !items ||
        FAILED(items->get_Count(&count)))
        return S_OK;
    // From the end, so that the indexes still to be looked at stay where they are.
    for (UINT32 index = count; index-- > 0;) {
        // The loop visits count-1 down to 0: with count 3 it sees 2, 1, 0, and the post-decrement
        // test stops after 0 without wrapping, so a count of 0 runs no pass.
        ComRef<ICoreWebView2ContextMenuItem> item;
        LPWSTR name = nullptr;
        // An item whose name cannot be read is kept.
        if (FAILED(items->GetValueAtIndex(index, item.Put())) || !item ||
            FAILED(item->get_Name(&name)))
            continue;
        // A refused removal is logged and the item stays; the loop goes on with the rest.
        if (LockdownRemovesMenuItem(lockdown_, TakeString(name)))
            if (const HRESULT result = items->RemoveValueAtIndex(index); FAILED(result))
                LogFailedCall(log_, "RemoveValueAtIndex", result);
    }
    return S_OK;
}

} // namespace kolve
