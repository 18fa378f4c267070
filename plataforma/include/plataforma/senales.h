// The signals that end a program at a terminal or from a session manager:
// SIGINT (Ctrl-C), SIGTERM, SIGHUP, SIGQUIT.
#pragma once
#include <csignal>
#include <cstddef>
#include <iterator>

namespace talvero {

inline constexpr int kSenalesFinales[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
inline constexpr std::size_t kNumSenalesFinales = std::size(kSenalesFinales);

// `manejador` takes each of them that is not ignored (an ignored one stays
// ignored); `antes` receives what each had, to be put back.
void ManejarSenalesFinales(void (*manejador)(int), struct sigaction (&antes)[kNumSenalesFinales]);
// Puts back what ManejarSenalesFinales kept (only `senal`, when given).
void RestaurarSenalesFinales(const struct sigaction (&antes)[kNumSenalesFinales], int senal = 0);
// The set of them, to hold them back (sigprocmask).
sigset_t ConjuntoSenalesFinales();

}  // namespace talvero
