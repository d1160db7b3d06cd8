// The strings that cross Rijndael.dll's interface on Windows: OLE BSTRs from the system's
// string allocator (oleaut32), so that a caller's own BSTRs go in and results are freed with
// SysFreeString as well as with RijndaelStringFree.

#include "platform/windows/Windows.h"

#include <oleauto.h>

#include "platform/crypto/Crypto.h"
#include "rijndael/Rijndael.h"

extern "C" RijndaelString RijndaelStringAlloc(const RijndaelUnit* units, uint32_t length) {
    // SysAllocStringLen gives an uninitialised string for NULL units; they are refused, as on
    // Linux.
    if (units == nullptr && length != 0)
        return nullptr;
    return SysAllocStringLen(units, length);
}

extern "C" void RijndaelStringFree(RijndaelString text) {
    if (text == nullptr)
        return;
    // The text may be a password: it is wiped before the memory goes back.
    kolve::crypto::SecureWipe(text, SysStringByteLen(text));
    SysFreeString(text);
}

extern "C" uint32_t RijndaelStringLength(const RijndaelUnit* text) {
    return SysStringLen(const_cast<BSTR>(text));
}
