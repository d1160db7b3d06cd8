// The WebView2 COM interfaces the portal window uses, declared from Microsoft's published
// reference: each interface's identifier, its methods in vtable order and their signatures.
// Only what the program calls or implements is declared with its signature; a method the
// program never calls but that sits before one it does keeps its vtable slot as a placeholder
// of the same name (WEBVIEW2_SLOT), so that the slots after it stay where the runtime has them.
#pragma once

#include "platform/windows/Windows.h"

namespace kolve::webview2 {

// A placeholder for a documented method the program does not use. Never called; a test double
// deriving from the interface answers it with E_NOTIMPL.
#define WEBVIEW2_SLOT(name)                                                                        \
    virtual HRESULT STDMETHODCALLTYPE name() {                                                     \
        return E_NOTIMPL;                                                                          \
    }

struct EventRegistrationToken {
    INT64 value;
};

// COREWEBVIEW2_MOVE_FOCUS_REASON
enum MoveFocusReason : int { MoveFocusProgrammatic = 0, MoveFocusNext = 1, MoveFocusPrevious = 2 };

// COREWEBVIEW2_PROCESS_FAILED_KIND (the kinds the program tells apart).
enum ProcessFailedKind : int {
    BrowserProcessExited = 0,
    RenderProcessExited = 1,
    RenderProcessUnresponsive = 2,
    FrameRenderProcessExited = 3,
};

// COREWEBVIEW2_SERVER_CERTIFICATE_ERROR_ACTION
enum ServerCertificateErrorAction : int {
    CertificateAlwaysAllow = 0,
    CertificateCancel = 1,
    CertificateDefault = 2,
};

// COREWEBVIEW2_KEY_EVENT_KIND
enum KeyEventKind : int { KeyDown = 0, KeyUp = 1, SystemKeyDown = 2, SystemKeyUp = 3 };

// The interface identifiers, in the order of the declarations below.
constexpr GUID IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler = {
    0x4E8A3389, 0xC9D8, 0x4BD2, {0xB6, 0xB5, 0x12, 0x4F, 0xEE, 0x6C, 0xC1, 0x4D}};
constexpr GUID IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler = {
    0x6C4819F3, 0xC9B7, 0x4260, {0x81, 0x27, 0xC9, 0xF5, 0xBD, 0xE7, 0xF6, 0x8C}};
constexpr GUID IID_ICoreWebView2NewBrowserVersionAvailableEventHandler = {
    0xF9A2976E, 0xD34E, 0x44FC, {0xAD, 0xEE, 0x81, 0xB6, 0xB5, 0x7C, 0xA9, 0x14}};
constexpr GUID IID_ICoreWebView2Environment = {
    0xB96D755E, 0x0319, 0x4E92, {0xA2, 0x96, 0x23, 0x43, 0x6F, 0x46, 0xA1, 0xFC}};
constexpr GUID IID_ICoreWebView2Controller = {
    0x4D00C0D1, 0x9434, 0x4EB6, {0x80, 0x78, 0x86, 0x97, 0xA5, 0x60, 0x33, 0x4F}};
constexpr GUID IID_ICoreWebView2ProcessFailedEventArgs = {
    0x8155A9A4, 0x1474, 0x4A86, {0x8C, 0xAE, 0x15, 0x1B, 0x0F, 0xA6, 0xB8, 0xCA}};
constexpr GUID IID_ICoreWebView2ProcessFailedEventHandler = {
    0x79E0AEA4, 0x990B, 0x42D9, {0xAA, 0x1D, 0x0F, 0xCC, 0x2E, 0x5B, 0xC7, 0xF1}};
constexpr GUID IID_ICoreWebView2DocumentTitleChangedEventHandler = {
    0xF5F2B923, 0x953E, 0x4042, {0x9F, 0x95, 0xF3, 0xA1, 0x18, 0xE1, 0xAF, 0xD4}};
constexpr GUID IID_ICoreWebView2 = {
    0x76ECEACB, 0x0462, 0x4D94, {0xAC, 0x83, 0x42, 0x3A, 0x67, 0x93, 0x77, 0x5E}};
constexpr GUID IID_ICoreWebView2Certificate = {
    0xC5FB2FCE, 0x1CAC, 0x4AEE, {0x9C, 0x79, 0x5E, 0xD0, 0x36, 0x2E, 0xAA, 0xE0}};
constexpr GUID IID_ICoreWebView2ServerCertificateErrorDetectedEventArgs = {
    0x012193ED, 0x7C13, 0x48FF, {0x96, 0x9D, 0xA8, 0x4C, 0x1F, 0x43, 0x2A, 0x14}};
constexpr GUID IID_ICoreWebView2ServerCertificateErrorDetectedEventHandler = {
    0x969B3A26, 0xD85E, 0x4795, {0x81, 0x99, 0xFE, 0xF5, 0x73, 0x44, 0xDA, 0x22}};
constexpr GUID IID_ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler = {
    0x3B40AAC6, 0xACFE, 0x4FFD, {0x82, 0x11, 0xF6, 0x07, 0xB9, 0x6E, 0x2D, 0x5B}};
constexpr GUID IID_ICoreWebView2_14 = {
    0x6DAA4F10, 0x4A90, 0x4753, {0x88, 0x98, 0x77, 0xC5, 0xDF, 0x53, 0x41, 0x65}};
constexpr GUID IID_ICoreWebView2Settings = {
    0xE562E4F0, 0xD7FA, 0x43AC, {0x8D, 0x71, 0xC0, 0x51, 0x50, 0x49, 0x9F, 0x00}};
constexpr GUID IID_ICoreWebView2AcceleratorKeyPressedEventArgs = {
    0x9F760F8A, 0xFB79, 0x42BE, {0x99, 0x90, 0x7B, 0x56, 0x90, 0x0F, 0xA9, 0xC7}};
constexpr GUID IID_ICoreWebView2AcceleratorKeyPressedEventHandler = {
    0xB29C7E28, 0xFA79, 0x41A8, {0x8E, 0x44, 0x65, 0x81, 0x1C, 0x76, 0xDC, 0xB2}};
constexpr GUID IID_ICoreWebView2DownloadStartingEventArgs = {
    0xE99BBE21, 0x43E9, 0x4544, {0xA7, 0x32, 0x28, 0x27, 0x64, 0xEA, 0xFA, 0x60}};
constexpr GUID IID_ICoreWebView2DownloadStartingEventHandler = {
    0xEFEDC989, 0xC396, 0x41CA, {0x83, 0xF7, 0x07, 0xF8, 0x45, 0xA5, 0x57, 0x24}};
constexpr GUID IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler = {
    0xB99369F3, 0x9B11, 0x47B5, {0xBC, 0x6F, 0x8E, 0x78, 0x95, 0xFC, 0xEA, 0x17}};
constexpr GUID IID_ICoreWebView2ContextMenuItem = {
    0x7AED49E3, 0xA93F, 0x497A, {0x81, 0x1C, 0x74, 0x9C, 0x6B, 0x6B, 0x6C, 0x65}};
constexpr GUID IID_ICoreWebView2ContextMenuItemCollection = {
    0xF562A2F5, 0xC415, 0x45CF, {0xB9, 0x09, 0xD4, 0xB7, 0xC1, 0xE2, 0x76, 0xD3}};
constexpr GUID IID_ICoreWebView2ContextMenuRequestedEventArgs = {
    0xA1D309EE, 0xC03F, 0x11EB, {0x85, 0x29, 0x02, 0x42, 0xAC, 0x13, 0x00, 0x03}};
constexpr GUID IID_ICoreWebView2ContextMenuRequestedEventHandler = {
    0x04D3FE1D, 0xAB87, 0x42FB, {0xA8, 0x98, 0xDA, 0x24, 0x1D, 0x35, 0xB6, 0x3C}};

constexpr GUID IID_ICoreWebView2EnvironmentOptions = {
    0x2FDE08A8, 0x1E9A, 0x4766, {0x8C, 0x05, 0x95, 0xA9, 0xCE, 0xB9, 0xD1, 0xC5}};

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2AcceleratorKeyPressedEventHandler;
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler;

// {4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D}
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                             ICoreWebView2Environment* environment) = 0;
};

// {6C4819F3-C9B7-4260-8127-C9F5BDE7F68C}
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                             ICoreWebView2Controller* controller) = 0;
};

// {F9A2976E-D34E-44FC-ADEE-81B6B57CA914}
struct ICoreWebView2NewBrowserVersionAvailableEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Environment* sender, IUnknown* args) = 0;
};

// {B96D755E-0319-4E92-A296-23436F46A1FC}
struct ICoreWebView2Environment : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    WEBVIEW2_SLOT(CreateWebResourceResponse)
    // The runtime's version, "120.0.2210.91"; freed with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* versionInfo) = 0;
    // Raised when an update has installed a newer runtime beside the one in use.
    virtual HRESULT STDMETHODCALLTYPE
    add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler* handler,
                                   EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_NewBrowserVersionAvailable(EventRegistrationToken token) = 0;
};

// {4D00C0D1-9434-4EB6-8078-8697A560334F}
struct ICoreWebView2Controller : IUnknown {
    WEBVIEW2_SLOT(get_IsVisible)
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;
    WEBVIEW2_SLOT(get_Bounds)
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
    WEBVIEW2_SLOT(get_ZoomFactor)
    WEBVIEW2_SLOT(put_ZoomFactor)
    WEBVIEW2_SLOT(add_ZoomFactorChanged)
    WEBVIEW2_SLOT(remove_ZoomFactorChanged)
    WEBVIEW2_SLOT(SetBoundsAndZoomFactor)
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(MoveFocusReason reason) = 0;
    WEBVIEW2_SLOT(add_MoveFocusRequested)
    WEBVIEW2_SLOT(remove_MoveFocusRequested)
    WEBVIEW2_SLOT(add_GotFocus)
    WEBVIEW2_SLOT(remove_GotFocus)
    WEBVIEW2_SLOT(add_LostFocus)
    WEBVIEW2_SLOT(remove_LostFocus)
    // Raised for keys the browser acts on (Ctrl, Alt and function keys) before it acts;
    // marking the event handled keeps them from the browser and the page.
    virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_AcceleratorKeyPressed(EventRegistrationToken token) = 0;
    WEBVIEW2_SLOT(get_ParentWindow)
    WEBVIEW2_SLOT(put_ParentWindow)
    virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;
};

// {8155A9A4-1474-4A86-8CAE-151B0FA6B8CA}
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(ProcessFailedKind* kind) = 0;
};

// {79E0AEA4-990B-42D9-AA1D-0FCC2E5BC7F1}
struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

// {F5F2B923-953E-4042-9F95-F3A118E1AFD4}
struct ICoreWebView2DocumentTitleChangedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// {76ECEACB-0462-4D94-AC83-423A6793775E}
struct ICoreWebView2 : IUnknown {
    // The web view's settings; they take effect with the next navigation.
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
    // Strings handed out by the runtime are freed with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR htmlContent) = 0;
    WEBVIEW2_SLOT(add_NavigationStarting)
    WEBVIEW2_SLOT(remove_NavigationStarting)
    WEBVIEW2_SLOT(add_ContentLoading)
    WEBVIEW2_SLOT(remove_ContentLoading)
    WEBVIEW2_SLOT(add_SourceChanged)
    WEBVIEW2_SLOT(remove_SourceChanged)
    WEBVIEW2_SLOT(add_HistoryChanged)
    WEBVIEW2_SLOT(remove_HistoryChanged)
    WEBVIEW2_SLOT(add_NavigationCompleted)
    WEBVIEW2_SLOT(remove_NavigationCompleted)
    WEBVIEW2_SLOT(add_FrameNavigationStarting)
    WEBVIEW2_SLOT(remove_FrameNavigationStarting)
    WEBVIEW2_SLOT(add_FrameNavigationCompleted)
    WEBVIEW2_SLOT(remove_FrameNavigationCompleted)
    WEBVIEW2_SLOT(add_ScriptDialogOpening)
    WEBVIEW2_SLOT(remove_ScriptDialogOpening)
    WEBVIEW2_SLOT(add_PermissionRequested)
    WEBVIEW2_SLOT(remove_PermissionRequested)
    virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(
        ICoreWebView2ProcessFailedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) = 0;
    // Runs `javaScript` in every document of the web view as it is created, before its own
    // scripts; the handler is called later with the script's id.
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR javaScript,
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
    WEBVIEW2_SLOT(RemoveScriptToExecuteOnDocumentCreated)
    WEBVIEW2_SLOT(ExecuteScript)
    WEBVIEW2_SLOT(CapturePreview)
    WEBVIEW2_SLOT(Reload)
    WEBVIEW2_SLOT(PostWebMessageAsJson)
    WEBVIEW2_SLOT(PostWebMessageAsString)
    WEBVIEW2_SLOT(add_WebMessageReceived)
    WEBVIEW2_SLOT(remove_WebMessageReceived)
    WEBVIEW2_SLOT(CallDevToolsProtocolMethod)
    WEBVIEW2_SLOT(get_BrowserProcessId)
    WEBVIEW2_SLOT(get_CanGoBack)
    WEBVIEW2_SLOT(get_CanGoForward)
    WEBVIEW2_SLOT(GoBack)
    WEBVIEW2_SLOT(GoForward)
    WEBVIEW2_SLOT(GetDevToolsProtocolEventReceiver)
    WEBVIEW2_SLOT(Stop)
    WEBVIEW2_SLOT(add_NewWindowRequested)
    WEBVIEW2_SLOT(remove_NewWindowRequested)
    virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
        ICoreWebView2DocumentTitleChangedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) = 0;
    WEBVIEW2_SLOT(AddHostObjectToScript)
    WEBVIEW2_SLOT(RemoveHostObjectFromScript)
    WEBVIEW2_SLOT(OpenDevToolsWindow)
    WEBVIEW2_SLOT(add_ContainsFullScreenElementChanged)
    WEBVIEW2_SLOT(remove_ContainsFullScreenElementChanged)
    WEBVIEW2_SLOT(get_ContainsFullScreenElement)
    WEBVIEW2_SLOT(add_WebResourceRequested)
    WEBVIEW2_SLOT(remove_WebResourceRequested)
    WEBVIEW2_SLOT(AddWebResourceRequestedFilter)
    WEBVIEW2_SLOT(RemoveWebResourceRequestedFilter)
    WEBVIEW2_SLOT(add_WindowCloseRequested)
    WEBVIEW2_SLOT(remove_WindowCloseRequested)
};

// {C5FB2FCE-1CAC-4AEE-9C79-5ED0362EAAE0}
struct ICoreWebView2Certificate : IUnknown {
    WEBVIEW2_SLOT(get_Subject)
    WEBVIEW2_SLOT(get_Issuer)
    WEBVIEW2_SLOT(get_ValidFrom)
    WEBVIEW2_SLOT(get_ValidTo)
    WEBVIEW2_SLOT(get_DerEncodedSerialNumber)
    WEBVIEW2_SLOT(get_DisplayName)
    virtual HRESULT STDMETHODCALLTYPE ToPemEncoding(LPWSTR* pemEncodedData) = 0;
};

// {012193ED-7C13-48FF-969D-A84C1F432A14}
struct ICoreWebView2ServerCertificateErrorDetectedEventArgs : IUnknown {
    WEBVIEW2_SLOT(get_ErrorStatus)
    virtual HRESULT STDMETHODCALLTYPE get_RequestUri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ServerCertificate(ICoreWebView2Certificate** value) = 0;
    WEBVIEW2_SLOT(get_Action)
    virtual HRESULT STDMETHODCALLTYPE put_Action(ServerCertificateErrorAction action) = 0;
};

// {969B3A26-D85E-4795-8199-FEF57344DA22}
struct ICoreWebView2ServerCertificateErrorDetectedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE
    Invoke(ICoreWebView2* sender, ICoreWebView2ServerCertificateErrorDetectedEventArgs* args) = 0;
};

// {3B40AAC6-ACFE-4FFD-8211-F607B96E2D5B}
struct ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode) = 0;
};

// {E562E4F0-D7FA-43AC-8D71-C05150499F00}
struct ICoreWebView2Settings : IUnknown {
    WEBVIEW2_SLOT(get_IsScriptEnabled)
    WEBVIEW2_SLOT(put_IsScriptEnabled)
    WEBVIEW2_SLOT(get_IsWebMessageEnabled)
    WEBVIEW2_SLOT(put_IsWebMessageEnabled)
    WEBVIEW2_SLOT(get_AreDefaultScriptDialogsEnabled)
    WEBVIEW2_SLOT(put_AreDefaultScriptDialogsEnabled)
    WEBVIEW2_SLOT(get_IsStatusBarEnabled)
    WEBVIEW2_SLOT(put_IsStatusBarEnabled)
    WEBVIEW2_SLOT(get_AreDevToolsEnabled)
    // F12, Ctrl+Shift+I and the menu's "Inspect".
    virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) = 0;
    WEBVIEW2_SLOT(get_AreDefaultContextMenusEnabled)
    // The runtime's own context menu on a page.
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;
};

// {9F760F8A-FB79-42BE-9990-7B56900FA9C7}
struct ICoreWebView2AcceleratorKeyPressedEventArgs : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventKind(KeyEventKind* kind) = 0;
    // The key's virtual-key code (VK_F12, 'P').
    virtual HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* virtualKey) = 0;
    WEBVIEW2_SLOT(get_KeyEventLParam)
    WEBVIEW2_SLOT(get_PhysicalKeyStatus)
    WEBVIEW2_SLOT(get_Handled)
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

// {B29C7E28-FA79-41A8-8E44-65811C76DCB2}
struct ICoreWebView2AcceleratorKeyPressedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender,
                                             ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;
};

// {E99BBE21-43E9-4544-A732-282764EAFA60}
struct ICoreWebView2DownloadStartingEventArgs : IUnknown {
    WEBVIEW2_SLOT(get_DownloadOperation)
    WEBVIEW2_SLOT(get_Cancel)
    // Cancelled, the download never starts.
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
    // The file the runtime means to save to, in the user's download folder; freed with
    // CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) = 0;
};

// {EFEDC989-C396-41CA-83F7-07F845A55724}
struct ICoreWebView2DownloadStartingEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2DownloadStartingEventArgs* args) = 0;
};

// {B99369F3-9B11-47B5-BC6F-8E7895FCEA17}
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR id) = 0;
};

// {7AED49E3-A93F-497A-811C-749C6B6B6C65}
struct ICoreWebView2ContextMenuItem : IUnknown {
    // The item's name, the same in every language ("print", "saveAs"); freed with
    // CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* name) = 0;
};

// {F562A2F5-C415-45CF-B909-D4B7C1E276D3}
struct ICoreWebView2ContextMenuItemCollection : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Count(UINT32* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index,
                                                      ICoreWebView2ContextMenuItem** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveValueAtIndex(UINT32 index) = 0;
};

// {A1D309EE-C03F-11EB-8529-0242AC130003}
struct ICoreWebView2ContextMenuRequestedEventArgs : IUnknown {
    // The menu about to be shown; items removed from it are not shown.
    virtual HRESULT STDMETHODCALLTYPE
    get_MenuItems(ICoreWebView2ContextMenuItemCollection** items) = 0;
};

// {04D3FE1D-AB87-42FB-A898-DA241D35B63C}
struct ICoreWebView2ContextMenuRequestedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ContextMenuRequestedEventArgs* args) = 0;
};

// {6DAA4F10-4A90-4753-8898-77C5DF534165}: ICoreWebView2 as extended by each runtime version,
// ICoreWebView2_2 to ICoreWebView2_13 (45 methods), then by the certificate-error event.
// Runtimes older than 1.0.1245 do not have it.
struct ICoreWebView2_14 : ICoreWebView2 {
    // ICoreWebView2_2
    WEBVIEW2_SLOT(add_WebResourceResponseReceived)
    WEBVIEW2_SLOT(remove_WebResourceResponseReceived)
    WEBVIEW2_SLOT(NavigateWithWebResourceRequest)
    WEBVIEW2_SLOT(add_DOMContentLoaded)
    WEBVIEW2_SLOT(remove_DOMContentLoaded)
    WEBVIEW2_SLOT(get_CookieManager)
    WEBVIEW2_SLOT(get_Environment)
    // ICoreWebView2_3
    WEBVIEW2_SLOT(TrySuspend)
    WEBVIEW2_SLOT(Resume)
    WEBVIEW2_SLOT(get_IsSuspended)
    WEBVIEW2_SLOT(SetVirtualHostNameToFolderMapping)
    WEBVIEW2_SLOT(ClearVirtualHostNameToFolderMapping)
    // ICoreWebView2_4
    WEBVIEW2_SLOT(add_FrameCreated)
    WEBVIEW2_SLOT(remove_FrameCreated)
    // Raised before a download starts, which the handler may cancel or save elsewhere.
    virtual HRESULT STDMETHODCALLTYPE add_DownloadStarting(
        ICoreWebView2DownloadStartingEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken token) = 0;
    // ICoreWebView2_5
    WEBVIEW2_SLOT(add_ClientCertificateRequested)
    WEBVIEW2_SLOT(remove_ClientCertificateRequested)
    // ICoreWebView2_6
    WEBVIEW2_SLOT(OpenTaskManagerWindow)
    // ICoreWebView2_7
    WEBVIEW2_SLOT(PrintToPdf)
    // ICoreWebView2_8
    WEBVIEW2_SLOT(add_IsMutedChanged)
    WEBVIEW2_SLOT(remove_IsMutedChanged)
    WEBVIEW2_SLOT(get_IsMuted)
    WEBVIEW2_SLOT(put_IsMuted)
    WEBVIEW2_SLOT(add_IsDocumentPlayingAudioChanged)
    WEBVIEW2_SLOT(remove_IsDocumentPlayingAudioChanged)
    WEBVIEW2_SLOT(get_IsDocumentPlayingAudio)
    // ICoreWebView2_9
    WEBVIEW2_SLOT(add_IsDefaultDownloadDialogOpenChanged)
    WEBVIEW2_SLOT(remove_IsDefaultDownloadDialogOpenChanged)
    WEBVIEW2_SLOT(get_IsDefaultDownloadDialogOpen)
    WEBVIEW2_SLOT(OpenDefaultDownloadDialog)
    WEBVIEW2_SLOT(CloseDefaultDownloadDialog)
    WEBVIEW2_SLOT(get_DefaultDownloadDialogCornerAlignment)
    WEBVIEW2_SLOT(put_DefaultDownloadDialogCornerAlignment)
    WEBVIEW2_SLOT(get_DefaultDownloadDialogMargin)
    WEBVIEW2_SLOT(put_DefaultDownloadDialogMargin)
    // ICoreWebView2_10
    WEBVIEW2_SLOT(add_BasicAuthenticationRequested)
    WEBVIEW2_SLOT(remove_BasicAuthenticationRequested)
    // ICoreWebView2_11
    WEBVIEW2_SLOT(CallDevToolsProtocolMethodForSession)
    // Raised before the runtime's own context menu is shown, with its items.
    virtual HRESULT STDMETHODCALLTYPE add_ContextMenuRequested(
        ICoreWebView2ContextMenuRequestedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContextMenuRequested(EventRegistrationToken token) = 0;
    // ICoreWebView2_12
    WEBVIEW2_SLOT(add_StatusBarTextChanged)
    WEBVIEW2_SLOT(remove_StatusBarTextChanged)
    WEBVIEW2_SLOT(get_StatusBarText)
    // ICoreWebView2_13
    WEBVIEW2_SLOT(get_Profile)
    // ICoreWebView2_14
    virtual HRESULT STDMETHODCALLTYPE add_ServerCertificateErrorDetected(
        ICoreWebView2ServerCertificateErrorDetectedEventHandler* handler,
        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_ServerCertificateErrorDetected(EventRegistrationToken token) = 0;
    // Forgets every AlwaysAllow the event's handlers gave in this session; the handler is
    // called later, through the message loop.
    virtual HRESULT STDMETHODCALLTYPE ClearServerCertificateErrorActions(
        ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler* handler) = 0;
};

// {2FDE08A8-1E9A-4766-8C05-95A9CEB9D1C5}: the options an environment is created with, an
// object of the program's that the loader and the runtime read. Each get_ returns a string
// allocated with CoTaskMemAlloc, which the caller frees.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    // Command-line switches for the runtime's browser process ("--proxy-server=...").
    virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    // The browser's user-interface language; empty: the system's.
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
    // The oldest runtime version whose interfaces the program needs, "101.0.1210.39".
    virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    // Single sign-on with the account the user signed in to Windows with.
    virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

// The one function WebView2Loader.dll exports that the program calls. The options, an object
// answering ICoreWebView2EnvironmentOptions, may be null (the runtime's defaults); the handler is
// called later, on the calling thread, through its message loop. An error returned here means the
// handler will not be called.
using CreateCoreWebView2EnvironmentWithOptionsFunction = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, IUnknown* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);

// The runtime's own kind of installation, as its client library is told it: an installed
// (Evergreen) runtime, or one in a folder of the program's choosing (fixed version).
enum RuntimeKind : int { InstalledRuntime = 0, FixedVersionRuntime = 1 };

// The function the runtime's client library (EmbeddedBrowserWebView.dll in the runtime's
// version folder) exports, which WebView2Loader.dll calls in turn: the same contract, with
// whether to join a browser process already running for the same profile and the kind of
// installation instead of the runtime's folder.
using CreateWebViewEnvironmentWithOptionsInternalFunction = HRESULT(STDMETHODCALLTYPE*)(
    bool checkRunningInstance, RuntimeKind runtimeKind, PCWSTR userDataFolder,
    IUnknown* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);

} // namespace kolve::webview2
