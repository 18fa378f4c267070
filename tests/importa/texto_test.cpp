#include <gtest/gtest.h>

#include "importa/importacion.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

TEST(Texto, SiglasEnLaPaginaDeCodigos437) {
  struct Caso {
    const char* etiqueta;
    const char* sigla;  // UTF-8 of the CP437 acronym
  };
  for (const Caso& c : {Caso{"PSOE", "PSOE"},
                        Caso{"Unión del Pueblo Navarro", "UnióndelPuebloN"},  // blanks dropped, 15 kept
                        Caso{"ÁÍÓÚ àãõ Ñ É Ü ç", "AIOUàaoÑÉÜç"},              // only what CP437 lacks
                        Caso{"Łódź Škoda Œ", "LódzSkodaO"},
                        Caso{"“A”–B’s", "\"A\"-B's"},
                        Caso{"漢字", "??"},
                        Caso{"A\x1A" "B\x7F", "A?B?"}})
    EXPECT_EQ(Utf8(SiglaDeEtiqueta(c.etiqueta)), c.sigla) << c.etiqueta;
  EXPECT_EQ(Transliterar("Castilla y León"), "Castilla y Le\xA2n");
}

}  // namespace
}  // namespace talvero
