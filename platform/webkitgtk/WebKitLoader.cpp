// Starting the WebKitGTK environment.
#include "platform/webkitgtk/WebKitLoader.h"

#include <dlfcn.h>

#include "platform/browser/ProfileFolderCheck.h"
#include "platform/process/ExecutablePath.h"
#include "platform/text/Utf.h"
#include "platform/webkitgtk/NetworkProxy.h"
#include "platform/webkitgtk/OwnerOnlyProfile.h"

namespace kolve {
namespace {

constexpr char kCookieFile[] = "cookies.sqlite";
// The web-process extension (extension/OtherPortsExtension.cpp), in a folder of its own: WebKit
// loads every library in the folder it is given.
constexpr char kExtensionFolder[] = "web-extension";
constexpr char kExtensionFile[] = "libkolve-web-extension.so";

// The folder of the file this code was loaded from: libkolve-browser.so beside the launcher, or
// a program that has the browser built in.
std::filesystem::path CodeFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CodeFolder), &info) != 0 && info.dli_fname &&
        info.dli_fname[0] == '/')
        return std::filesystem::path(info.dli_fname).parent_path();
    return ExecutableDirectory();
}

} // namespace

WebKitLoader::~WebKitLoader() {
    pendingOutcome_.Disconnect();
    downloads_.reset();
    if (context_)
        g_object_unref(context_);
}

void WebKitLoader::StartEnvironment() {
    // The environment is built from the main loop, at idle priority: GTK draws the first
    // windows before it, so the sign-in dialog is not kept waiting for WebKit's set-up (its
    // graphics libraries alone take a few hundred milliseconds here). The outcome is reported
    // from the main loop too, as the portal window expects: it asks for it when shown and
    // polls until then.
    pendingOutcome_.Idle([this] {
        std::u16string error = u"Tarayıcının profil klasörü belirlenmemiş.";
        if (!StartedWith().ProfileFolder.empty()) {
            MakeProfileOwnerOnly(StartedWith().ProfileFolder, kCookieFile);
            const auto problem = CheckProfileFolder(StartedWith().ProfileFolder);
            error = problem ? Utf8ToUtf16(*problem) : CreateEnvironment();
        }
        if (error.empty()) {
            initialized_ = true;
            NoteRuntimeReady();
        } else
            AddError(error);
        return false;
    });
}

std::u16string WebKitLoader::CreateEnvironment() {
    const std::filesystem::path& folder = StartedWith().ProfileFolder;
    const std::string base = folder.string();
    const std::string cache = (folder / "cache").string();
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", base.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    // Certificate errors stop the load; only the pinned certificate below is let through.
    webkit_website_data_manager_set_tls_errors_policy(manager, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    if (std::u16string error = ApplyNetworkProxy(manager, StartedWith().Network); !error.empty()) {
        g_object_unref(manager);
        return error;
    }
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    // Without persistent storage WebKit keeps cookies in memory only, and they would not
    // survive a restart.
    const std::string cookies = (folder / kCookieFile).string();
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), cookies.c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_object_unref(manager); // the context holds its own reference
    downloads_ = std::make_unique<Downloads>(context_, StartedWith().Lockdown);
    return StartedWith().PinnedCertificate.empty() ? std::u16string() : PinCertificate();
}

std::u16string WebKitLoader::PinCertificate() {
    const std::u16string named =
        u"Güvenilen sertifika okunamadı: " + Utf8ToUtf16(StartedWith().PinnedCertificate.string());
    std::optional<std::string> text;
    try {
        text = ReadCertificateFile(StartedWith().PinnedCertificate);
    } catch (const FileReadError& e) {
        return named + u" (" + Utf8ToUtf16(e.what()) + u")";
    }
    if (!text)
        return named + u" (dosya yok)";
    // GLib's own reason is English; the file's fault is said in Turkish instead.
    GTlsCertificate* certificate =
        g_tls_certificate_new_from_pem(text->data(), static_cast<gssize>(text->size()), nullptr);
    if (!certificate)
        return named + u" (içinde PEM biçiminde bir sertifika yok)";
    // The pin is judged by the very bytes WebKit compares with what a server presents.
    GByteArray* der = nullptr;
    g_object_get(certificate, "certificate", &der, nullptr);
    pin_ = CertificatePin(Utf16ToUtf8(StartedWith().PinnedHost),
                          der ? std::string(reinterpret_cast<const char*>(der->data), der->len)
                              : std::string());
    if (der)
        g_byte_array_unref(der);
    if (!pin_.PinsAnything()) {
        g_object_unref(certificate);
        return u"Güvenilen sertifika okunamadı: " +
               Utf8ToUtf16(StartedWith().PinnedCertificate.string()) +
               u" (X.509 sertifikası olarak okunamıyor)";
    }
    // WebKit lets a certificate through for a host name, on every port and whatever its
    // validity. Outside its validity or issued for another name, the pinned certificate is
    // not let through at all: the portal's pages get the certificate error page, before any
    // request is sent. Every other host is checked as usual.
    // The other ports of the host are kept from it: a navigation there is refused before it
    // starts (CertificateErrors), and the web-process extension refuses the requests of a
    // page's parts before they are sent. Without the extension (an incomplete installation)
    // those parts are not checked; the log says so.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    if (pin_.UsableAt(now)) {
        const std::filesystem::path extension = CodeFolder() / kExtensionFolder;
        if (std::filesystem::is_regular_file(extension / kExtensionFile)) {
            webkit_web_context_set_web_extensions_directory(context_, extension.c_str());
            webkit_web_context_set_web_extensions_initialization_user_data(
                context_, g_variant_new("(si)", pin_.Host().c_str(), pin_.Port()));
        } else {
            Log().Note("Tarayıcı eklentisi bulunamadı",
                       (extension / kExtensionFile).string() +
                           "; portal sunucusunun başka bağlantı noktalarından yüklenen sayfa "
                           "parçaları denetlenmiyor");
        }
        webkit_web_context_allow_tls_certificate_for_host(context_, certificate,
                                                          pin_.Host().c_str());
    }
    g_object_unref(certificate);
    return {};
}

std::u16string WebKitLoader::RuntimeDescription() const {
    return Utf8ToUtf16("WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
                       std::to_string(webkit_get_minor_version()) + "." +
                       std::to_string(webkit_get_micro_version()));
}

} // namespace kolve
