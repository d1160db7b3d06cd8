/* librijndael: the remembered-password cipher. Encrypt and Decrypt take a data text and a key
 * text and return a new text; all three are length-prefixed UTF-16 strings of this library
 * (RijndaelString), which the caller allocates and frees with the pair below. The caller keeps
 * its inputs; a successful call stores a newly allocated result that the caller frees. */
#ifndef KOLVE_RIJNDAEL_H
#define KOLVE_RIJNDAEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RIJNDAEL_API __attribute__((visibility("default")))

/* A UTF-16 text that carries its length: the pointer addresses the first code unit, the four
 * bytes before it hold the length in bytes, and a zero unit follows the last unit. NULL is
 * taken as the empty text. */
typedef uint16_t* RijndaelString;

typedef enum RijndaelStatus {
    RIJNDAEL_OK = 0,
    RIJNDAEL_INVALID_ARGUMENT = 1, /* no result variable, an empty key, or a text too long */
    RIJNDAEL_NOT_AUTHENTIC = 2,    /* Decrypt: not a text that Encrypt made under this key */
    RIJNDAEL_CRYPTO_FAILURE = 3,   /* the cipher or the random source failed */
    RIJNDAEL_OUT_OF_MEMORY = 4
} RijndaelStatus;

/* A new string holding `length` units copied from `units` (which may be NULL only when
 * `length` is 0); NULL when memory runs out or the length is too large. */
RIJNDAEL_API RijndaelString RijndaelStringAlloc(const uint16_t* units, uint32_t length);

/* Wipes and frees a string from RijndaelStringAlloc or from a successful Encrypt or Decrypt.
 * NULL is ignored. */
RIJNDAEL_API void RijndaelStringFree(RijndaelString text);

/* The number of UTF-16 units of a string; 0 for NULL. */
RIJNDAEL_API uint32_t RijndaelStringLength(const uint16_t* text);

/* Encrypts `data` under `key` into one line of printable ASCII ("v1:" and Base64). Each call
 * uses a fresh random nonce, so equal inputs give different texts. On success stores the new
 * text in *result; on failure leaves *result untouched and returns the reason. */
RIJNDAEL_API RijndaelStatus Encrypt(const uint16_t* data, const uint16_t* key,
                                    RijndaelString* result);

/* Gives back the data of a text that Encrypt made under the same key. Any other text (altered,
 * cut, made under another key, or not made by Encrypt at all) gives RIJNDAEL_NOT_AUTHENTIC and
 * leaves *result untouched. */
RIJNDAEL_API RijndaelStatus Decrypt(const uint16_t* data, const uint16_t* key,
                                    RijndaelString* result);

#ifdef __cplusplus
}
#endif

#endif
