// BrowserBackend: the browser's loader and component factory as one object, which the
// WebKitGTK browser module hands out. The launcher loads that module only once its dialog is
// on screen (DeferredBrowser), so that binding WebKit's many libraries does not delay it.
//
// The WebKitGTK backend. WebKitGTK is a browser engine without a browser around it, so the
// everyday behaviour of a browser is built here, a file each:
//  - the loader and its profile (WebKitLoader, OwnerOnlyProfile), the proxy the settings force
//    (NetworkProxy) and the late loading of the module (DeferredBrowser);
//  - the page load BrowserStart plans: the blank page's preconnect, the sign-in link kept off
//    the disk (UnstoredLoads);
//  - the pinned certificate, checked again as each page commits, the portal host's other ports
//    refused before a request is sent (CertificateErrors, and the web-process extension in
//    extension/), and the certificate error page (CertificateErrors);
//  - pop-up windows (PopupWindows, PopupWindow); page dialogs and HTTP and proxy sign-in
//    (PageDialogs);
//  - browser keys, find and print (BrowserKeys, FindBar); what the lockdown takes away
//    (PageLockdown); permission questions (Permissions); links for other programs
//    (ExternalLinks);
//  - the recovery page after a page process stopped (CrashRecovery); the page for a server
//    that cannot be reached (UnreachablePages); the second try of a load WebKit cancelled by
//    itself (CancelledLoads); downloads and their notice (Downloads, DownloadNotice).
// Left to WebKitGTK: rendering, networking and TLS, cookies and the cache, history, the
// context menu and the print dialog.
#pragma once

#include "platform/browser/WebViewComponents.h"
#include "platform/browser/WebViewLoader.h"

namespace kolve {

class GtkApplication;

class BrowserBackend {
public:
    virtual ~BrowserBackend() = default;
    virtual WebViewLoader& Loader() = 0;
    virtual WebViewComponents& Components() = 0;
};

} // namespace kolve

// The module's one entry: a new backend on the given application object.
extern "C" kolve::BrowserBackend* KolveCreateBrowserBackend(kolve::GtkApplication& application);
