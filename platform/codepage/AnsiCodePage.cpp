// What every system's code page shares: decoding a single-byte code page through its table,
// and the process-wide active code page.
#include "platform/codepage/AnsiCodePage.h"

#include <memory>

namespace kolve {

std::u16string AnsiCodePage::FromTable(std::string_view bytes) const {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        out += decode_[static_cast<unsigned char>(byte)];
    return out;
}

namespace {
std::unique_ptr<AnsiCodePage>& ActiveSlot() {
    static std::unique_ptr<AnsiCodePage> active;
    return active;
}
} // namespace

const AnsiCodePage& ActiveCodePage() {
    auto& slot = ActiveSlot();
    if (!slot)
        slot = std::make_unique<AnsiCodePage>(SystemCodePageNumber());
    return *slot;
}

void SetActiveCodePage(int number) {
    ActiveSlot() = std::make_unique<AnsiCodePage>(number);
}

} // namespace kolve
