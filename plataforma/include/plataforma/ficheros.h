// Files of the suite: text in and out, fixed-size records, erasing and
// renaming. Paths are CP437 strings; names are matched without regard to case.
//
// Process-wide state: the work files this run created and, through listados.h, the
// kept directory listings (a file-size limit is a write error where the program
// ignores SIGXFSZ, as the nine programs do). Single-threaded: called by the nine programs and by the main thread of
// the talvero command only, never from its worker threads.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/real6.h"
#include "plataforma/temporal.h"

namespace talvero {

// The OS path of a suite path: '\' taken as '/', UTF-8, and the last part
// replaced by the only directory entry that equals it ignoring case when the
// exact name is missing.
std::string RutaSistema(const std::string& ruta);
// The same with the last part as typed, without looking it up.
std::string RutaTecleada(const std::string& ruta);

// "name, línea n": a text file's line as the error report names it.
std::string EnLinea(const std::string& fichero, int linea);

bool Existe(const std::string& ruta);
void Borrar(const std::string& ruta);                                // error report on failure
void Renombrar(const std::string& desde, const std::string& hacia);  // one atomic rename(2)
// Erases every regular, non-hidden file of `dir` whose extension equals `ext`
// (cut to 3 characters) ignoring case.
void BorrarFicheros(const std::string& dir, std::string ext);
// Creates a file only this run writes, opened in `modo`: a regular file left
// there (by a killed run) is removed first; a symlink or anything else there
// is refused (error 5); the open never follows a link nor shares a file
// planted meanwhile (O_CREAT | O_EXCL | O_NOFOLLOW). Any other failure names
// `visible` (a temporary's target) in its report.
std::FILE* CrearExclusivo(const std::string& ruta, const char* modo,
                          const std::string& visible = "");

// Text or console output: CP437 text, right-aligned widths, line ends.
class Salida {
 public:
  virtual ~Salida() = default;
  virtual void Poner(std::string_view cp437) = 0;
  virtual void FinLinea() = 0;
  // Put straight into the free part of the buffer when the padded text fits.
  void Texto(std::string_view s, int ancho = 0) {
    const std::size_t n = s.size();
    const std::size_t total = ancho > 0 && n < static_cast<std::size_t>(ancho)
                                  ? static_cast<std::size_t>(ancho)
                                  : n;
    if (total < static_cast<std::size_t>(fin_ - libre_)) {
      std::memset(libre_, ' ', total - n);
      std::memcpy(libre_ + (total - n), s.data(), n);
      libre_ += total;
    } else {
      TextoLento(s, ancho);
    }
  }
  void Linea(std::string_view s = "", int ancho = 0) {
    Texto(s, ancho);
    FinLinea();
  }
  void Tab() { Texto("\t"); }
  // Room for n bytes written straight into the buffer, then taken by
  // Tomar: where they go; null when there is no buffer or too little room.
  char* Hueco(std::size_t n) {
    return n < static_cast<std::size_t>(fin_ - libre_) ? libre_ : nullptr;
  }
  void Tomar(std::size_t n) { libre_ += n; }  // n bytes of the Hueco written

 protected:
  // The free part of a subclass's buffer, [libre_, fin_); null when it has
  // none, and then every text goes through Poner.
  char* libre_ = nullptr;
  char* fin_ = nullptr;

 private:
  void TextoLento(std::string_view s, int ancho);
};

// A text file written in CP437 with CR LF line ends.
class SalidaTexto : public Salida {
 public:
  SalidaTexto() = default;
  SalidaTexto(const SalidaTexto&) = delete;
  SalidaTexto& operator=(const SalidaTexto&) = delete;
  ~SalidaTexto() override;
  // Replaces an existing file: written under a temporary beside it (see
  // Temporal) and renamed over it by Cerrar; the file stays as it was when
  // the run ends before. A text that fits the buffer is held until Cerrar,
  // and when the file holds it already the file is only touched (see
  // TocarSiIgual). A link, a device or a directory that takes no new file is
  // written in place instead.
  void Crear(const std::string& ruta);
  void Crear(Temporal& t);  // creates the temporary
  void CrearTrabajo(const std::string& ruta);  // a work file, new at its first creation in a run
  void Poner(std::string_view s) override;
  void FinLinea() override { Texto("\r\n"); }
  void Vaciar();  // held back while the text is held for Cerrar
  void Cerrar();
  bool Abierto() const { return f_ != nullptr || diferido_; }

 private:
  static constexpr std::size_t kPendienteMax = 1 << 16;
  void Crear(const std::string& ruta, bool trabajo);
  void Preparar(std::FILE* f);    // the file opened: its buffer made ready
  void Sitio(std::size_t n);      // room for n more bytes in the buffer
  bool Escribir();                // hands the pending text to the file
  long Largo() const { return escrito_ + (libre_ - pendiente_.get()); }
  std::FILE* f_ = nullptr;
  std::unique_ptr<Temporal> temporal_;  // what Crear(ruta) writes, until Cerrar
  bool diferido_ = false;  // the temporary not created yet: the text all held
  // The text not yet handed to the file, [pendiente_, libre_); it grows up to
  // kPendienteMax and is written out in large pieces.
  std::unique_ptr<char[]> pendiente_;
  std::size_t capacidad_ = 0;
  long escrito_ = 0;  // bytes handed to the file
  long previo_ = 0;   // length of the file before, while it is longer
  std::string nombre_;
};

// A text file read whole into memory. Ctrl-Z or the physical end ends it.
class EntradaTexto {
 public:
  bool Abrir(const std::string& ruta);  // false when it cannot be opened
  void AbrirObligatorio(const std::string& ruta);  // error report when it cannot
  // `datos` read as the bytes of `ruta` (a file this run has just written
  // with them), which its errors name.
  void Usar(const std::string& ruta, std::string datos);
  void Reiniciar() { pos_ = 0; }
  bool Fin() const { return pos_ >= final_; }
  // The next byte, 26 at the end.
  int Leer() { return Fin() ? 26 : static_cast<unsigned char>(datos_[pos_++]); }
  // The next byte without taking it, 26 at the end.
  int Ver() const { return Fin() ? 26 : static_cast<unsigned char>(datos_[pos_]); }
  std::string LeerLinea(std::size_t max);  // to the line end (CR LF or LF), first max kept
  void SaltarLinea();
  void SaltarBlancos();                    // blanks, tabs and line ends
  bool RestoEnBlanco() const;              // only blanks, tabs and line ends remain
  long double LeerReal();                  // error 106 when it is no number, 205 beyond a Real6
  long long LeerEntero();                  // digits and a sign only
  int NumeroLinea() const;  // 1-based line of the reading position
  // The run-time error report naming this file and the line of the reading position.
  [[noreturn]] void Error(int codigo) const;
  const std::string& Nombre() const { return nombre_; }
  // The bytes from the reading position up to a blank, a line end or the
  // end, taken.
  std::string_view LeerHastaBlanco();
  void Cerrar() {
    datos_.clear();
    pos_ = contado_ = final_ = 0;
    linea_ = 1;
  }

 private:
  void Empezar();                       // the text read: its end found, from its start
  std::size_t LeerNumero(bool entero);  // the number read: its start; it ends at pos_
  std::string datos_;
  std::size_t final_ = 0;  // the text's end: its first Ctrl-Z or its length
  std::size_t pos_ = 0;
  mutable std::size_t contado_ = 0;  // NumeroLinea: the line ends before contado_ are
  mutable int linea_ = 1;            // counted in linea_
  std::string nombre_;
};

// A binary file of fixed-size records. A file opened for reading (Abrir,
// AbrirSiExiste) that is a regular file is read through a window of its bytes
// (pread): a record is copied from memory and a seek makes no system call.
class FicheroRegistros {
 public:
  explicit FicheroRegistros(std::size_t tam) : tam_(tam) {}
  FicheroRegistros(const FicheroRegistros&) = delete;
  FicheroRegistros& operator=(const FicheroRegistros&) = delete;
  ~FicheroRegistros();
  bool AbrirSiExiste(const std::string& ruta);  // false when it cannot be opened
  void Abrir(const std::string& ruta);          // error report when it cannot
  // Replaces an existing file, as SalidaTexto::Crear; reading and writing.
  void Crear(const std::string& ruta);
  void Crear(Temporal& t);  // creates the temporary, the same way
  void CrearTrabajo(const std::string& ruta);  // a work file, new at its first creation in a run
  // A file held in memory, read and written as a file is: `bytes` its
  // content, `nombre` the name its error reports give; Bytes() what it holds.
  void EnMemoria(const std::string& nombre, std::vector<std::uint8_t> bytes = {});
  const std::vector<std::uint8_t>& Bytes() const { return datos_; }
  void Leer(void* registro) {  // error 100 beyond the end
    if (const std::uint8_t* r = EnVentana())
      std::memcpy(registro, r, tam_);
    else
      LeerFuera(registro);
  }
  void Escribir(const void* registro);
  void Escribir(const void* registros, std::size_t cuenta);  // `cuenta` records in a row
  void Posicionar(long registro);
  long Tamano();
  bool Fin();
  long double LeerR6() {  // for files of 6-byte reals
    if (const std::uint8_t* r = tam_ == sizeof(Real6) ? EnVentana() : nullptr)
      return DecodificarReal6(r);
    Real6 r;
    LeerFuera(r.data());
    return DecodificarReal6(r);
  }
  void EscribirR6(long double x);  // rounded to Real6
  void EscribirR6(std::span<const long double> x);
  void Cerrar();
  bool Abierto() const { return f_ != nullptr || ventana_ == kEnMemoria; }

 private:
  static constexpr int kEnMemoria = 2;
  void Crear(const std::string& ruta, bool trabajo);
  void Abrio(const std::string& ruta, std::FILE* f, bool lectura);  // after an open for reading
  // The record at the reading position when the window holds it, taken;
  // null otherwise.
  const std::uint8_t* EnVentana() {
    if (ventana_ <= 0 || pos_ < desde_ || pos_ + static_cast<long>(tam_) > desde_ + lleno_)
      return nullptr;
    const std::uint8_t* r = datos_.data() + (pos_ - desde_);
    pos_ += static_cast<long>(tam_);
    return r;
  }
  void LeerFuera(void* registro);  // a record outside the window
  bool PorVentana();  // read through the window (decided at the first use)
  void Llenar();      // the window from pos_
  void ConBuffer();
  std::FILE* f_ = nullptr;
  std::unique_ptr<Temporal> temporal_;  // what Crear(ruta) writes, until Cerrar
  std::size_t tam_;
  std::string nombre_;
  // A file made by Crear holds the old bytes beyond `fin_` until it is closed.
  bool creado_ = false;
  long pos_ = 0, fin_ = 0;  // bytes
  long previo_ = 0;         // length of the file before, while it is longer
  // 1 read through the window, -1 not, 0 not decided yet; kEnMemoria: the
  // window holds the whole file.
  int ventana_ = -1;
  std::vector<std::uint8_t> datos_;  // the window: bytes from desde_, lleno_ of them
  long desde_ = 0, lleno_ = 0;
  std::unique_ptr<char[]> buffer_;  // the stream's, when written; outlives the stream
};

// Whole file as bytes (error report when it cannot be opened).
std::string LeerFicheroEntero(const std::string& ruta);
// True when `ruta` is a regular file that holds exactly these `n` bytes: its
// modification time is then set to now, as writing them again would, at a
// small part of the cost of replacing it.
bool TocarSiIgual(const std::string& ruta, const void* bytes, std::size_t n);
// The file read in pieces of whole records of `tam` bytes, each handed to
// `pieza` (its bytes, its number of records and the file's) and then
// forgotten; the number of records. Error 100 when its length is no multiple
// of `tam`.
std::size_t LeerPorRegistros(const std::string& ruta, std::size_t tam,
                             const std::function<void(const std::uint8_t*, std::size_t,
                                                      std::size_t)>& pieza);

}  // namespace talvero
