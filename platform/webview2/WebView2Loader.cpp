// Starting the WebView2 environment: the profile folder, the trusted certificate, the loader
// library and its one function.
#include "platform/webview2/WebView2Loader.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/browser/DataFolderCheck.h"
#include "platform/browser/PinnedCertificate.h"
#include "platform/text/Utf.h"
#include "platform/webview2/WebView2Browser.h"
#include "platform/webview2/WebView2WindowParent.h"
#include "platform/win32/Win32Form.h"

namespace kolve {
namespace {

using namespace webview2;

constexpr wchar_t kLoaderLibrary[] = L"WebView2Loader.dll";
constexpr char kCreateEnvironment[] = "CreateCoreWebView2EnvironmentWithOptions";

constexpr char16_t kInstallRuntime[] =
    u"Microsoft Edge WebView2 Runtime'ı (Evergreen) Microsoft'un sitesinden indirip kurun.";
constexpr char16_t kLoaderMissing[] =
    u"WebView2Loader.dll programın klasöründe bulunamadı. Programı yeniden kurun; kurulum "
    u"WebView2Loader.dll dosyasını programın yanına koyar.";
constexpr char16_t kRuntimeMissing[] =
    u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı. ";

// "0x80004005": how Windows error codes are usually quoted.
std::u16string HexCode(unsigned long code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", code);
    return Utf8ToUtf16(text);
}

bool IsMissingFileError(DWORD error) {
    return error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
           error == ERROR_PATH_NOT_FOUND;
}

} // namespace

WebView2Loader::WebView2Loader(Win32Application& application, std::filesystem::path folder)
    : application_(application), folder_(std::move(folder)) {}

WebView2Loader::~WebView2Loader() {
    // The environment's code lives in libraries the loader library brought in.
    environment_.Reset();
    if (library_)
        FreeLibrary(library_);
}

void WebView2Loader::SetTrustedCertificate(const std::filesystem::path& pemFile,
                                           const std::u16string& host) {
    certificateFile_ = pemFile;
    trustedHost_ = host;
}

void WebView2Loader::StartWebView2() {
    if (started_)
        return;
    started_ = true;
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
    if (userDataFolder_.empty())
        return u"Tarayıcının profil klasörü belirlenmemiş.";
    if (const auto problem = CheckDataFolder(userDataFolder_))
        return u"Tarayıcının profil klasörü " + userDataFolder_.u16string() +
               u" oluşturulamıyor ya da yazılamıyor; klasöre yazma izni verin ya da programı "
               u"yazabildiğiniz bir klasöre kurun. (" +
               Utf8ToUtf16(*problem) + u")";
    if (auto error = ReadTrustedCertificate())
        return error;

    // By full path only: a library of that name elsewhere on the search path is never taken.
    // Its own dependencies are looked for beside it first.
    const std::filesystem::path library = folder_ / kLoaderLibrary;
    library_ = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library_) {
        const DWORD error = GetLastError();
        if (IsMissingFileError(error))
            return std::u16string(kLoaderMissing);
        return u"Programın klasöründeki WebView2Loader.dll yüklenemedi (hata " + HexCode(error) +
               u"); dosya bozuk ya da bu Windows için değil. Programı yeniden kurun.";
    }
    const auto create = reinterpret_cast<CreateCoreWebView2EnvironmentWithOptionsFunction>(
        reinterpret_cast<void*>(GetProcAddress(library_, kCreateEnvironment)));
    if (!create)
        return u"Programın klasöründeki WebView2Loader.dll bir WebView2 yükleyicisi değil. "
               u"Programı yeniden kurun.";

    auto handler =
        ComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                   IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                   ICoreWebView2Environment*>::Make([this](HRESULT result,
                                                           ICoreWebView2Environment* environment) {
            return EnvironmentCreated(result, environment);
        });
    const HRESULT result = create(nullptr, userDataFolder_.c_str(), nullptr, handler.Get());
    if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        return kRuntimeMissing + std::u16string(kInstallRuntime);
    if (FAILED(result))
        return u"Microsoft Edge WebView2 çalışma zamanı başlatılamadı (hata " + HexCode(result) +
               u"). " + kInstallRuntime;
    return std::nullopt;
}

std::optional<std::u16string> WebView2Loader::ReadTrustedCertificate() {
    if (certificateFile_.empty())
        return std::nullopt;
    std::ifstream in(certificateFile_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto der = in ? PemCertificateDer(text.str()) : std::nullopt;
    if (!der)
        return u"portal.ini'deki TrustedCertificate dosyası " + certificateFile_.u16string() +
               u" okunamadı ya da içinde PEM biçiminde bir sertifika yok.";
    trustedDer_ = std::move(*der);
    return std::nullopt;
}

void WebView2Loader::RecreateEnvironment(std::function<void()> done) {
    recreated_.push_back(std::move(done));
    if (recreated_.size() > 1)
        return; // asked already: one answer serves every browser that lost its process
    environment_.Reset();
    failed_ = false;
    errorMessage_.clear();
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
    application_.InvokeInCallback([&] {
        if (SUCCEEDED(result) && environment)
            environment_ = ComRef<ICoreWebView2Environment>(environment);
        else if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
            AddError(kRuntimeMissing + std::u16string(kInstallRuntime));
        else
            AddError(u"Microsoft Edge WebView2 tarayıcı ortamı oluşturulamadı (hata " +
                     HexCode(result) + u"). " + kInstallRuntime);
    });
    if (!recreated_.empty())
        ReportRecreation();
    return S_OK;
}

void WebView2Loader::AddError(const std::u16string& line) {
    failed_ = true;
    if (!errorMessage_.empty())
        errorMessage_ += u"\n";
    errorMessage_ += line;
}

std::unique_ptr<WebViewWindowParent> WebView2Loader::CreateWindowParent(Form& form) {
    auto* win32Form = dynamic_cast<Win32Form*>(&form);
    if (!win32Form)
        throw std::logic_error("CreateWindowParent: the form was not made by this platform");
    return std::make_unique<WebView2WindowParent>(*win32Form);
}

std::unique_ptr<WebViewBrowser> WebView2Loader::CreateBrowser() {
    return std::make_unique<WebView2Browser>(application_, *this);
}

} // namespace kolve
