// The files of an importation, in the suite's formats (CP437, CR LF), and the
// mapping tables beside them (UTF-8 CSV).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <filesystem>

#include "importa/importacion.h"
#include "plataforma/ficheros.h"
#include "plataforma/rechazo.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

std::string Alinear(const std::string& s, std::size_t ancho) {
  return s.size() >= ancho ? s : s + std::string(ancho - s.size(), ' ');
}

// An election data file: title, heading, one line per party by votes.
void EscribirDat(const std::string& ruta, const std::string& titulo, const Resultados& r,
                 const std::vector<std::string>& siglas) {
  SalidaTexto f;
  f.Crear(ruta);
  f.Linea(titulo);
  f.Linea("Siglas          Votos  Escaños"_cp);
  for (std::size_t i : r.PorVotos())
    f.Linea(Alinear(siglas[r.siglas[i]], 15) + " " + Entero(r.sumas[i].votos, 9) + " " +
            Entero(r.sumas[i].escanos, 4));
  f.Cerrar();
}

// The rows of one unit in the results text file: codes of levels 1..n, acronym,
// votes, seats and the separator line.
void EscribirFilas(SalidaTexto& f, const std::vector<int>& codigos, const Resultados& r,
                   const std::vector<std::string>& siglas) {
  for (std::size_t i : r.PorVotos()) {
    for (int c : codigos) f.Linea(std::to_string(c));
    f.Linea(siglas[r.siglas[i]]);
    f.Linea(std::to_string(r.sumas[i].votos));
    f.Linea(std::to_string(r.sumas[i].escanos));
    f.Linea();
  }
}

class Escritor {
 public:
  explicit Escritor(const Importacion& im) : im_(im) {}

  std::string Titulo() const {
    if (!im_.opciones.titulo.empty()) return Transliterar(im_.opciones.titulo);
    return Transliterar("Resultados de " + std::filesystem::path(im_.tabla).filename().string());
  }

  // The units of a level below the whole table, depth first, in code order.
  void Recorrer(std::size_t l, int u, std::vector<int>& codigos, SalidaTexto& dab) const {
    const std::size_t n = im_.unidades.size();
    const Unidad& x = im_.unidades[l][u];
    codigos[l] = x.codigo;
    if (l + 1 < n)
      for (int h : x.hijos) Recorrer(l + 1, h, codigos, dab);
    std::vector<int> c = codigos;
    for (std::size_t k = l + 1; k < n; ++k) c[k] = im_.codigo_total[k];
    EscribirFilas(dab, c, x.resultados, im_.siglas);
  }

  void Dab(const std::string& ruta) const {
    const std::size_t n = im_.unidades.size();
    SalidaTexto f;
    f.Crear(ruta);
    f.Linea(Titulo());
    f.Linea(std::to_string(n + 1));
    f.Linea("1");
    f.Linea("1");
    std::string niveles = im_.niveles[0] + " (código 1)"_cp;
    for (std::size_t l = 0; l < n; ++l)
      niveles += " > " + im_.niveles[l + 1] + " (total " + std::to_string(im_.codigo_total[l]) + ")";
    f.Linea(niveles);
    std::vector<int> codigos(n, 0);
    for (int u : im_.raiz) Recorrer(0, u, codigos, f);
    EscribirFilas(f, im_.codigo_total, im_.total, im_.siglas);
    f.Cerrar();
  }

  void Config(const std::string& dir) const {
    SalidaTexto f;
    f.Crear(dir + "Talvero.cfg");
    std::string lista;
    for (const auto& n : im_.niveles) lista += (lista.empty() ? "" : ", ") + n;
    f.Linea("Niveles: " + lista);
    for (const auto& n : im_.niveles) f.Linea(n);
    f.Cerrar();
  }

  // One code file per level: own code, then the codes of the levels above.
  void Codigos(const std::string& dir) const {
    for (std::size_t l = 0; l < im_.unidades.size(); ++l) {
      SalidaTexto f;
      f.Crear(dir + im_.niveles[l + 1] + ".txt");
      f.Linea(std::to_string(im_.unidades[l].size()));
      Listar(l, f);
      f.Cerrar();
    }
  }

  // The units of level l in the order of the results text file.
  std::vector<int> EnOrden(std::size_t l) const {
    std::vector<int> actual = im_.raiz;
    for (std::size_t k = 0; k < l; ++k) {
      std::vector<int> siguiente;
      for (int u : actual)
        for (int h : im_.unidades[k][u].hijos) siguiente.push_back(h);
      actual = siguiente;
    }
    return actual;
  }

  // A code file lists kept source codes in their order, numbered ones by parent.
  void Listar(std::size_t l, SalidaTexto& f) const {
    std::vector<int> orden = EnOrden(l);
    if (im_.codigos_propios[l])
      std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return im_.unidades[l][a].codigo < im_.unidades[l][b].codigo;
      });
    for (int u : orden) {
      std::string codigos;
      for (int k = static_cast<int>(l), x = u; k >= 0; x = im_.unidades[k][x].padre, --k) {
        if (!codigos.empty()) codigos += ' ';
        codigos += std::to_string(im_.unidades[k][x].codigo);
      }
      f.Linea(codigos);
      f.Linea(im_.unidades[l][u].nombre);
      f.Linea();
    }
  }

  std::string NombreDat(std::size_t l, std::size_t posicion) const {
    return NombreDatUnidad(im_.niveles[l], posicion);
  }

  void Dats(const std::string& dir) const {
    EscribirDat(dir + im_.opciones.nombre + ".DAT", Titulo(), im_.total, im_.siglas);
    if (im_.dat_por <= 0) return;
    auto l = static_cast<std::size_t>(im_.dat_por);
    auto orden = EnOrden(l - 1);
    for (std::size_t p = 0; p < orden.size(); ++p) {
      const Unidad& u = im_.unidades[l - 1][orden[p]];
      EscribirDat(dir + NombreDat(l, p) + ".DAT", Titulo() + ": " + Transliterar(u.nombre_fuente),
                  u.resultados, im_.siglas);
    }
  }

  void MapaSiglas(const std::string& dir) const {
    std::string ruta = Utf8(dir) + "siglas-importadas.csv";
    std::FILE* f = Abrir(ruta);
    EscribirCsv(f, {"etiqueta", "sigla", "origen"});
    for (const auto& e : im_.etiquetas) EscribirCsv(f, {e.texto, Utf8(im_.siglas[e.sigla]), e.origen});
    Cerrar(f, ruta);
  }

  void MapaCodigos(const std::string& dir) const {
    std::string ruta = Utf8(dir) + "codigos-importados.csv";
    std::FILE* f = Abrir(ruta);
    EscribirCsv(f, {"nivel", "codigos", "codigo_fuente", "nombre_fuente", "nombre", "dat"});
    for (std::size_t l = 0; l < im_.unidades.size(); ++l) {
      auto orden = EnOrden(l);
      for (std::size_t p = 0; p < orden.size(); ++p) {
        const Unidad& u = im_.unidades[l][orden[p]];
        std::string codigos;
        for (int k = static_cast<int>(l), x = orden[p]; k >= 0; x = im_.unidades[k][x].padre, --k) {
          if (!codigos.empty()) codigos.insert(0, 1, ' ');
          codigos.insert(0, std::to_string(im_.unidades[k][x].codigo));
        }
        std::string dat = im_.dat_por == static_cast<int>(l) + 1 ? Utf8(NombreDat(l + 1, p)) + ".DAT" : "";
        EscribirCsv(f, {Utf8(im_.niveles[l + 1]), codigos, u.fuente, u.nombre_fuente, Utf8(u.nombre), dat});
      }
    }
    Cerrar(f, ruta);
  }

 private:
  static std::FILE* Abrir(const std::string& ruta) {
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) throw Rechazo(ruta, 0, 0, std::string("no se puede crear: ") + TextoErrno(errno));
    return f;
  }
  static void Cerrar(std::FILE* f, const std::string& ruta) {
    if (std::ferror(f) || std::fclose(f) != 0) throw Rechazo(ruta, 0, 0, "error de escritura");
  }

  const Importacion& im_;
};

void Copiar(const std::string& de, const std::string& a) {
  std::error_code e;
  std::filesystem::copy_file(de, a, e);
  if (e) throw Rechazo(de, 0, 0, "no se puede copiar a " + a + ": " + e.message());
}

}  // namespace

std::string NombreDatUnidad(const std::string& nivel, std::size_t posicion) {
  std::string num = std::to_string(posicion + 1);
  return nivel.substr(0, 5) + std::string(3 - std::min<std::size_t>(3, num.size()), '0') + num;
}

void EscribirImportacion(const Importacion& im, const std::string& dir, const std::string& cabeceras) {
  std::string d = RutaSuite(dir) + "/", t = d + im.opciones.trabajo + "/";
  if (mkdir(Utf8(t).c_str(), 0777) != 0)
    throw Rechazo(Utf8(t), 0, 0, std::string("no se puede crear: ") + TextoErrno(errno));
  MarcarImportacion(Utf8(t));  // --anadir --reemplazar may replace it
  Escritor e(im);
  e.Dats(d);
  e.Config(d);
  e.Codigos(d);
  e.Dab(t + im.opciones.nombre + ".dab");
  e.MapaSiglas(d);
  e.MapaCodigos(d);
  bool alguna = false;
  std::error_code error;
  for (const auto& c : std::filesystem::directory_iterator(cabeceras, error))
    if (c.path().extension() == ".cab") {
      Copiar(c.path().string(), dir + "/" + c.path().filename().string());
      alguna = true;
    }
  if (!alguna) throw Rechazo(cabeceras, 0, 0, "no encuentro los ficheros de cabecera (.cab)");
}

void AnadirImportacion(const Importacion& im, const std::string& dir, const std::string& trabajo) {
  std::string d = RutaSuite(dir) + "/", t = RutaSuite(trabajo) + "/", c = t + ".comunes/";
  if (mkdir(Utf8(c).c_str(), 0777) != 0)
    throw Rechazo(Utf8(c), 0, 0, std::string("no se puede crear: ") + TextoErrno(errno));
  Escritor e(im);
  e.Config(c);
  e.Codigos(c);
  std::vector<std::string> comunes = {"Talvero.cfg"};
  for (std::size_t l = 1; l < im.niveles.size(); ++l) comunes.push_back(im.niveles[l] + ".txt");
  for (const auto& f : comunes)
    if (!Existe(d + f) || LeerFicheroEntero(d + f) != LeerFicheroEntero(c + f))
      throw Rechazo(Utf8(d + f), 0, 0,
                    "no es el de esta tabla: --anadir pide los mismos niveles y unidades");
  std::filesystem::remove_all(Utf8(c));
  e.Dats(t);
  e.MapaSiglas(t);
  e.Dab(t + im.opciones.nombre + ".dab");
}

}  // namespace talvero
