// Faults that the write tests inject into a helper process, chosen by environment variables
// so that the code under test runs unchanged. On every system:
//   KOLVE_TEST_KILL_AFTER=STEP             the process ends at once, as if killed, after that
//                                          step of a commit: created, written, flushed or
//                                          replaced (see CommitStep)
// On Linux only:
//   KOLVE_TEST_FAULT=remove-before-rename  the target file is deleted just before the rename
//   KOLVE_TEST_FAULT=fail-fsync            fsync fails with EIO
//   KOLVE_TEST_FILE_SIZE_LIMIT=N           files cannot grow beyond N bytes (as on a full disk)
//   KOLVE_TEST_UNPRIVILEGED=1              a root process continues as user "nobody", so that
//                                          file permissions apply to it
#pragma once

namespace kolve::test {

// The exit code of a process the faults end: a SIGKILL's on Linux.
inline constexpr int kKilledExitCode = 128 + 9;

// Applies the limits and the user change and sets up the kill; the call faults act when the
// calls happen. Exits the process with code 3 when a requested change cannot be made.
void ApplyTestFaults();

#ifndef _WIN32
// The Linux-only part of ApplyTestFaults.
void ApplyLinuxTestFaults();
#endif

} // namespace kolve::test
