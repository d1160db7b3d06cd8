// Reading the browser's lockdown from the managed settings.
#include "platform/browser/BrowserLockdown.h"

#include "platform/text/Utf.h"

namespace kolve {
namespace {

using Form = LockdownValue::Form;

// The fields of kLockdownValues' on-off values, in their order.
constexpr bool BrowserLockdown::*kOnOffFields[] = {
    &BrowserLockdown::DeveloperTools, &BrowserLockdown::ContextMenu, &BrowserLockdown::SaveAs,
    &BrowserLockdown::Print,          &BrowserLockdown::Downloads,
};

} // namespace

// The first five entries must stay in the order of kOnOffFields, since one index selects both. The
// sixth, the download folder, has no entry there.
const std::array<LockdownValue, 6> kLockdownValues = {{
    {u"DeveloperTools", Form::OnOff},
    {u"ContextMenu", Form::OnOff},
    {u"SaveAs", Form::OnOff},
    {u"Print", Form::OnOff},
    {u"Downloads", Form::OnOff},
    {u"DownloadFolder", Form::Folder},
}};

// index must be below 6: indices 0 to 4 read an on-off field through kOnOffFields, and any other
// reads the download folder. The field's current value goes to Get with the section, name and
// form. Get's value replaces it, and its source is returned.
SettingSource ReadLockdownValue(const ManagedSettings& settings, size_t index,
                                BrowserLockdown& lockdown) {
    const char16_t* name = kLockdownValues[index].name;
    if (index < std::size(kOnOffFields)) {
        bool& field = lockdown.*kOnOffFields[index];
        const auto value = settings.Get(kLockdownSection, name, kOnOffForm, field);
        field = value.value;
        return value.source;
    }
    const auto folder =
        settings.Get(kLockdownSection, name, kAbsolutePathForm, lockdown.DownloadFolder);
    lockdown.DownloadFolder = folder.value;
    return folder.source;
}

LockdownInForce ReadBrowserLockdown(const ManagedSettings& settings) {
    LockdownInForce result;
    // result.sources[i] records where value i came from, parallel to kLockdownValues.
    for (size_t i = 0; i < kLockdownValues.size(); ++i)
        result.sources[i] = ReadLockdownValue(settings, i, result.lockdown);
    return result;
}

std::string LockdownValueText(const BrowserLockdown& lockdown, size_t index) {
    if (index < std::size(kOnOffFields))
        return lockdown.*kOnOffFields[index] ? "açık" : "kapalı";
    // An empty folder is shown as the user's own download folder; otherwise the path is shown as
    // UTF-8.
    return lockdown.DownloadFolder.empty() ? "kullanıcının indirme klasörü"
                                           : Utf16ToUtf8(lockdown.DownloadFolder.u16string());
}

} // namespace kolve
