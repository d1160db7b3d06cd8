// Fuzz target: the private-profile reader and the in-place editor on arbitrary file bytes.
// Besides not crashing, it checks that an unedited document gives back its bytes, that a
// written value reads back, both from the document and from its bytes parsed again, in the
// encoding the file had.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/IniDocument.h"
#include "tests/fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kolve::AnsiCodePage& codePage = kolve::ActiveCodePage();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kolve::IniDocument doc = kolve::IniDocument::Parse(bytes, codePage);
    Require(doc.Bytes() == bytes);
    for (const char16_t* section : {u"vqr", u"VQR", u"", u"a"})
        for (const char16_t* key : {u"RememberMe", u"Password", u"", u"a"})
            Require(doc.Get(section, key, u"").size() < kolve::kProfileBufferUnits);

    doc.Set(u"vqr", u"Password", u"v1:written==", codePage);
    doc.Set(u"a", u"b", u"", codePage);
    Require(doc.Find(u"vqr", u"Password") == u"v1:written==");
    Require(doc.Find(u"a", u"b") == u"");
    const std::string written = doc.Bytes();
    const kolve::IniDocument again = kolve::IniDocument::Parse(written, codePage);
    Require(again.Find(u"vqr", u"Password") == u"v1:written==");
    Require(again.Find(u"a", u"b") == u"");
    Require(again.Encoding() == doc.Encoding());
    return 0;
}
