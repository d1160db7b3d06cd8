/* The remembered-password cipher: librijndael.so on Linux, Rijndael.dll on Windows. Encrypt
 * and Decrypt take a data text and a key text and return a new text; all three are
 * length-prefixed UTF-16 strings (RijndaelString), which the caller allocates and frees with the
 * pair below. The caller keeps its inputs; a successful call stores a newly allocated result
 * that the caller frees. */
#ifndef KOLVE_RIJNDAEL_H
#define KOLVE_RIJNDAEL_H

#include <stdint.h>
#if defined(_WIN32)
#include <stddef.h> /* wchar_t, the unit of a BSTR */
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Exported by the library (which is built with RIJNDAEL_BUILDING), imported by its users. */
#if defined(_WIN32)
#ifdef RIJNDAEL_BUILDING
#define RIJNDAEL_API __declspec(dllexport)
#else
#define RIJNDAEL_API __declspec(dllimport)
#endif
#else
#define RIJNDAEL_API __attribute__((visibility("default")))
#endif

/* A UTF-16 text that carries its length: the pointer addresses the first code unit, the four
 * bytes before it hold the length in bytes, and a zero unit follows the last unit. NULL is
 * taken as the empty text. On Windows it is an OLE BSTR (OLECHAR is wchar_t there) from the
 * system's string allocator: a caller may pass its own BSTRs and free a result with
 * SysFreeString. On Linux it is the library's own string of that layout. */
#if defined(_WIN32)
typedef wchar_t RijndaelUnit;
#else
typedef uint16_t RijndaelUnit;
#endif
typedef RijndaelUnit* RijndaelString;

typedef enum RijndaelStatus {
    RIJNDAEL_OK = 0,
    RIJNDAEL_INVALID_ARGUMENT = 1, /* no result variable, an empty key, or a text too long */
    RIJNDAEL_NOT_AUTHENTIC = 2,    /* Decrypt: not a text that Encrypt made under this key */
    RIJNDAEL_CRYPTO_FAILURE = 3,   /* the cipher or the random source failed */
    RIJNDAEL_OUT_OF_MEMORY = 4
} RijndaelStatus;

/* A new string holding `length` units copied from `units` (which may be NULL only when
 * `length` is 0); NULL when memory runs out or the length is too large. */
RIJNDAEL_API RijndaelString RijndaelStringAlloc(const RijndaelUnit* units, uint32_t length);

/* Wipes and frees a string from RijndaelStringAlloc or from a successful Encrypt or Decrypt.
 * NULL is ignored. */
RIJNDAEL_API void RijndaelStringFree(RijndaelString text);

/* The number of UTF-16 units of a string; 0 for NULL. */
RIJNDAEL_API uint32_t RijndaelStringLength(const RijndaelUnit* text);

/* Encrypts `data` under `key` into one line of printable ASCII ("v1:" and Base64). Each call
 * uses a fresh random nonce, so equal inputs give different texts. On success stores the new
 * text in *result; on failure leaves *result untouched and returns the reason. */
RIJNDAEL_API RijndaelStatus Encrypt(const RijndaelUnit* data, const RijndaelUnit* key,
                                    RijndaelString* result);

/* Gives back the data of a text that Encrypt made under the same key. Any other text (altered,
 * cut, made under another key, or not made by Encrypt at all) gives RIJNDAEL_NOT_AUTHENTIC and
 * leaves *result untouched. */
RIJNDAEL_API RijndaelStatus Decrypt(const RijndaelUnit* data, const RijndaelUnit* key,
                                    RijndaelString* result);

#ifdef __cplusplus
}
#endif

#endif
