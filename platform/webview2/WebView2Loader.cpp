// Starting the WebView2 environment: the profile folder, the trusted certificate, then the
// function that creates the environment, from Microsoft's loader library beside the program or
// from the installed runtime's own client library.
#include "platform/webview2/WebView2Loader.h"

#include <utility>

#include "platform/browser/ProfileFolderCheck.h"
#include "platform/certificate/PinnedCertificate.h"
#include "platform/process/ExecutablePath.h"
#include "platform/text/ErrorCode.h"
#include "platform/text/Utf.h"
#include "platform/webview2/EnvironmentOptions.h"
#include "platform/webview2/FailureLog.h"
#include "platform/webview2/RuntimeLocation.h"
#include "platform/webview2/WebView2Browser.h"
#include "platform/webview2/WebView2WindowParent.h"
#include "platform/win32/Win32Form.h"

namespace kolve {
namespace {

using namespace webview2;

constexpr wchar_t kLoaderLibrary[] = L"WebView2Loader.dll";
constexpr char kCreateEnvironment[] = "CreateCoreWebView2EnvironmentWithOptions";
constexpr char kCreateEnvironmentInternal[] = "CreateWebViewEnvironmentWithOptionsInternal";

constexpr char16_t kRuntimeMissing[] =
    u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı. ";

using NewVersionHandler = ComHandler<ICoreWebView2NewBrowserVersionAvailableEventHandler,
                                     IID_ICoreWebView2NewBrowserVersionAvailableEventHandler,
                                     ICoreWebView2Environment*, IUnknown*>;

using EnvironmentHandler =
    ComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
               IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
               ICoreWebView2Environment*>;

std::u16string HexCode(int64_t code) {
    return Utf8ToUtf16(ErrorCode(code));
}

bool IsFile(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// By full path only: a library of that name elsewhere on the search path is never taken. Its
// own dependencies are looked for beside it first.
HMODULE LoadByFullPath(const std::filesystem::path& library) {
    return LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <class Function> Function Export(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The text for an error the environment's creation returned or reported.
std::u16string EnvironmentError(HRESULT result) {
    if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        return kRuntimeMissing + std::u16string(kInstallRuntime);
    return u"Microsoft Edge WebView2 tarayıcı ortamı oluşturulamadı (hata " + HexCode(result) +
           u"). " + kInstallRuntime;
}

} // namespace

WebView2Loader::WebView2Loader(Win32Application& application, std::filesystem::path folder)
    : application_(application), folder_(std::move(folder)) {}

WebView2Loader::~WebView2Loader() {
    // The environment's code lives in libraries the loader library brought in.
    ReleaseEnvironment();
    if (library_)
        FreeLibrary(library_);
}

void WebView2Loader::StartEnvironment() {
    const auto error = RequestEnvironment();
    if (!error)
        return;
    // The outcome arrives from the message loop, never inside this call.
    report_ = application_.CreateTimer(0);
    report_->OnTimer = [this, text = *error] {
        report_->SetEnabled(false);
        AddError(text);
    };
    report_->SetEnabled(true);
}

std::optional<std::u16string> WebView2Loader::RequestEnvironment() {
    if (StartedWith().ProfileFolder.empty())
        return u"Tarayıcının profil klasörü belirlenmemiş.";
    if (const auto problem = CheckProfileFolder(StartedWith().ProfileFolder))
        return u"Tarayıcının profil klasörü " + StartedWith().ProfileFolder.u16string() +
               u" oluşturulamıyor ya da yazılamıyor; klasöre yazma izni verin ya da programı "
               u"yazabildiğiniz bir klasöre kurun. (" +
               Utf8ToUtf16(*problem) + u")";
    if (auto error = ReadTrustedCertificate())
        return error;

    // Microsoft's loader library beside the program, when a release ships it, else the
    // runtime's own client library, found as that loader would find it.
    const std::filesystem::path loaderLibrary = folder_ / kLoaderLibrary;
    ownSearch_ = !IsFile(loaderLibrary);
    retriedFailure_ = false;
    HRESULT result = ownSearch_ ? CallRuntime() : CallLoaderLibrary(loaderLibrary);
    // A refused creation is made once more, with the runtime found again, as Microsoft's loader
    // does: an update may have just replaced the folder.
    if (ownSearch_ && FAILED(result) && !requestError_)
        result = CallRuntime();
    if (requestError_)
        return std::exchange(requestError_, std::nullopt);
    if (FAILED(result))
        return EnvironmentError(result);
    return std::nullopt;
}

ComRef<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> WebView2Loader::Handler() {
    return EnvironmentHandler::Make([this](HRESULT result, ICoreWebView2Environment* environment) {
        return EnvironmentCreated(result, environment);
    });
}

ComRef<ICoreWebView2EnvironmentOptions> WebView2Loader::Options() const {
    const std::u16string arguments = ProxyBrowserArguments(StartedWith().Network);
    return arguments.empty() ? ComRef<ICoreWebView2EnvironmentOptions>()
                             : EnvironmentOptions::Make(arguments);
}

HRESULT WebView2Loader::CallLoaderLibrary(const std::filesystem::path& library) {
    runtimeDescription_.clear();
    library_ = LoadByFullPath(library);
    if (!library_) {
        requestError_ = u"Programın klasöründeki WebView2Loader.dll yüklenemedi (hata " +
                        HexCode(GetLastError()) +
                        u"); dosya bozuk ya da bu Windows için değil. Programı yeniden kurun.";
        return E_FAIL;
    }
    const auto create =
        Export<CreateCoreWebView2EnvironmentWithOptionsFunction>(library_, kCreateEnvironment);
    if (!create) {
        requestError_ = u"Programın klasöründeki WebView2Loader.dll bir WebView2 yükleyicisi "
                        u"değil. Programı yeniden kurun.";
        return E_FAIL;
    }
    runtimeVersion_ = u"?";
    runtimeDescription_ = library.u16string() + u" (WebView2Loader.dll)";
    return create(nullptr, StartedWith().ProfileFolder.c_str(), Options().Get(), Handler().Get());
}

HRESULT WebView2Loader::CallRuntime() {
    runtimeDescription_.clear();
    const RuntimeSearch search = FindWebView2Runtime(folder_ / ExecutablePath().filename());
    if (!search.runtime) {
        requestError_ = search.problem;
        return E_FAIL;
    }
    const RuntimeInstallation& runtime = *search.runtime;
    const HMODULE library = LoadByFullPath(runtime.clientLibrary);
    if (!library) {
        requestError_ = u"WebView2 çalışma zamanının tarayıcı kitaplığı " +
                        runtime.clientLibrary.u16string() + u" yüklenemedi (hata " +
                        HexCode(GetLastError()) + u"). " + kInstallRuntime;
        return E_FAIL;
    }
    // Called once more: the same library needs no second reference; another one is kept
    // beside the first, whose code may still be in use.
    if (library == library_)
        FreeLibrary(library);
    library_ = library;
    const auto create = Export<CreateWebViewEnvironmentWithOptionsInternalFunction>(
        library_, kCreateEnvironmentInternal);
    if (!create) {
        requestError_ = u"WebView2 çalışma zamanının tarayıcı kitaplığı " +
                        runtime.clientLibrary.u16string() +
                        u" ortam oluşturma işlevini sunmuyor; bu sürüm bu programla "
                        u"açılamıyor. " +
                        kInstallRuntime;
        return E_FAIL;
    }
    // Named only now that its library is loaded and offers the function.
    runtimeVersion_ = runtime.version.empty() ? u"?" : runtime.version;
    runtimeDescription_ =
        runtime.folder.u16string() + u" (" + runtime.source + u"; programın kendi yükleyicisi)";
    // A browser process that another copy of the program runs for the same profile is joined,
    // as Microsoft's loader does.
    return create(true, runtime.kind, StartedWith().ProfileFolder.c_str(), Options().Get(),
                  Handler().Get());
}

std::optional<std::u16string> WebView2Loader::ReadTrustedCertificate() {
    if (StartedWith().PinnedCertificate.empty())
        return std::nullopt;
    const std::u16string named = u"portal.ini'deki TrustedCertificate dosyası " +
                                 StartedWith().PinnedCertificate.u16string();
    std::optional<std::string> text;
    try {
        text = ReadCertificateFile(StartedWith().PinnedCertificate);
    } catch (const FileReadError& e) {
        return named + u" okunamıyor: " + Utf8ToUtf16(e.what()) + u".";
    }
    auto der = text ? PemCertificateDer(*text) : std::nullopt;
    if (der)
        pin_ = CertificatePin(Utf16ToUtf8(StartedWith().PinnedHost), std::move(*der));
    if (!pin_.PinsAnything())
        return named + u" bulunamadı ya da içinde PEM biçiminde bir sertifika yok.";
    return std::nullopt;
}

void WebView2Loader::RecreateEnvironment(std::function<void()> done) {
    recreated_.push_back(std::move(done));
    if (recreated_.size() > 1)
        return; // asked already: one answer serves every browser that lost its process
    ReleaseEnvironment();
    ClearErrors();
    const HMODULE previous = std::exchange(library_, nullptr);
    const auto error = RequestEnvironment();
    if (!library_)
        library_ = previous;
    else if (library_ == previous)
        FreeLibrary(previous); // the same library again: one reference is enough
    // A different library leaves the earlier one loaded: objects made by its code may live on.
    if (error) {
        AddError(*error);
        ReportRecreation();
    }
}

void WebView2Loader::ReportRecreation() {
    if (!recreation_) {
        recreation_ = application_.CreateTimer(0);
        recreation_->OnTimer = [this] {
            recreation_->SetEnabled(false);
            for (const auto& done : std::exchange(recreated_, {}))
                done();
        };
    }
    recreation_->SetEnabled(true);
}

HRESULT WebView2Loader::EnvironmentCreated(HRESULT result, ICoreWebView2Environment* environment) {
    // A creation that failed is made once more before it counts, as Microsoft's loader does.
    if (FAILED(result) && ownSearch_ && !retriedFailure_) {
        retriedFailure_ = true;
        const HRESULT again = CallRuntime();
        if (SUCCEEDED(again))
            return S_OK;
        if (const auto error = std::exchange(requestError_, std::nullopt))
            application_.InvokeInCallback([&] { AddError(*error); });
        else
            result = again;
    }
    application_.InvokeInCallback([&] {
        if (SUCCEEDED(result) && environment) {
            environment_ = ComRef<ICoreWebView2Environment>(environment);
            // The runtime's own word on its version, whichever library found it.
            LPWSTR version = nullptr;
            if (SUCCEEDED(environment->get_BrowserVersionString(&version)) && version)
                runtimeVersion_ = reinterpret_cast<const char16_t*>(version);
            CoTaskMemFree(version);
            NoteRuntimeReady();
            ListenForNewVersions();
        } else
            AddError(EnvironmentError(SUCCEEDED(result) ? E_UNEXPECTED : result));
    });
    if (!recreated_.empty())
        ReportRecreation();
    return S_OK;
}

void WebView2Loader::ListenForNewVersions() {
    // Browsers made from now on come from the new version once the environment is made anew:
    // after the browser process ended, or when a creation in this environment fails.
    const auto handler = NewVersionHandler::Make([this](ICoreWebView2Environment*, IUnknown*) {
        application_.InvokeInCallback([this] { newVersionAvailable_ = true; });
        return S_OK;
    });
    if (const HRESULT result =
            environment_->add_NewBrowserVersionAvailable(handler.Get(), &newVersionToken_);
        FAILED(result))
        LogFailedCall(Log(), "add_NewBrowserVersionAvailable", result);
}

void WebView2Loader::ReleaseEnvironment() {
    if (environment_)
        environment_->remove_NewBrowserVersionAvailable(newVersionToken_);
    environment_.Reset();
    newVersionAvailable_ = false;
}

std::unique_ptr<WebViewWindowParent> WebView2Loader::CreateWindowParent(Form& form) {
    auto* win32Form = dynamic_cast<Win32Form*>(&form);
    if (!win32Form)
        throw std::logic_error("CreateWindowParent: form bu platformda oluşturulmamış");
    return std::make_unique<WebView2WindowParent>(*win32Form, Log());
}

std::unique_ptr<WebViewBrowser> WebView2Loader::CreateBrowser() {
    return std::make_unique<WebView2Browser>(application_, *this);
}

} // namespace kolve
