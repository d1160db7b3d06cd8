// The Linux stand-in: iconv-backed single-byte code pages with best-fit replacement.
#include "platform/codepage/AnsiCodePage.h"

#include <cerrno>
#include <iconv.h>
#include <locale.h>
#include <memory>

#include "platform/text/Utf.h"

namespace kolve {
namespace {

std::string IconvName(int number) {
    return "CP" + std::to_string(number);
}

// iconv's transliteration tables come from the LC_CTYPE locale of the calling thread; in the
// plain "C" locale it has none and every missing character turns into "?". The built-in
// C.UTF-8 locale carries the generic Latin tables, so conversions switch to it for their
// duration. It ships with glibc, so every machine has it.
class TransliterationLocale {
public:
    TransliterationLocale() {
        static const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
        previous_ = utf8 ? uselocale(utf8) : static_cast<locale_t>(0);
    }
    ~TransliterationLocale() {
        if (previous_)
            uselocale(previous_);
    }
    TransliterationLocale(const TransliterationLocale&) = delete;
    TransliterationLocale& operator=(const TransliterationLocale&) = delete;

private:
    locale_t previous_;
};

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const std::string& to, const std::string& from) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// Converts one code point (as UTF-8) to the code page; an empty result means iconv found
// neither the character nor a transliteration.
std::string EncodeOne(iconv_t cd, char32_t codePoint) {
    std::string in;
    AppendUtf8(in, codePoint);
    char out[16];
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return {};
    return std::string(out, outPtr);
}

} // namespace

AnsiCodePage::AnsiCodePage(int number) : number_(number) {
    IconvHandle decoder = OpenIconv("UTF-16LE", IconvName(number));
    if (!decoder)
        throw CodePageError("kod sayfası " + std::to_string(number) + " bu sistemde yok");
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char16_t out[2] = {};
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(decoder.get(), nullptr, nullptr, nullptr, nullptr);
        const bool ok =
            iconv(decoder.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
        // A lead byte of a multi-byte code page is an incomplete sequence on its own.
        if (!ok && errno == EINVAL)
            throw CodePageError("kod sayfası " + std::to_string(number) + " tek baytlık değil");
        decode_[byte] = ok && outLeft == sizeof out - 2 ? out[0] : char16_t{0xFFFD};
    }
}

std::u16string AnsiCodePage::FromAnsi(std::string_view bytes) const {
    return FromTable(bytes);
}

std::string AnsiCodePage::ToAnsi(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    // ASCII is the same in every code page this stand-in accepts; only the rest goes
    // through iconv, one character at a time, so that each character gives one byte.
    IconvHandle encoder;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        // A surrogate pair is one character, which no 8-bit code page holds: one "?", as
        // Windows converts it; a lone half is one "?" too.
        if (i > 0 && PairStartsAt(text, i - 1))
            continue;
        if (IsSurrogate(unit)) {
            out += '?';
            continue;
        }
        if (!encoder) {
            encoder = OpenIconv(IconvName(number_) + "//TRANSLIT", "UTF-8");
            if (!encoder)
                throw CodePageError("kod sayfası " + std::to_string(number_) + " bu sistemde yok");
        }
        TransliterationLocale locale;
        const std::string bytes = EncodeOne(static_cast<iconv_t>(encoder.get()), unit);
        // A transliteration may be longer than one character ("½" gives " 1/2"); only a
        // single byte keeps the one-byte-per-character rule, anything else is "?".
        out += bytes.size() == 1 ? bytes[0] : '?';
    }
    return out;
}

int SystemCodePageNumber() {
    return AnsiCodePage::kDefaultNumber;
}

void UseCodePageSetting(int number) {
    SetActiveCodePage(number);
}

} // namespace kolve
