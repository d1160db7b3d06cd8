// The forms of portal.ini's [network] values.
#include "platform/settings/NetworkSection.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/settings/PortalSettingRules.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// The section that SectionOf looks keys up in; the key names themselves are passed by
// CheckNetworkValues and ReadNetworkValues.
constexpr char16_t kSection[] = u"network";
// The note for an absent ProxyServer, which leaves the system's proxy settings in force; the two
// optional keys get kNotGivenOptional instead.
constexpr char kNotGiven[] = "verilmemiş, sistemin vekil sunucu ayarı geçerli";
constexpr char kNotGivenOptional[] = "verilmemiş, isteğe bağlı";

// Each scheme ends in "://", so a bare "http:" is not stripped and its colon reaches the host
// check, where "http:foo:80" fails on the port "foo:80".
constexpr std::array<std::u16string_view, 4> kProxySchemes = {u"http://", u"https://", u"socks4://",
                                                              u"socks5://"};

// substr clamps to the text's length, so a text shorter than `start` compares unequal instead of
// throwing.
bool StartsWith(std::u16string_view text, std::u16string_view start) {
    return text.substr(0, start.size()) == start;
}

// "[scheme://]host:port": a scheme of kProxySchemes, a host and a port as Host has them, the
// port written. No user name or password ("user:secret@host" is no host).
bool IsProxyServer(const std::u16string& value) {
    // A leading scheme is removed so that only "host:port" reaches IsHostAndPort.
    std::u16string_view rest = value;
    for (std::u16string_view scheme : kProxySchemes)
        if (StartsWith(rest, scheme))
            rest.remove_prefix(scheme.size());
    return rest.find(u':') != rest.npos && IsHostAndPort(std::u16string(rest));
}

// One bypass entry: a host name (with "*." or "." before it for every name under it), an
// address or an address range ("10.0.0.0/8", "fe80::/10"), each perhaps with ":port".
bool IsBypassEntry(std::u16string_view entry) {
    // Only the characters are tested, not how they are arranged; an empty entry fails, which is
    // how "a;;b" or a trailing ";" is rejected.
    return !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
               std::u16string_view(u".-*:/[]").find(c) != std::u16string_view::npos;
    });
}

// Splits at every ";" or "," and trims each piece; empty pieces are kept so that IsBypassEntry can
// reject them.
std::vector<std::u16string> BypassEntries(std::u16string_view list) {
    std::vector<std::u16string> entries;
    // `<=` lets a trailing separator produce a last empty entry: "a;" gives "a" then "" (start 2
    // equals the size). An empty list gives one empty entry.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find_first_of(u";,", start);
        if (end == list.npos)
            end = list.size();
        entries.push_back(Trim(list.substr(start, end - start)));
        // Steps past the separator; when end was list.size(), start passes the size and the loop
        // stops.
        start = end + 1;
    }
    return entries;
}

// An http:// or https:// address with a host and no blank, control character or quote (it
// becomes part of a command line on Windows).
bool IsPacUrl(const std::u16string& value) {
    for (std::u16string_view scheme :
         {std::u16string_view(u"http://"), std::u16string_view(u"https://")})
        if (StartsWith(value, scheme))
            return value.size() > scheme.size() && value[scheme.size()] != u'/' &&
                   std::all_of(value.begin(), value.end(),
                               [](char16_t c) { return c > u' ' && c != 0x7F && c != u'"'; });
    return false;
}

// A missing key reads as empty, the same as an empty value. The lambda holds `doc` by reference,
// so it must not outlive the document; both callers use it at once.
NetworkValues SectionOf(const IniDocument& doc) {
    return [&doc](std::u16string_view key) {
        return doc.Find(kSection, key).value_or(std::u16string());
    };
}

// A check with neither problem nor note; the caller sets at most one of them.
SettingCheck Check(std::u16string_view key) {
    return {"[network] " + Utf16ToUtf8(key), std::nullopt, {}};
}

} // namespace

std::vector<SettingCheck> CheckNetworkValues(const NetworkValues& values) {
    const std::u16string server = values(u"ProxyServer");
    const std::u16string bypass = values(u"ProxyBypassList");
    const std::u16string pac = values(u"ProxyPacUrl");

    SettingCheck serverCheck = Check(u"ProxyServer");
    // An empty ProxyServer is no error, only a note.
    if (server.empty())
        serverCheck.note = kNotGiven;
    else if (!IsProxyServer(server))
        serverCheck.problem =
            std::string(kWrongForm) +
            "[http://|https://|socks4://|socks5://]ana makine:bağlantı noktası olmalı; kullanıcı "
            "adı ve parola yazılmaz, vekil sunucu isterse tarayıcı sorar";

    SettingCheck bypassCheck = Check(u"ProxyBypassList");
    // The bypass list's form is judged only beside a server: without one it is a problem even when
    // well formed.
    if (bypass.empty()) {
        bypassCheck.note = kNotGivenOptional;
    } else if (server.empty()) {
        bypassCheck.problem = "yalnızca ProxyServer ile birlikte geçerli";
    } else {
        const auto entries = BypassEntries(bypass);
        if (!std::all_of(entries.begin(), entries.end(), IsBypassEntry))
            bypassCheck.problem =
                std::string(kWrongForm) +
                "\";\" ile ayrılmış ana makine adları (\"*.ornek.com\"), adresler ya da adres "
                "aralıkları (\"10.0.0.0/8\") olmalı, boş öğe olmadan";
    }

    SettingCheck pacCheck = Check(u"ProxyPacUrl");
    // The server/PAC conflict is reported on ProxyPacUrl only; ProxyServer's check still judges
    // just its own form, so with both given and valid, serverCheck has no problem and pacCheck has
    // one.
    if (pac.empty())
        pacCheck.note = kNotGivenOptional;
    else if (!server.empty())
        pacCheck.problem = "ProxyServer ile birlikte verilemez; ikisinden biri seçilmeli";
    else if (!IsPacUrl(pac))
        pacCheck.problem =
            std::string(kWrongForm) + "http:// ya da https:// ile başlayan bir adres olmalı";

    // The same order as kNetworkKeys.
    return {serverCheck, bypassCheck, pacCheck};
}

// Copies without testing forms. The empty test keeps ProxyBypassList empty, where
// BypassEntries("") would give one empty entry.
NetworkSettings ReadNetworkValues(const NetworkValues& values) {
    NetworkSettings network;
    network.ProxyServer = values(u"ProxyServer");
    if (const std::u16string bypass = values(u"ProxyBypassList"); !bypass.empty())
        network.ProxyBypassList = BypassEntries(bypass);
    network.ProxyPacUrl = values(u"ProxyPacUrl");
    return network;
}

std::vector<SettingCheck> CheckNetworkSection(const IniDocument& doc) {
    return CheckNetworkValues(SectionOf(doc));
}

// Place is set only when a server or PAC file is forced, so an empty section leaves it empty.
NetworkSettings ReadNetworkSection(const IniDocument& doc) {
    NetworkSettings network = ReadNetworkValues(SectionOf(doc));
    if (!network.UsesSystemProxy())
        network.Place = "portal.ini";
    return network;
}

} // namespace kolve
