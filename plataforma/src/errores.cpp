#include "plataforma/errores.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>
#include <sys/stat.h>

#include "plataforma/texto.h"

namespace talvero {
namespace {

const char* Significado(int codigo) {
  switch (codigo) {
    case kFicheroNoEncontrado: return "fichero no encontrado";
    case kRutaNoEncontrada: return "ruta no encontrada";
    case kAccesoDenegado: return "acceso denegado";
    case kLecturaTrasFin: return "lectura más allá del final del fichero";
    case kErrorEscritura: return "error de escritura";
    case kFicheroNoAbierto: return "fichero no abierto";
    case kNumeroNoValido: return "número no válido";
    case kSinMemoria: return "memoria insuficiente para una tabla";
    case kDesbordamiento: return "desbordamiento en coma flotante";
    default: return "error de entrada o salida";
  }
}

std::string Informe(const std::string& mensaje, const std::string& fichero) {
  std::string r = Utf8(mensaje);
  if (!fichero.empty()) r += " (" + Utf8(fichero) + ")";
  return r;
}

Fallo FalloDeEjecucion(int codigo, const std::string& fichero) {
  return Fallo(codigo, "Error de ejecución "_cp + std::to_string(codigo) + ": " +
                           Cp437(Significado(codigo)),
               fichero);
}

}  // namespace

Fallo::Fallo(int codigo, std::string mensaje, std::string fichero)
    : std::runtime_error(Informe(mensaje, fichero)),
      codigo_(codigo),
      mensaje_(std::move(mensaje)),
      fichero_(std::move(fichero)) {}

void ErrorEjecucion(int codigo, const std::string& fichero) {
  throw FalloDeEjecucion(codigo, fichero);
}

void ErrorConMensaje(int codigo, const std::string& mensaje) { throw Fallo(codigo, mensaje, ""); }

int CodigoDeErrno(int err, const std::string& ruta) {
  switch (err) {
    case ENOENT: {
      auto barra = ruta.rfind('/');
      if (barra == std::string::npos) return kFicheroNoEncontrado;
      std::string dir = barra == 0 ? "/" : ruta.substr(0, barra);
      struct stat st;
      return (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? kFicheroNoEncontrado
                                                                   : kRutaNoEncontrada;
    }
    case ENOTDIR:
    case ENAMETOOLONG: return kRutaNoEncontrada;
    case ENOSPC:
    case EIO:
    case EFBIG: return kErrorEscritura;
    case ENOMEM: return kSinMemoria;
    default: return kAccesoDenegado;
  }
}

}  // namespace talvero
