#include "plataforma/senales.h"

namespace talvero {

void ManejarSenalesFinales(void (*manejador)(int), struct sigaction (&antes)[kNumSenalesFinales]) {
  for (std::size_t i = 0; i < kNumSenalesFinales; ++i) {
    sigaction(kSenalesFinales[i], nullptr, &antes[i]);
    if (antes[i].sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = manejador;
    sigemptyset(&sa.sa_mask);
    sigaction(kSenalesFinales[i], &sa, nullptr);
  }
}

void RestaurarSenalesFinales(const struct sigaction (&antes)[kNumSenalesFinales], int senal) {
  for (std::size_t i = 0; i < kNumSenalesFinales; ++i)
    if (senal == 0 || kSenalesFinales[i] == senal) sigaction(kSenalesFinales[i], &antes[i], nullptr);
}

sigset_t ConjuntoSenalesFinales() {
  sigset_t s;
  sigemptyset(&s);
  for (int n : kSenalesFinales) sigaddset(&s, n);
  return s;
}

}  // namespace talvero
