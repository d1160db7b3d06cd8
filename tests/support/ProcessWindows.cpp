// Child processes for tests on Windows: CreateProcessW with pipes for stdin, stdout and
// stderr, the outputs drained by threads of their own so that a chatty child never blocks.
#include "platform/windows/Windows.h"

#include "tests/support/Process.h"

#include <functional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/text/Utf.h"

namespace kolve::test {
namespace {

[[noreturn]] void ThrowLastError(const std::string& what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// One argument as the C runtime's command-line parser reads it back: quoted when it is empty
// or holds a blank or a quote; inside quotes a quote is escaped with a backslash, and the
// backslashes before a quote (or before the closing quote) are doubled.
std::wstring QuoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Variable names compare ignoring case on Windows, and CreateProcessW wants the block sorted
// that way.
struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    }
};

// The current environment with `extraEnv` set in it, as a CreateProcessW environment block.
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& extraEnv) {
    std::map<std::wstring, std::wstring, NameLess> variables;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry != L'\0'; entry += wcslen(entry) + 1) {
        const std::wstring text = entry;
        // Names of the per-drive folders start with "=" ("=C:=C:\work"); the name ends at the
        // next one.
        const size_t equals = text.find(L'=', 1);
        variables[text.substr(0, equals)] =
            equals == std::wstring::npos ? L"" : text.substr(equals + 1);
    }
    FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : extraEnv)
        variables[Utf8ToWide(name)] = Utf8ToWide(value);
    std::wstring block;
    for (const auto& [name, value] : variables)
        block += name + L"=" + value + L'\0';
    return block + L'\0';
}

// Closes a handle when it goes out of scope.
class Handle {
public:
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (handle_ != nullptr)
            CloseHandle(std::exchange(handle_, nullptr));
    }

private:
    HANDLE handle_ = nullptr;
};

// A pipe whose child end the child inherits and whose parent end it does not.
void Pipe(Handle& read, Handle& write, bool childReads) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(read.Out(), write.Out(), &inheritable, 0))
        ThrowLastError("CreatePipe");
    if (!SetHandleInformation((childReads ? write : read).Get(), HANDLE_FLAG_INHERIT, 0))
        ThrowLastError("SetHandleInformation");
}

void Drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        into.append(buffer, read);
}

void Feed(HANDLE pipe, const std::string& input) {
    size_t written = 0;
    while (written < input.size()) {
        DWORD n = 0;
        // A child that exits before reading all its input breaks the pipe; the rest is dropped.
        if (!WriteFile(pipe, input.data() + written, static_cast<DWORD>(input.size() - written), &n,
                       nullptr))
            return;
        written += n;
    }
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input,
                         const std::map<std::string, std::string>& extraEnv) {
    Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    Pipe(inRead, inWrite, true);
    Pipe(outRead, outWrite, false);
    Pipe(errRead, errWrite, false);

    const std::wstring application = Utf8ToWide(program);
    std::wstring commandLine = QuoteArgument(application);
    for (const auto& argument : args)
        commandLine += L" " + QuoteArgument(Utf8ToWide(argument));
    std::wstring environment = extraEnv.empty() ? std::wstring() : EnvironmentBlock(extraEnv);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                        environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                        &process))
        ThrowLastError("cannot start " + program);
    CloseHandle(process.hThread);
    // Only the child holds its ends now, so the outputs end when it (and whatever inherited
    // them from it) exits.
    inRead.Close(), outWrite.Close(), errWrite.Close();

    ProcessResult result;
    std::thread outReader(Drain, outRead.Get(), std::ref(result.out));
    std::thread errReader(Drain, errRead.Get(), std::ref(result.err));
    Feed(inWrite.Get(), input);
    inWrite.Close();
    WaitForSingleObject(process.hProcess, INFINITE);
    outReader.join();
    errReader.join();
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    result.exitCode = static_cast<int>(exitCode);
    return result;
}

} // namespace kolve::test
