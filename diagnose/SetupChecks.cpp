// The window-free checks of --diagnose.
#include "diagnose/SetupChecks.h"

#include "diagnose/SupportLogCheck.h"

#include "platform/browser/BrowserLockdown.h"
#include "platform/browser/ProfileFolderCheck.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileBytes.h"
#include "platform/settings/PortalSettings.h"
#include "platform/settings/PortalSettingsCheck.h"
#include "platform/text/Utf.h"
#include "portal/BrowserLoaderStart.h"
#include "signin/RememberedSignInFiles.h"

namespace kolve {
namespace {

constexpr char kSettingsFile[] = "portal.ini";
constexpr char kRememberedSignInFile[] = "vqr.ini";

// A path as UTF-8 on both systems (a Windows path's narrow form is in the ANSI code page).
std::string Text(const std::filesystem::path& path) {
    return Utf16ToUtf8(path.u16string());
}

DiagnosisLine Version(const std::u16string& version) {
    if (version.empty())
        return Failed("Sürüm", "programın sürüm bilgisi okunamadı");
    return Passed("Sürüm", Utf16ToUtf8(version));
}

// Every key of portal.ini, or one line for a file that cannot be read. When the file is valid
// its code page is put to use, as the launcher's start does.
std::vector<DiagnosisLine> Settings(const std::filesystem::path& file) {
    const PortalSettingsCheck check = CheckPortalSettings(file);
    if (check.readProblem)
        return {Failed(kSettingsFile, "okunamıyor: " + *check.readProblem + ": " + Text(file))};
    if (!check.readable)
        return {Failed(kSettingsFile, "bulunamadı: " + Text(file))};
    if (check.encodingProblem)
        return {Failed(kSettingsFile, *check.encodingProblem + ": " + Text(file))};
    std::vector<DiagnosisLine> lines;
    bool allFine = true;
    for (const SettingCheck& key : check.keys) {
        const std::string label = std::string(kSettingsFile) + " " + key.name;
        allFine = allFine && !key.problem;
        lines.push_back(key.problem ? Failed(label, *key.problem) : Passed(label, key.note));
    }
    if (allFine)
        UseCodePageSetting(LoadPortalSettings(file).CodePage);
    return lines;
}

DiagnosisLine CodePage() {
    try {
        return Passed("ANSI kod sayfası", std::to_string(ActiveCodePage().Number()));
    } catch (const CodePageError& e) {
        return Failed("ANSI kod sayfası", e.what());
    }
}

// The two identifiers as kolve-link --machine prints them.
std::vector<DiagnosisLine> MachineIdentity(MachinePlatform& machine) {
    std::vector<DiagnosisLine> lines;
    try {
        lines.push_back(Passed("Makine parmak izi", Utf16ToUtf8(GetMachineFingerprint(machine))));
    } catch (const ECpuIdError& e) {
        lines.push_back(
            Failed("Makine parmak izi", std::string("işlemci sorgulanamadı: ") + e.what()));
    }
    const std::u16string address = GetAdapterAddress(machine);
    if (address == kFallbackAdapterAddress)
        lines.push_back(Failed("Ağ bağdaştırıcısı adresi", "bağdaştırıcı bulunamadı, bağlantıya " +
                                                               Utf16ToUtf8(address) + " gider"));
    else
        lines.push_back(Passed("Ağ bağdaştırıcısı adresi", Utf16ToUtf8(address)));
    return lines;
}

// The folder in use and why; a failure when neither it nor the user's own could be written.
DiagnosisLine DataFolder(const UserDataFolder& userData) {
    const std::string detail = Text(userData.Path) + " (" + userData.Why + ")";
    return userData.Writable ? Passed("Kullanıcı veri klasörü", detail)
                             : Failed("Kullanıcı veri klasörü", detail);
}

DiagnosisLine BrowserProfile(const std::filesystem::path& userDataFolder) {
    const std::filesystem::path profile = BrowserProfileFolder(userDataFolder);
    if (const auto problem = CheckProfileFolder(profile))
        return Failed("CustomCache", *problem);
    return Passed("CustomCache", "oluşturulabilir ve yazılabilir: " + Text(profile));
}

// Whether the remembered sign-in can be read, as the dialog reads it (ReadPrivateProfile), from
// the file the dialog reads; its values are not looked at.
DiagnosisLine RememberedSignIn(const RememberedSignInFiles& files) {
    const std::filesystem::path file = RememberedSignInToRead(files);
    try {
        if (ReadFileBytes(file, kIniFileLimit, LinkInPlace::NoFile))
            // Until the user has a file of their own, the one beside the program fills the
            // dialog.
            return Passed(kRememberedSignInFile, file == files.Own
                                                     ? "var ve okunabiliyor"
                                                     : "kullanıcının kendi dosyası yok; programın "
                                                       "yanındaki var ve okunabiliyor: " +
                                                           Text(file));
    } catch (const FileReadError& e) {
        if (e.WhatKind() == FileReadError::Kind::NotAFile)
            return Failed(kRememberedSignInFile, "var ama bir dosya değil: " + Text(file));
        return Failed(kRememberedSignInFile,
                      "var ama okunamıyor: " + std::string(e.what()) + ": " + Text(file));
    }
    // Nothing the dialog would read; a link planted where the program writes is worth a look
    // all the same.
    if (IsLinkInPlace(files.Own))
        return Failed(kRememberedSignInFile,
                      "yerinde bir sembolik bağlantı var; program onu izlemez, hatırlanan giriş "
                      "yok sayılır ve bir sonraki kayıt bağlantının yerine dosyayı yazar: " +
                          Text(files.Own));
    return Passed(kRememberedSignInFile, "yok, hatırlanan giriş yok");
}

std::vector<DiagnosisLine> Lockdown(const std::filesystem::path& settingsFile) {
    std::vector<SettingsPlace> places;
    try {
        places = SystemPolicyPlaces();
    } catch (const SettingsError& e) {
        return {Failed("Yönetilen ayarlar", e.what())}; // a policy file that cannot be read
    }
    // A portal.ini that cannot be read has its own line above; its values are then left out.
    try {
        places.push_back(IniFilePlace(settingsFile, SettingSource::PortalIni));
    } catch (const SettingsError&) {
    }
    return CheckLockdown(ManagedSettings(std::move(places)));
}

} // namespace

std::vector<DiagnosisLine> CheckLockdown(const ManagedSettings& settings) {
    std::vector<DiagnosisLine> lines;
    BrowserLockdown lockdown;
    for (size_t i = 0; i < kLockdownValues.size(); ++i) {
        const std::string label =
            "[" + Utf16ToUtf8(kLockdownSection) + "] " + Utf16ToUtf8(kLockdownValues[i].name);
        try {
            const SettingSource source = ReadLockdownValue(settings, i, lockdown);
            std::string detail = LockdownValueText(lockdown, i) + "; " + SourceName(source);
            if (const auto found = settings.Find(kLockdownSection, kLockdownValues[i].name))
                detail += " (" + found->value.name + ")";
            lines.push_back(Passed(label, detail));
        } catch (const SettingsError& e) {
            lines.push_back(Failed(label, e.what()));
        }
    }
    return lines;
}

std::vector<DiagnosisLine> CheckSetup(const std::filesystem::path& folder,
                                      const UserDataFolder& userData, const std::u16string& version,
                                      MachinePlatform& machine) {
    std::vector<DiagnosisLine> lines = {Version(version), Passed("Program klasörü", Text(folder)),
                                        DataFolder(userData)};
    for (DiagnosisLine& line : Settings(folder / kSettingsFile))
        lines.push_back(std::move(line));
    lines.push_back(CodePage());
    for (DiagnosisLine& line : MachineIdentity(machine))
        lines.push_back(std::move(line));
    lines.push_back(BrowserProfile(userData.Path));
    lines.push_back(RememberedSignIn(RememberedSignInFiles(userData.Path, folder)));
    for (DiagnosisLine& line : Lockdown(folder / kSettingsFile))
        lines.push_back(std::move(line));
    lines.push_back(SupportLogCheck(userData.Path));
    return lines;
}

} // namespace kolve
