// Faults that the write tests inject into a helper process, chosen by environment variables
// so that the code under test runs unchanged:
//   KOLVE_TEST_FAULT=crash-before-rename   the process dies (SIGKILL) when it would rename
//   KOLVE_TEST_FAULT=remove-before-rename  the target file is deleted just before the rename
//   KOLVE_TEST_FAULT=fail-fsync            fsync fails with EIO
//   KOLVE_TEST_FILE_SIZE_LIMIT=N           files cannot grow beyond N bytes (as on a full disk)
//   KOLVE_TEST_UNPRIVILEGED=1              a root process continues as user "nobody", so that
//                                          file permissions apply to it
#pragma once

namespace kolve::test {

// Applies the limits and the user change; the two call faults act when the calls happen.
// Exits the process with code 3 when a requested change cannot be made.
void ApplyTestFaults();

} // namespace kolve::test
