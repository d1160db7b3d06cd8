// The support log's lines, what they may say of an address, and its limit with one earlier
// file; the file steps are the system's (LockedLogFile).
#include "platform/supportlog/SupportLog.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/supportlog/LockedLogFile.h"
#include "platform/text/AsciiCase.h"

namespace kolve {
namespace {

constexpr char kLogName[] = "kolve-b2b.log";

bool IsSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// Where an address written into a text ends: at a blank, a control character or a quote.
bool EndsAddress(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           c == '`';
}

// A word with a query in it ("...?a=b") keeps what comes before the "?" only: a query may
// carry a credential even when it stands without its address.
std::string WithoutQuery(std::string word) {
    const auto question = word.find('?');
    if (question != std::string::npos && word.find('=', question) != std::string::npos)
        word.replace(question, std::string::npos, "?(sorgu)");
    return word;
}

std::string UtcTime(std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

} // namespace

std::filesystem::path SupportLogFile(const std::filesystem::path& userDataFolder) {
    return userDataFolder / kLogName;
}

std::filesystem::path EarlierSupportLogFile(const std::filesystem::path& file) {
    std::filesystem::path earlier = file;
    earlier += ".1";
    return earlier;
}

std::string AddressForLog(std::string_view uri) {
    const auto separator = uri.find("://");
    if (separator == std::string_view::npos) {
        if (uri.starts_with("about:"))
            return std::string(uri.substr(0, uri.find_first_of("?#")));
        return "(adres)";
    }
    const std::string_view scheme = uri.substr(0, separator);
    if (scheme.empty())
        return "(adres)";
    for (const char c : scheme) {
        if (!IsSchemeCharacter(c))
            return "(adres)";
    }
    std::string_view authority = uri.substr(separator + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    // A user name or password before the host is left out.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    return AsciiLower(std::string(scheme)) + "://" + AsciiLower(std::string(authority));
}

std::string ScrubForLog(std::string_view text) {
    std::string scrubbed;
    std::string word;
    const auto endWord = [&] {
        if (word.find("://") != std::string::npos) {
            // The address begins where the scheme's letters do.
            const auto separator = word.find("://");
            auto begin = separator;
            while (begin > 0 && IsSchemeCharacter(word[begin - 1]))
                --begin;
            scrubbed += word.substr(0, begin) + AddressForLog(std::string_view(word).substr(begin));
        } else {
            scrubbed += WithoutQuery(std::move(word));
        }
        word.clear();
    };
    for (const char c : text) {
        if (!EndsAddress(c)) {
            word += c;
            continue;
        }
        endWord();
        scrubbed += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
    endWord();
    return scrubbed;
}

SupportLog::SupportLog(std::filesystem::path file, uint64_t limit)
    : file_(std::move(file)), limit_(limit) {}

void SupportLog::Note(std::string_view event, std::string_view detail) const {
    if (file_.empty())
        return;
    std::string line = UtcTime(std::chrono::system_clock::now()) + " [" +
                       std::to_string(LoggingProcessId()) + "] " + ScrubForLog(event);
    if (!detail.empty())
        line += ": " + ScrubForLog(detail);
    Append(line + "\n");
}

void SupportLog::Append(const std::string& line) const {
    // A few rounds at most: one to move a full file aside, one more when another launcher
    // moved it between our opening and our lock.
    for (int round = 0; round < 4; ++round) {
        const std::unique_ptr<LockedLogFile> file = LockedLogFile::Open(file_);
        if (!file)
            return;
        if (!file->StillNamed(file_))
            continue;
        const uint64_t size = file->Size();
        if (size > 0 && size + line.size() > limit_) {
            // Moved aside under the lock, so no other launcher writes past the limit meanwhile.
            // A file that cannot be moved keeps its limit: the line is let go.
            if (!MoveLogAside(file_, EarlierSupportLogFile(file_)))
                return;
            continue;
        }
        file->Append(line);
        return;
    }
}

} // namespace kolve
