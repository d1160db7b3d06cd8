// The check that a message users see is Turkish: it holds none of the English words that the
// program's messages were once written with. (Names such as "AES-GCM", "bcrypt.dll" or
// "PayloadCipher" are no words of either language and pass.)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace kolve::test {

// The English words in `text`, in order: runs of ASCII letters (bytes beyond ASCII count as
// letters, so a Turkish word is never cut into English pieces), compared without case.
inline std::vector<std::string> EnglishWordsIn(std::string_view text) {
    static const std::vector<std::string_view> kEnglish = {
        "a",        "an",       "the",        "is",        "are",       "be",     "not",
        "no",       "can",      "cannot",     "could",     "must",      "failed", "fails",
        "lacks",    "holds",    "too",        "long",      "out",       "of",     "to",
        "with",     "and",      "or",         "at",        "most",      "least",  "data",
        "key",      "bytes",    "memory",     "text",      "file",      "such",   "directory",
        "exists",   "denied",   "permission", "error",     "open",      "load",   "create",
        "window",   "made",     "by",         "this",      "does",      "exist",  "whole",
        "blocks",   "digest",   "cipher",     "generator", "vector",    "output", "input",
        "function", "provider", "initialise", "altered",   "encrypted", "empty",  "unknown",
        "needs"};
    std::vector<std::string> found;
    std::string word;
    const auto flush = [&] {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!word.empty() && std::find(kEnglish.begin(), kEnglish.end(), lower) != kEnglish.end())
            found.push_back(word);
        word.clear();
    };
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte) || byte >= 0x80)
            word += c;
        else
            flush();
    }
    flush();
    return found;
}

// `call` is refused with an `Error` whose message is Turkish; `what` names the case.
template <typename Error, typename Call>
void ExpectRefusedInTurkish(Call call, const std::string& what) {
    try {
        call();
        ADD_FAILURE() << what << ": not refused";
    } catch (const Error& e) {
        EXPECT_EQ(EnglishWordsIn(e.what()), std::vector<std::string>{}) << what << ": " << e.what();
    }
}

} // namespace kolve::test
