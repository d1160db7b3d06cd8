// A test double of WebView2Loader.dll and the runtime behind it, for the tests under Wine,
// where no WebView2 runtime can be had. It exports CreateCoreWebView2EnvironmentWithOptions, or,
// built with KOLVE_FAKE_RUNTIME_CLIENT as the runtime's client library EmbeddedBrowserWebView.dll,
// CreateWebViewEnvironmentWithOptionsInternal, and implements the interfaces the program
// declares, as the program's declarations have them. It records every call, one line each, in
// fake-webview2.log beside itself, and behaves as fake-webview2.ini beside itself says ([fake]
// section):
//   Runtime=missing         the function fails at once as without an installed runtime
//   Environment=fail|wait   the environment fails, or waits for a file "environment-ready"
//                           (or "environment-failed") to appear beside the library
//   Controller=fail         creating a controller fails
//   Title=text              the title of every page opened by Navigate (default: its address;
//                           a data:text/html, page has the title its <title> element gives)
//   FailAfterNavigate=n     a process fails (kind n) right after a Navigate; kind 0, the
//                           browser process, ends the environment: it makes no more
//                           controllers
//   Certificate=file.pem    https pages present this certificate, which cannot be verified;
//                           as the runtime does, an AlwaysAllow is kept for the address's
//                           host and the certificate, on any port, until
//                           ClearServerCertificateErrorActions
//   CertificateUri=address  ... reported for this address instead of the navigated one
//   CertificateThrows=1     reading the presented certificate throws, as a failure inside the
//                           program's handler would
//   Navigate=fail, NavigateToString=fail, Bounds=fail, IsVisible=fail, MoveFocus=fail
//                           that call is refused with E_FAIL
// and, after each Navigate to a page, does what a user or the page would:
//   Keys=ctrl+P F12 ...     presses the keys in turn (the modifiers held in the thread's
//                           keyboard state), each logged "key <keys> handled" when the
//                           program's accelerator-key handler marked it handled, else
//                           "key <keys> passed"
//   ContextMenu=1           opens the context menu: "context menu <item names left>", or
//                           "context menu none" with the default menus turned off
//   Download=name           starts a download the runtime would save as
//                           <library folder>\Downloads\name: "download cancelled", or the file
//                           is written where the program's handler left it and "download saved
//                           <path>" logged
// The settings and scripts the program gives are logged as it gives them.
// Everything the runtime reports comes later, on the calling thread, through its message loop,
// and each call of a handler of the program is logged as "calling <handler>" and "<handler>
// returned", so that a test sees what the program did inside the runtime's call. Options given
// to the environment's creation are read through their interface and logged on a line of
// their own ("options AdditionalBrowserArguments=... Language=... ...").
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/text/Utf.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"

namespace {

using namespace kolve::webview2;

std::wstring folder;
DWORD uiThread = 0;
// Environments made so far; those up to endedEnvironments lost their browser process.
int madeEnvironments = 0;
int endedEnvironments = 0;
// The host names and certificates the program allowed, for every web view of the session.
std::set<std::pair<std::wstring, std::string>> allowedCertificates;

std::string Utf8(const std::wstring& text) {
    return kolve::Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

void Log(const std::string& line) {
    std::ofstream((folder + L"\\fake-webview2.log").c_str(), std::ios::app | std::ios::binary)
        << line << "\n";
}

// Every call is expected on the thread that asked for the environment.
void Called(const std::string& line) {
    if (GetCurrentThreadId() != uiThread)
        Log("WRONG THREAD " + line);
    Log(line);
}

std::wstring Setting(const wchar_t* key) {
    wchar_t value[2048] = {};
    GetPrivateProfileStringW(L"fake", key, L"", value, 2048,
                             (folder + L"\\fake-webview2.ini").c_str());
    return value;
}

bool Refused(const wchar_t* call) {
    return Setting(call) == L"fail";
}

// Calls one of the program's handlers, logging its start and its end.
template <class Handler, class... Args>
HRESULT CallHandler(const std::string& name, Handler* handler, Args... args) {
    Log("calling " + name);
    const HRESULT result = handler->Invoke(args...);
    Log(name + " returned");
    return result;
}

bool FileBesideExists(const wchar_t* name) {
    return GetFileAttributesW((folder + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Later, on this thread, from the message loop.
std::map<UINT_PTR, std::function<void()>> pending;
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const auto found = pending.find(id);
    if (found == pending.end())
        return;
    const auto action = std::move(found->second);
    pending.erase(found);
    action();
}
void Later(std::function<void()> action, UINT delayMs = 10) {
    pending[SetTimer(nullptr, 0, delayMs, RunPending)] = std::move(action);
}

LPWSTR Copy(const std::wstring& text) {
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

template <class Interface> using Counted = kolve::webview2::ComObject<Interface>;

class Certificate final : public Counted<ICoreWebView2Certificate> {
public:
    explicit Certificate(std::string pem) : pem_(std::move(pem)) {}
    HRESULT STDMETHODCALLTYPE ToPemEncoding(LPWSTR* value) override {
        Called("ToPemEncoding");
        if (Setting(L"CertificateThrows") == L"1")
            throw std::runtime_error("Sertifika okunamadı");
        const std::u16string wide = kolve::Utf8ToUtf16(pem_);
        *value = Copy(std::wstring(wide.begin(), wide.end()));
        return S_OK;
    }

private:
    bool Implements(REFIID iid) const override { return iid == IID_ICoreWebView2Certificate; }
    std::string pem_;
};

class CertificateErrorArgs final
    : public Counted<ICoreWebView2ServerCertificateErrorDetectedEventArgs> {
public:
    CertificateErrorArgs(std::wstring uri, std::string pem)
        : uri_(std::move(uri)), pem_(std::move(pem)) {}
    HRESULT STDMETHODCALLTYPE get_RequestUri(LPWSTR* uri) override {
        *uri = Copy(uri_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ServerCertificate(ICoreWebView2Certificate** value) override {
        *value = new Certificate(pem_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Action(ServerCertificateErrorAction action) override {
        Called("put_Action " + std::to_string(action));
        action_ = action;
        return S_OK;
    }
    ServerCertificateErrorAction Action() const { return action_; }

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2ServerCertificateErrorDetectedEventArgs;
    }
    std::wstring uri_;
    std::string pem_;
    ServerCertificateErrorAction action_ = CertificateDefault;
};

class ProcessFailedArgs final : public Counted<ICoreWebView2ProcessFailedEventArgs> {
public:
    explicit ProcessFailedArgs(ProcessFailedKind kind) : kind_(kind) {}
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(ProcessFailedKind* kind) override {
        *kind = kind_;
        return S_OK;
    }

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2ProcessFailedEventArgs;
    }
    ProcessFailedKind kind_;
};

std::string ReadBeside(const std::wstring& name) {
    std::ifstream in((folder + L"\\" + name).c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host of an absolute address, without port: what the runtime keeps decisions for.
std::wstring HostOf(const std::wstring& uri) {
    const size_t start = uri.find(L"://");
    if (start == std::wstring::npos)
        return {};
    const std::wstring authority =
        uri.substr(start + 3, uri.find_first_of(L"/?#", start + 3) - (start + 3));
    return authority.substr(0, authority.find(L':'));
}

// The text of the first <title> element of a page, as a browser would take it.
std::wstring TitleOf(const std::wstring& html) {
    const size_t open = html.find(L"<title>");
    const size_t close = html.find(L"</title>");
    if (open == std::wstring::npos || close == std::wstring::npos || close < open)
        return {};
    return html.substr(open + 7, close - open - 7);
}

// The web view's settings: each change logged, and kept for the fake's context menu.
class Settings final : public Counted<ICoreWebView2Settings> {
public:
    HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) override {
        Called("put_AreDevToolsEnabled " + std::to_string(enabled));
        devTools = enabled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) override {
        Called("put_AreDefaultContextMenusEnabled " + std::to_string(enabled));
        menus = enabled;
        return S_OK;
    }
    BOOL devTools = TRUE;
    BOOL menus = TRUE;

private:
    bool Implements(REFIID iid) const override { return iid == IID_ICoreWebView2Settings; }
};

class KeyArgs final : public Counted<ICoreWebView2AcceleratorKeyPressedEventArgs> {
public:
    explicit KeyArgs(UINT key) : key_(key) {}
    HRESULT STDMETHODCALLTYPE get_KeyEventKind(KeyEventKind* kind) override {
        *kind = KeyDown;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) override {
        *key = key_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled;
        return S_OK;
    }
    BOOL handled_ = FALSE;

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2AcceleratorKeyPressedEventArgs;
    }
    UINT key_;
};

class DownloadArgs final : public Counted<ICoreWebView2DownloadStartingEventArgs> {
public:
    explicit DownloadArgs(std::wstring path) : path_(std::move(path)) {}
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
        cancel_ = cancel;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) override {
        *path = Copy(path_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override {
        Called("put_ResultFilePath " + Utf8(path));
        path_ = path;
        return S_OK;
    }
    BOOL cancel_ = FALSE;
    std::wstring path_;

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2DownloadStartingEventArgs;
    }
};

class MenuItem final : public Counted<ICoreWebView2ContextMenuItem> {
public:
    explicit MenuItem(std::wstring name) : name_(std::move(name)) {}
    HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* name) override {
        *name = Copy(name_);
        return S_OK;
    }

private:
    bool Implements(REFIID iid) const override { return iid == IID_ICoreWebView2ContextMenuItem; }
    std::wstring name_;
};

class MenuItems final : public Counted<ICoreWebView2ContextMenuItemCollection> {
public:
    HRESULT STDMETHODCALLTYPE get_Count(UINT32* count) override {
        *count = static_cast<UINT32>(names.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index,
                                              ICoreWebView2ContextMenuItem** item) override {
        if (index >= names.size())
            return E_INVALIDARG;
        *item = new MenuItem(names[index]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RemoveValueAtIndex(UINT32 index) override {
        if (index >= names.size())
            return E_INVALIDARG;
        names.erase(names.begin() + index);
        return S_OK;
    }
    std::vector<std::wstring> names;

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2ContextMenuItemCollection;
    }
};

class MenuArgs final : public Counted<ICoreWebView2ContextMenuRequestedEventArgs> {
public:
    explicit MenuArgs(MenuItems* items) : items_(items) {}
    HRESULT STDMETHODCALLTYPE
    get_MenuItems(ICoreWebView2ContextMenuItemCollection** items) override {
        items_->AddRef();
        *items = items_;
        return S_OK;
    }

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2ContextMenuRequestedEventArgs;
    }
    MenuItems* items_;
};

// "ctrl+shift+I" as the virtual-key code of its last part and the modifiers before it.
struct KeyPress {
    UINT key = 0;
    bool control = false, shift = false;
};
KeyPress ParseKeys(const std::wstring& keys) {
    KeyPress press;
    size_t at = 0;
    for (size_t plus; (plus = keys.find(L'+', at)) != std::wstring::npos; at = plus + 1) {
        press.control = press.control || keys.compare(at, plus - at, L"ctrl") == 0;
        press.shift = press.shift || keys.compare(at, plus - at, L"shift") == 0;
    }
    const std::wstring last = keys.substr(at);
    press.key = last.size() == 1 ? static_cast<UINT>(last[0])
                                 : VK_F1 + static_cast<UINT>(_wtoi(last.c_str() + 1)) - 1;
    return press;
}

class WebView final : public Counted<ICoreWebView2_14> {
public:
    WebView() : settings_(new Settings) {}
    ~WebView() override { settings_->Release(); }

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
        settings_->AddRef();
        *settings = settings_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script,
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
        Called("AddScriptToExecuteOnDocumentCreated " + Utf8(script));
        handler->AddRef();
        Later([handler] {
            CallHandler("script added handler", handler, S_OK, L"1");
            handler->Release();
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler,
                         EventRegistrationToken* token) override {
        Called("add_DownloadStarting");
        return Keep(downloadStarting_, handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken) override {
        Called("remove_DownloadStarting");
        return Drop(downloadStarting_);
    }
    HRESULT STDMETHODCALLTYPE
    add_ContextMenuRequested(ICoreWebView2ContextMenuRequestedEventHandler* handler,
                             EventRegistrationToken* token) override {
        Called("add_ContextMenuRequested");
        return Keep(contextMenu_, handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_ContextMenuRequested(EventRegistrationToken) override {
        Called("remove_ContextMenuRequested");
        return Drop(contextMenu_);
    }
    // The controller's accelerator-key handler, which the fake raises for the page.
    void SetKeyHandler(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                       ICoreWebView2Controller* controller) {
        if (keyPressed_)
            keyPressed_->Release();
        keyPressed_ = handler;
        if (handler)
            handler->AddRef();
        controller_ = controller;
    }

    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
        *uri = Copy(source_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
        const HWND root = GetAncestor(parent, GA_ROOT);
        Called("Navigate " + Utf8(uri) + " maximised=" + std::to_string(IsZoomed(root) != 0));
        if (Refused(L"Navigate"))
            return E_FAIL;
        AddRef();
        Later([this, target = std::wstring(uri)] {
            Open(target);
            Release();
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override {
        std::string page = Utf8(html);
        std::replace(page.begin(), page.end(), '\n', ' '); // one line in the log
        Called("NavigateToString " + page);
        if (Refused(L"NavigateToString"))
            return E_FAIL;
        AddRef();
        Later([this, page = std::wstring(html)] {
            Show(L"about:blank", TitleOf(page));
            Release();
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                EventRegistrationToken* token) override {
        Called("add_ProcessFailed");
        return Keep(processFailed_, handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken) override {
        Called("remove_ProcessFailed");
        return Drop(processFailed_);
    }
    HRESULT STDMETHODCALLTYPE
    add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* handler,
                             EventRegistrationToken* token) override {
        Called("add_DocumentTitleChanged");
        return Keep(titleChanged_, handler, token);
    }
    HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken) override {
        Called("remove_DocumentTitleChanged");
        return Drop(titleChanged_);
    }
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override {
        *title = Copy(title_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_ServerCertificateErrorDetected(
        ICoreWebView2ServerCertificateErrorDetectedEventHandler* handler,
        EventRegistrationToken* token) override {
        Called("add_ServerCertificateErrorDetected");
        return Keep(certificateError_, handler, token);
    }
    HRESULT STDMETHODCALLTYPE
    remove_ServerCertificateErrorDetected(EventRegistrationToken) override {
        Called("remove_ServerCertificateErrorDetected");
        return Drop(certificateError_);
    }
    HRESULT STDMETHODCALLTYPE ClearServerCertificateErrorActions(
        ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler* handler) override {
        Called("ClearServerCertificateErrorActions");
        allowedCertificates.clear();
        handler->AddRef();
        Later([handler] {
            CallHandler("cleared handler", handler, S_OK);
            handler->Release();
        });
        return S_OK;
    }

    HWND parent = nullptr;

private:
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2 || iid == IID_ICoreWebView2_14;
    }

    template <class Handler>
    static HRESULT Keep(Handler*& slot, Handler* handler, EventRegistrationToken* token) {
        if (slot)
            slot->Release();
        slot = handler;
        handler->AddRef();
        token->value = 1;
        return S_OK;
    }
    template <class Handler> static HRESULT Drop(Handler*& slot) {
        if (slot)
            slot->Release();
        slot = nullptr;
        return S_OK;
    }

    void Open(const std::wstring& uri) {
        const std::wstring pemFile = Setting(L"Certificate");
        if (uri.rfind(L"https://", 0) == 0 && !pemFile.empty()) {
            std::wstring reported = Setting(L"CertificateUri");
            if (reported.empty())
                reported = uri;
            const auto decision = std::make_pair(HostOf(reported), ReadBeside(pemFile));
            if (allowedCertificates.count(decision)) {
                Log("certificate let through as allowed before");
            } else {
                auto* args = new CertificateErrorArgs(reported, decision.second);
                if (certificateError_)
                    CallHandler("certificate handler", certificateError_, this, args);
                const bool allowed = args->Action() == CertificateAlwaysAllow;
                args->Release();
                Log(std::string("certificate ") + (allowed ? "accepted" : "refused"));
                if (!allowed)
                    return Show(uri, L"Güvenli bağlantı kurulamadı (çalışma zamanının sayfası)");
                allowedCertificates.insert(decision);
            }
        }
        const bool dataPage = uri.rfind(L"data:text/html,", 0) == 0;
        const std::wstring title = dataPage ? TitleOf(uri) : Setting(L"Title");
        Show(uri, title.empty() ? uri : title);
        if (uri != L"about:blank")
            ActAsUser();
        const std::wstring failure = Setting(L"FailAfterNavigate");
        if (!failure.empty() && uri != L"about:blank") {
            AddRef();
            Later([this, kind = static_cast<ProcessFailedKind>(_wtoi(failure.c_str()))] {
                Called("ProcessFailed " + std::to_string(kind));
                if (kind == BrowserProcessExited)
                    endedEnvironments = madeEnvironments;
                auto* args = new ProcessFailedArgs(kind);
                if (processFailed_)
                    CallHandler("process failed handler", processFailed_, this, args);
                args->Release();
                Release();
            });
        }
    }

    // What a user does on the page, as the settings say.
    void ActAsUser() {
        std::wistringstream keys(Setting(L"Keys"));
        for (std::wstring spec; keys >> spec;)
            PressKey(spec);
        if (Setting(L"ContextMenu") == L"1")
            OpenContextMenu();
        if (const std::wstring name = Setting(L"Download"); !name.empty())
            StartDownload(name);
    }

    void PressKey(const std::wstring& spec) {
        const KeyPress press = ParseKeys(spec);
        BYTE state[256] = {};
        state[VK_CONTROL] = press.control ? 0x80 : 0;
        state[VK_SHIFT] = press.shift ? 0x80 : 0;
        SetKeyboardState(state);
        auto* args = new KeyArgs(press.key);
        if (keyPressed_)
            CallHandler("key handler", keyPressed_, controller_, args);
        Log("key " + Utf8(spec) + (args->handled_ ? " handled" : " passed"));
        args->Release();
        BYTE released[256] = {};
        SetKeyboardState(released);
    }

    void OpenContextMenu() {
        if (!settings_->menus)
            return Log("context menu none");
        auto* items = new MenuItems;
        items->names = {L"back", L"reload", L"saveAs", L"print", L"saveImageAs", L"saveLinkAs"};
        if (settings_->devTools)
            items->names.push_back(L"inspectElement");
        auto* args = new MenuArgs(items);
        if (contextMenu_)
            CallHandler("context menu handler", contextMenu_, this, args);
        std::string shown = "context menu";
        for (const std::wstring& name : items->names)
            shown += " " + Utf8(name);
        Log(shown);
        args->Release();
        items->Release();
    }

    void StartDownload(const std::wstring& name) {
        CreateDirectoryW((folder + L"\\Downloads").c_str(), nullptr);
        auto* args = new DownloadArgs(folder + L"\\Downloads\\" + name);
        if (downloadStarting_)
            CallHandler("download handler", downloadStarting_, this, args);
        if (args->cancel_) {
            Log("download cancelled");
        } else {
            std::ofstream(args->path_.c_str(), std::ios::binary) << "fake download";
            Log("download saved " + Utf8(args->path_));
        }
        args->Release();
    }

    void Show(const std::wstring& uri, const std::wstring& title) {
        source_ = uri;
        title_ = title;
        Log("title " + Utf8(title));
        if (titleChanged_)
            CallHandler("title handler", titleChanged_, this, static_cast<IUnknown*>(nullptr));
    }

    std::wstring source_ = L"about:blank";
    std::wstring title_;
    ICoreWebView2ProcessFailedEventHandler* processFailed_ = nullptr;
    ICoreWebView2DocumentTitleChangedEventHandler* titleChanged_ = nullptr;
    ICoreWebView2ServerCertificateErrorDetectedEventHandler* certificateError_ = nullptr;
    ICoreWebView2DownloadStartingEventHandler* downloadStarting_ = nullptr;
    ICoreWebView2ContextMenuRequestedEventHandler* contextMenu_ = nullptr;
    ICoreWebView2AcceleratorKeyPressedEventHandler* keyPressed_ = nullptr;
    ICoreWebView2Controller* controller_ = nullptr; // the one that owns this web view
    Settings* settings_;
};

class Controller final : public Counted<ICoreWebView2Controller> {
public:
    explicit Controller(HWND parent) : view_(new WebView) { view_->parent = parent; }
    ~Controller() override {
        view_->SetKeyHandler(nullptr, nullptr);
        view_->Release();
    }
    HRESULT STDMETHODCALLTYPE
    add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                              EventRegistrationToken* token) override {
        Called("add_AcceleratorKeyPressed");
        view_->SetKeyHandler(handler, this);
        token->value = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken) override {
        Called("remove_AcceleratorKeyPressed");
        view_->SetKeyHandler(nullptr, nullptr);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
        Called("put_IsVisible " + std::to_string(visible));
        return Refused(L"IsVisible") ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
        Called("put_Bounds " + std::to_string(bounds.left) + " " + std::to_string(bounds.top) +
               " " + std::to_string(bounds.right) + " " + std::to_string(bounds.bottom));
        return Refused(L"Bounds") ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveFocus(MoveFocusReason reason) override {
        Called("MoveFocus " + std::to_string(reason));
        return Refused(L"MoveFocus") ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
        Called("NotifyParentWindowPositionChanged");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override {
        Called("Close");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override {
        view_->AddRef();
        *view = view_;
        return S_OK;
    }

private:
    bool Implements(REFIID iid) const override { return iid == IID_ICoreWebView2Controller; }
    WebView* view_;
};

class Environment final : public Counted<ICoreWebView2Environment> {
public:
    // The version of the runtime folder the library lies in (the fake loader's: 1.0.0.0).
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override {
        const std::wstring runtime = folder.substr(0, folder.rfind(L"\\EBWebView\\"));
        const size_t name = runtime.find_last_of(L'\\');
        *version = Copy(runtime.size() < folder.size() && name != std::wstring::npos
                            ? runtime.substr(name + 1)
                            : L"1.0.0.0");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
        const HWND root = GetAncestor(parent, GA_ROOT);
        char window[32];
        std::snprintf(window, sizeof window, "%p", static_cast<void*>(parent));
        Called("CreateCoreWebView2Controller shown=" + std::to_string(IsWindowVisible(root) != 0) +
               " parent=" + window);
        if (number_ <= endedEnvironments) {
            Log("the environment has ended");
            return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
        }
        handler->AddRef();
        // "missing": the version folder is gone, as after an update removed it.
        const std::wstring refusal = Setting(L"Controller");
        const HRESULT fails = refusal == L"fail"      ? E_ACCESSDENIED
                              : refusal == L"missing" ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
                                                      : S_OK;
        Later([handler, parent, fails] {
            if (FAILED(fails)) {
                CallHandler("controller handler", handler, fails,
                            static_cast<ICoreWebView2Controller*>(nullptr));
            } else {
                auto* controller = new Controller(parent);
                CallHandler("controller handler", handler, S_OK,
                            static_cast<ICoreWebView2Controller*>(controller));
                controller->Release();
            }
            handler->Release();
        });
        return S_OK;
    }

    // With NewVersion=1, the news of a newer version comes once the program listens.
    HRESULT STDMETHODCALLTYPE
    add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler* handler,
                                   EventRegistrationToken* token) override {
        Called("add_NewBrowserVersionAvailable");
        newVersion_ = ComRef<ICoreWebView2NewBrowserVersionAvailableEventHandler>(handler);
        token->value = 1;
        if (Setting(L"NewVersion") == L"1") {
            AddRef();
            Later([this] {
                if (newVersion_)
                    CallHandler("new version handler", newVersion_.Get(),
                                static_cast<ICoreWebView2Environment*>(this),
                                static_cast<IUnknown*>(nullptr));
                Release();
            });
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
        Called("remove_NewBrowserVersionAvailable");
        newVersion_.Reset();
        return S_OK;
    }

private:
    bool Implements(REFIID iid) const override { return iid == IID_ICoreWebView2Environment; }
    ComRef<ICoreWebView2NewBrowserVersionAvailableEventHandler> newVersion_;
    const int number_ = ++madeEnvironments;
};

void CompleteEnvironment(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler,
                         bool fails) {
    if (fails) {
        Called("environment failed");
        CallHandler("environment handler", handler, E_FAIL,
                    static_cast<ICoreWebView2Environment*>(nullptr));
    } else {
        Called("environment created");
        auto* environment = new Environment;
        CallHandler("environment handler", handler, S_OK,
                    static_cast<ICoreWebView2Environment*>(environment));
        environment->Release();
    }
    handler->Release();
}

// Polls for the file that releases a waiting environment.
void AwaitEnvironment(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (FileBesideExists(L"environment-ready"))
        return CompleteEnvironment(handler, false);
    if (FileBesideExists(L"environment-failed"))
        return CompleteEnvironment(handler, true);
    Later([handler] { AwaitEnvironment(handler); }, 100);
}

} // namespace

namespace {

// The environment's creation, as the runtime starts it: at once refused, or later, from the
// message loop, created or failed.
HRESULT StartEnvironment(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (Setting(L"Runtime") == L"missing")
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    handler->AddRef();
    const std::wstring environment = Setting(L"Environment");
    if (environment == L"wait")
        AwaitEnvironment(handler);
    else
        Later([handler, fails = environment == L"fail"] { CompleteEnvironment(handler, fails); });
    return S_OK;
}

std::string Named(PCWSTR text) {
    return text ? Utf8(text) : "(none)";
}

// One line of what the options object the program gave says, read as the runtime reads it:
// through its ICoreWebView2EnvironmentOptions interface.
void LogOptions(IUnknown* given) {
    if (!given)
        return;
    ICoreWebView2EnvironmentOptions* options = nullptr;
    if (FAILED(given->QueryInterface(IID_ICoreWebView2EnvironmentOptions,
                                     reinterpret_cast<void**>(&options))) ||
        !options) {
        Called("options answer no ICoreWebView2EnvironmentOptions");
        return;
    }
    const auto text = [](HRESULT result, LPWSTR value) {
        const std::string read = SUCCEEDED(result) && value ? Utf8(value) : "(failed)";
        CoTaskMemFree(value);
        return read;
    };
    // Each value is read before it is used: the order in which arguments are evaluated is the
    // compiler's.
    const auto read =
        [&text](HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*),
                ICoreWebView2EnvironmentOptions* from) {
            LPWSTR value = nullptr;
            const HRESULT result = (from->*get)(&value);
            return text(result, value);
        };
    std::string line =
        "options AdditionalBrowserArguments=" +
        read(&ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments, options);
    line += " Language=" + read(&ICoreWebView2EnvironmentOptions::get_Language, options);
    line += " TargetCompatibleBrowserVersion=" +
            read(&ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion, options);
    BOOL allow = TRUE;
    options->get_AllowSingleSignOnUsingOSPrimaryAccount(&allow);
    line += " AllowSingleSignOnUsingOSPrimaryAccount=" + std::to_string(allow);
    options->Release();
    Called(line);
}

} // namespace

#ifdef KOLVE_FAKE_RUNTIME_CLIENT
// As the runtime's client library, EmbeddedBrowserWebView.dll in a runtime's version folder.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(
        bool checkRunningInstance, int runtimeKind, PCWSTR userDataFolder, IUnknown* options,
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    uiThread = GetCurrentThreadId();
    Called(std::string("CreateWebViewEnvironmentWithOptionsInternal checkRunningInstance=") +
           std::to_string(checkRunningInstance) + " runtimeKind=" + std::to_string(runtimeKind) +
           " userDataFolder=" + Named(userDataFolder) +
           " options=" + (options ? "given" : "(none)"));
    LogOptions(options);
    return StartEnvironment(handler);
}
#else
// As Microsoft's loader library, WebView2Loader.dll beside the program.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    uiThread = GetCurrentThreadId();
    Called(
        "CreateCoreWebView2EnvironmentWithOptions browserFolder=" + Named(browserExecutableFolder) +
        " userDataFolder=" + Named(userDataFolder) + " options=" + (options ? "given" : "(none)"));
    LogOptions(options);
    return StartEnvironment(handler);
}
#endif

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(instance, path, MAX_PATH);
        folder = path;
        folder.erase(folder.find_last_of(L'\\'));
    }
    return TRUE;
}
