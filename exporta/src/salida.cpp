#include "exporta/salida.h"

#include "plataforma/rechazo.h"
#include "plataforma/texto.h"

namespace talvero {

FicheroSalida::FicheroSalida(const std::string& ruta)
    : ruta_(ruta), temporal_(Cp437(ruta)), f_(temporal_.Abrir("wb")), flujo_(nullptr) {
  buf_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(f_, std::ios::out);
  flujo_.rdbuf(buf_.get());
}

FicheroSalida::~FicheroSalida() {
  if (f_) std::fclose(f_);
}

void FicheroSalida::Confirmar() {
  flujo_.flush();
  bool bien = flujo_.good() && buf_->close() != nullptr;
  bien = std::fclose(f_) == 0 && bien;
  f_ = nullptr;
  if (!bien) throw Rechazo(ruta_, 0, 0, "no se pudo escribir entero (¿disco lleno?)");
  temporal_.Confirmar();
}

}  // namespace talvero
