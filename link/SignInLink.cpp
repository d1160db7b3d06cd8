// Building the sign-in link.
#include "link/SignInLink.h"

#include "link/LinkConstants.h"
#include "link/UZelkDB.h"
#include "link/WOEncryption.h"
#include "platform/crypto/Crypto.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char16_t kUpperHex[] = u"0123456789ABCDEF";

// ASCII letters, digits and the ten listed marks pass through; the caller escapes everything else.
bool StaysUnescaped(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    return std::u16string_view(u"!$'()*-.@_").find(c) != std::u16string_view::npos;
}

// Upper-case hex of one byte: 0x2F gives "%2F".
void AppendEscapedByte(std::u16string& out, unsigned char byte) {
    out += u'%';
    out += kUpperHex[byte >> 4];
    out += kUpperHex[byte & 0xF];
}

} // namespace

std::u16string Md5HexLower(std::u16string_view text) {
    // For example "ş1" is hashed as the two bytes "?1", and a surrogate pair becomes two '?'.
    std::string bytes(text.size(), '?');
    const crypto::ScopedWipe wipeBytes(bytes); // they may be a password's
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] < 0x80)
            bytes[i] = static_cast<char>(text[i]);
    std::array<unsigned char, crypto::kMd5Bytes> digest{};
    // A failure of the MD5 implementation is rethrown as ECipherError, with its message kept.
    try {
        digest = crypto::Md5(crypto::AsBytes(bytes));
    } catch (const crypto::CryptoError& error) {
        throw ECipherError(error.what());
    }
    static constexpr char16_t kLowerHex[] = u"0123456789abcdef";
    std::u16string hex;
    hex.reserve(2 * digest.size());
    for (const unsigned char byte : digest) {
        hex += kLowerHex[byte >> 4];
        hex += kLowerHex[byte & 0xF];
    }
    return hex;
}

// For example "a b/é" becomes "a+b%2F%C3%A9". The reserve is only a guess at the length.
std::u16string PercentEncode(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() * 3 / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (StaysUnescaped(c)) {
            out += c;
        } else if (c == u' ') {
            out += u'+';
        } else if (c < 0x80) {
            AppendEscapedByte(out, static_cast<unsigned char>(c));
        } else {
            // A surrogate pair is one character of four UTF-8 bytes.
            const bool pair = PairStartsAt(text, i);
            for (const char byte : Utf16ToUtf8(text.substr(i, pair ? 2 : 1)))
                AppendEscapedByte(out, static_cast<unsigned char>(byte));
            // Skips the low surrogate that was encoded together with its high one.
            i += pair ? 1 : 0;
        }
    }
    return out;
}

std::u16string PayloadText(const std::u16string& customer, const std::u16string& user,
                           const std::u16string& passwordHash, const std::u16string& fingerprint,
                           const std::u16string& adapter) {
    // The sixth and seventh fields are always empty, so the text ends in the adapter and "__".
    return u"LoginWithClient_" + customer + u"_" + user + u"_" + passwordHash + u"_" + fingerprint +
           u"_" + adapter + u"__";
}

std::u16string BuildSignInLink(const LinkConstants& constants, const std::u16string& customerCode,
                               const std::u16string& userCode, const std::u16string& password,
                               MachinePlatform& platform) {
    // The codes and the password are trimmed before use, so surrounding blanks never reach the
    // payload or the hash. The link carries the password only as its MD5.
    const std::u16string c = Trim(customerCode);
    const std::u16string u = Trim(userCode);
    const std::u16string h = Md5HexLower(Trim(password));
    // The fingerprint can throw ECpuIdError, while the adapter address reports a NetBIOS failure
    // as the all-zero fallback.
    const std::u16string f = GetMachineFingerprint(platform);
    const std::u16string a = GetAdapterAddress(platform);
    const std::u16string t = PayloadText(c, u, h, f, a);
    // Throws ECipherError when no TZelkDB exists. The cipher text is Base64, and the encoding
    // escapes its "+", "/" and "=".
    const std::u16string q = PercentEncode(EncryptPayload(constants, t));
    // The signature is the MD5 of the plain payload, not of the cipher text, wrapped as prefix
    // tag, "_", payload, "_", suffix tag.
    const std::u16string x =
        Md5HexLower(constants.SignaturePrefixTag + u"_" + t + u"_" + constants.SignatureSuffixTag);
    return SignInPage(constants.PortalOrigin) + u"?q=" + q + u"&xhash=" + x;
}

std::u16string SignInPage(const std::u16string& portalOrigin) {
    return portalOrigin + u"/Login/ClientNew";
}

} // namespace kolve
