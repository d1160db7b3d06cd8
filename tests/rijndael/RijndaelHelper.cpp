// rijndael-helper encrypt|decrypt KEY: encrypts or decrypts the first line of standard input
// (UTF-8) under KEY with librijndael and prints the result as one line. Exit 1 with the
// library's message when it fails, 2 for wrong arguments. Lets a test encrypt in one process
// and decrypt in another.
#include <cstring>
#include <iostream>
#include <string>

#include "platform/text/Utf.h"
#include "rijndael/RijndaelClient.h"

int main(int argc, char** argv) {
    const bool encrypt = argc == 3 && std::strcmp(argv[1], "encrypt") == 0;
    const bool decrypt = argc == 3 && std::strcmp(argv[1], "decrypt") == 0;
    if (!encrypt && !decrypt) {
        std::cerr << "usage: rijndael-helper encrypt|decrypt KEY\n";
        return 2;
    }
    std::string line;
    std::getline(std::cin, line);
    const std::u16string data = kolve::Utf8ToUtf16(line);
    const std::u16string key = kolve::Utf8ToUtf16(argv[2]);
    try {
        const std::u16string result =
            encrypt ? kolve::Encrypt(data, key) : kolve::Decrypt(data, key);
        std::cout << kolve::Utf16ToUtf8(result) << '\n';
    } catch (const kolve::RijndaelError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
