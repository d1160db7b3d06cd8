// The processes a program under test started, read from /proc: the end-to-end tests find the
// browser's page processes this way to end them as a crash would.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace kolve::test {

// The direct children of `parent` whose command name (as /proc shows it, at most 15
// characters) starts with `name`.
std::vector<pid_t> ChildProcesses(pid_t parent, const std::string& name);

} // namespace kolve::test
