// Input refused by the talvero command: where (file, line, column) and why, in
// UTF-8 Spanish. The command reports it and ends with exit code 1.
#pragma once
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace talvero {

class Rechazo : public std::runtime_error {
 public:
  // linea and columna are 1-based, 0 when they do not apply; nombre_columna
  // is the column's header name when there is one; renglon names what linea
  // counts ("fila" for a table in memory).
  Rechazo(std::string fichero, long linea, long columna, std::string mensaje,
          std::string nombre_columna = "", const char* renglon = "línea")
      : std::runtime_error(Texto(fichero, linea, columna, nombre_columna, mensaje, renglon)),
        fichero_(std::move(fichero)), linea_(linea), columna_(columna),
        nombre_columna_(std::move(nombre_columna)), mensaje_(std::move(mensaje)) {}

  const std::string& Fichero() const { return fichero_; }
  long Linea() const { return linea_; }
  long Columna() const { return columna_; }
  const std::string& NombreColumna() const { return nombre_columna_; }
  const std::string& Mensaje() const { return mensaje_; }

 private:
  static std::string Texto(const std::string& fichero, long linea, long columna,
                           const std::string& nombre_columna, const std::string& mensaje,
                           const char* renglon) {
    std::string t = fichero;
    if (linea > 0) t += (t.empty() ? "" : ", ") + std::string(renglon) + " " + std::to_string(linea);
    if (columna > 0) {
      t += (t.empty() ? "" : ", ") + std::string("columna ") + std::to_string(columna);
      if (!nombre_columna.empty()) t += " (" + nombre_columna + ")";
    }
    return t.empty() ? mensaje : t + ": " + mensaje;
  }

  std::string fichero_;
  long linea_, columna_;
  std::string nombre_columna_, mensaje_;
};

// The Spanish text of a system error (errno), for the messages of a Rechazo.
inline std::string TextoErrno(int err) {
  switch (err) {
    case ENOENT: return "no existe";
    case ENOTDIR: return "una parte de la ruta no es un directorio";
    case EACCES:
    case EPERM: return "permiso denegado";
    case EISDIR: return "es un directorio";
    case EEXIST: return "ya existe";
    case ENOTEMPTY: return "el directorio no está vacío";
    case ENOSPC: return "no queda espacio en el disco";
    case EDQUOT: return "se agotó la cuota de disco";
    case EFBIG: return "fichero demasiado grande";
    case EIO: return "error de entrada/salida";
    case EBADF: return "no está abierta";
    case EROFS: return "sistema de ficheros de solo lectura";
    case ENAMETOOLONG: return "ruta demasiado larga";
    case EXDEV: return "está en otro sistema de ficheros";
    default: return std::strerror(err);
  }
}

}  // namespace talvero
