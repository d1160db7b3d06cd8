// The sign-in link: the payload text (two codes, the password's MD5, the machine's
// identifiers) encrypted into `q`, and an MD5 signature over the plain payload in `xhash`.
#pragma once

#include <string>
#include <string_view>

#include "link/LinkConstants.h"
#include "link/MachineIdentity.h"

namespace kolve {

// The sign-in page "?q=" cipher "&xhash=" signature, with the portal's origin, key, vector and
// tags from `constants`. Trims the three inputs. Needs a live data module
// (PayloadCipher).
std::u16string BuildSignInLink(const LinkConstants& constants, const std::u16string& customerCode,
                               const std::u16string& userCode, const std::u16string& password,
                               MachinePlatform& platform = SystemMachinePlatform());

// The page the sign-in link opens, without its query: the origin and "/Login/ClientNew".
std::u16string SignInPage(const std::u16string& portalOrigin);

// MD5 of the text's hash bytes (one byte per UTF-16 unit: ASCII as it is, anything else
// "?"), as 32 lower-case hex digits.
std::u16string Md5HexLower(std::u16string_view text);

// The percent-encoding of the `q` value: letters, digits and ! $ ' ( ) * - . @ _ stay, the
// blank becomes "+", other ASCII "%XX", the rest "%XX" per UTF-8 byte.
std::u16string PercentEncode(std::u16string_view text);

// "LoginWithClient_" and the seven payload fields joined by "_".
std::u16string PayloadText(const std::u16string& customer, const std::u16string& user,
                           const std::u16string& passwordHash, const std::u16string& fingerprint,
                           const std::u16string& adapter);

} // namespace kolve
