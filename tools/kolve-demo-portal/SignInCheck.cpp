// Decrypting, verifying and splitting a sign-in link on the portal's side.
#include "tools/kolve-demo-portal/SignInCheck.h"

#include <algorithm>

#include "link/SignInLink.h"
#include "link/WOEncryption.h"

namespace kolve {
namespace {

constexpr std::u16string_view kOpening = u"LoginWithClient_";
constexpr size_t kHashLength = 32;
// SplitPayload counts back from the end of the payload with these fixed field lengths.
constexpr size_t kFingerprintLength = 19;
constexpr size_t kAdapterLength = 17;

bool IsLowerHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

// Only ECipherError becomes nullopt; any other exception from AESDecrypt reaches the caller.
std::optional<std::u16string> Decrypt(const std::string& q, const LinkConstants& constants) {
    TWoEncryption cipher;
    cipher.AESKey = constants.PayloadKeyText;
    cipher.AESIVKey = constants.PayloadIVText;
    cipher.AESData = q;
    try {
        std::u16string payload = cipher.AESDecrypt();
        // Without the fill check a wrong key still "decrypts"; the opening tells them apart.
        if (payload.compare(0, kOpening.size(), kOpening) != 0)
            return std::nullopt;
        return payload;
    } catch (const ECipherError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<SignInFields> SplitPayload(const std::u16string& payload) {
    // Opening, customer, "_", user, "_", hash, "_", fingerprint, "_", adapter, "__".
    constexpr size_t kTail = 1 + kHashLength + 1 + kFingerprintLength + 1 + kAdapterLength + 2;
    // kTail is 1+32+1+19+1+17+2 = 73 and the opening has 16 characters, so the shortest payload
    // let through has 16+3+73 = 92 characters, which leaves room for "C_U".
    if (payload.compare(0, kOpening.size(), kOpening) != 0 ||
        payload.size() < kOpening.size() + 3 + kTail)
        return std::nullopt;
    const std::u16string codes =
        payload.substr(kOpening.size(), payload.size() - kOpening.size() - kTail);
    const std::u16string tail = payload.substr(payload.size() - kTail);
    // The first "_" splits the codes: for "AB_x_y" the customer is "AB" and the user is "x_y". A
    // "_" at either end would leave an empty code, so it is refused.
    const size_t split = codes.find(u'_');
    if (split == std::u16string::npos || split == 0 || split + 1 == codes.size())
        return std::nullopt;
    SignInFields fields;
    fields.Customer = codes.substr(0, split);
    fields.User = codes.substr(split + 1);
    size_t at = 0;
    // Each field must follow a "_" at `at`, which then moves past the separator and the field. The
    // fields start at 1, 34 and 54 of the tail, and the final "__" is left at 71.
    auto take = [&](size_t length) {
        const bool separated = tail[at] == u'_';
        std::u16string field = tail.substr(at + 1, length);
        at += 1 + length;
        return separated ? std::optional(field) : std::nullopt;
    };
    const auto hash = take(kHashLength);
    const auto fingerprint = take(kFingerprintLength);
    const auto adapter = take(kAdapterLength);
    // Only the hash is checked for lower-case hex, because DemoUsers compares it exactly with
    // lower-case hashes. The fingerprint and adapter may hold any characters.
    if (!hash || !fingerprint || !adapter || tail.substr(at) != u"__" ||
        !std::all_of(hash->begin(), hash->end(), IsLowerHex))
        return std::nullopt;
    fields.PasswordHash = *hash;
    fields.Fingerprint = *fingerprint;
    fields.Adapter = *adapter;
    return fields;
}

SignInCheck SignInCheck::Of(const std::optional<std::string>& q,
                            const std::optional<std::string>& xhash,
                            const LinkConstants& constants) {
    SignInCheck check;
    // An absent or empty q keeps the default verdict, MissingPayload.
    if (!q || q->empty())
        return check;
    // q is decrypted before xhash is looked at, so a link with an unreadable q and no xhash
    // reports UndecryptablePayload.
    const auto payload = Decrypt(*q, constants);
    if (!payload) {
        check.Verdict = SignInVerdict::UndecryptablePayload;
        return check;
    }
    if (!xhash || xhash->empty()) {
        check.Verdict = SignInVerdict::MissingSignature;
        return check;
    }
    const std::u16string expected = Md5HexLower(constants.SignaturePrefixTag + u"_" + *payload +
                                                u"_" + constants.SignatureSuffixTag);
    // The bytes of xhash are widened one by one and compared exactly, so a signature in upper-case
    // hex gives BadSignature.
    if (std::u16string(xhash->begin(), xhash->end()) != expected) {
        check.Verdict = SignInVerdict::BadSignature;
        return check;
    }
    const auto fields = SplitPayload(*payload);
    if (!fields) {
        check.Verdict = SignInVerdict::MalformedPayload;
        return check;
    }
    // Of never returns UnknownUser; that verdict needs DemoUsers, which this check does not
    // consult.
    check.Verdict = SignInVerdict::Accepted;
    check.Fields = *fields;
    return check;
}

std::string SignInCheck::Reason(SignInVerdict verdict) {
    switch (verdict) {
    case SignInVerdict::Accepted:
        return {};
    case SignInVerdict::MissingPayload:
        return "Bağlantıda yük yok (q eksik).";
    case SignInVerdict::UndecryptablePayload:
        return "Yük (q) çözülemiyor.";
    case SignInVerdict::MissingSignature:
        return "Bağlantıda imza yok (xhash eksik).";
    case SignInVerdict::BadSignature:
        return "İmza (xhash) yükle uyuşmuyor.";
    case SignInVerdict::MalformedPayload:
        return "Yükün alanları beklenen biçimde değil.";
    case SignInVerdict::UnknownUser:
        return "Müşteri kodu, kullanıcı kodu veya şifre hatalı.";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Bağlantı reddedildi.";
}

} // namespace kolve
