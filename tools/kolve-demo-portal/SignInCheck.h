// SignInCheck: what the demo portal makes of a sign-in link's `q` and `xhash` values: it
// decrypts `q` with the portal's key and vector, checks `xhash` against the signature of the
// decrypted payload and splits the payload into its fields.
#pragma once

#include <optional>
#include <string>

#include "link/LinkConstants.h"

namespace kolve {

enum class SignInVerdict {
    Accepted,
    MissingPayload,       // no `q`
    UndecryptablePayload, // `q` is not Base64 or does not decrypt to a sign-in payload
    MissingSignature,     // no `xhash`
    BadSignature,         // `xhash` is not the signature of the decrypted payload
    MalformedPayload,     // signed, but the fields do not have their forms
    UnknownUser,          // a sound link, but not of a known user with that password
};

struct SignInFields {
    std::u16string Customer;
    std::u16string User;
    std::u16string PasswordHash;
    std::u16string Fingerprint;
    std::u16string Adapter;
};

struct SignInCheck {
    SignInVerdict Verdict = SignInVerdict::MissingPayload;
    SignInFields Fields; // filled when Accepted

    // Checks the already percent-decoded query values; nullopt for a value that is absent.
    // Needs the active code page set to the portal's.
    static SignInCheck Of(const std::optional<std::string>& q,
                          const std::optional<std::string>& xhash, const LinkConstants& constants);

    // One Turkish sentence saying why a link was refused; empty for Accepted.
    static std::string Reason(SignInVerdict verdict);
};

// Splits "LoginWithClient_" C "_" U "_" H "_" F "_" A "__". The hash, fingerprint and adapter
// have fixed lengths and are taken from the end, so a user code may hold "_"; the customer
// code is taken up to the first "_" after the opening.
std::optional<SignInFields> SplitPayload(const std::u16string& payload);

} // namespace kolve
