// The signal disposition of the suite's executables, set before main: a
// write past a file size limit fails (EFBIG) and is reported as a write
// error, as a full disk is, instead of ending the program by a signal.
// Linked into the programs and tests only, never into the library that R or
// Python load: a host process keeps its own dispositions.
#include <csignal>

namespace {

const bool kSinSigxfsz = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

}  // namespace
