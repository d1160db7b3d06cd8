// Rijndael.dll on Windows: bound when the program starts, exporting its functions by their
// plain names, and taking and giving OLE BSTRs.
#include <gtest/gtest.h>

#include "platform/windows/Windows.h"

#include <oleauto.h>
#include <string>

#include "rijndael/Rijndael.h"

namespace kolve {
namespace {

TEST(RijndaelLibraryTest, DllIsBoundAtStartAndExportsTheFunctionsByName) {
    // The program imports Rijndael.dll, so the system loaded it before the program ran.
    const HMODULE library = GetModuleHandleW(L"Rijndael.dll");
    ASSERT_NE(library, nullptr);
    for (const char* name : {"Encrypt", "Decrypt", "RijndaelStringAlloc", "RijndaelStringFree",
                             "RijndaelStringLength"})
        EXPECT_NE(reinterpret_cast<void*>(GetProcAddress(library, name)), nullptr) << name;
}

TEST(RijndaelCInterfaceTest, TextsAreBstrs) {
    // The caller's own BSTRs go in; the result is a BSTR the caller frees with SysFreeString.
    const BSTR data = SysAllocString(L"Şifre");
    const BSTR key = SysAllocString(L"K3y-of-12ch!");
    BSTR sealed = nullptr;
    ASSERT_EQ(::Encrypt(data, key, &sealed), RIJNDAEL_OK);
    EXPECT_EQ(SysStringByteLen(sealed), 2 * RijndaelStringLength(sealed));
    EXPECT_EQ(std::wstring(sealed, 3), L"v1:");
    BSTR opened = nullptr;
    ASSERT_EQ(::Decrypt(sealed, key, &opened), RIJNDAEL_OK);
    EXPECT_EQ(std::wstring(opened, SysStringLen(opened)), L"Şifre");
    for (const BSTR text : {data, key, sealed, opened})
        SysFreeString(text);
}

} // namespace
} // namespace kolve
