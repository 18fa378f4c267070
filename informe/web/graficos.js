// The charts and tables of the page, drawn from the tidy tables in #datos.
(function () {
  "use strict";

  const datos = JSON.parse(document.getElementById("datos").textContent);
  const contenido = document.getElementById("contenido");
  const indice = document.getElementById("indice");
  const pendientes = [];

  // Columns of the unit tables and the indices shown in the level tables.
  const COLUMNAS_TABLA = ["nombre", "tipo_distrito", "votos", "escanos", "Gmc", "LH", "R", "SL",
    "Lmax", "CS", "N_e", "N_p", "DiN", "NP_e", "NP_p"];
  const COLUMNAS_VOLATILIDAD = ["nombre", "cob_votos_1", "cob_votos_2", "VT_e", "VB_e", "VIB_e",
    "VT_p", "VB_p", "PT_A_e", "PT_B_e"];

  // Three decimals; a number below 1 with three significant digits.
  const decimales = new Intl.NumberFormat("es-ES", { maximumFractionDigits: 3 });
  const cifras = new Intl.NumberFormat("es-ES", { maximumSignificantDigits: 3 });
  const numero = { format: (v) => (Math.abs(v) < 1 ? cifras : decimales).format(v) };
  const LOCALE = { decimal: ",", thousands: ".", grouping: [3], currency: ["", " €"] };
  const OPCIONES = {
    renderer: "svg",
    formatLocale: LOCALE,
    actions: { export: { svg: true, png: true }, source: false, compiled: false, editor: false },
    i18n: {
      SVG_ACTION: "Guardar como SVG", PNG_ACTION: "Guardar como PNG",
      CLICK_TO_VIEW_ACTIONS: "Pulse para ver las acciones",
      COMPILED_ACTION: "Ver Vega", EDITOR_ACTION: "Abrir en el editor", SOURCE_ACTION: "Ver fuente",
    },
  };
  const FORMATO = ",.3~f";

  // A table of #datos as objects keyed by column name (null for NA).
  function filas(nombre) {
    const t = datos.tablas[nombre];
    if (!t) return [];
    const cols = t.columnas.map((c) => c.nombre);
    return t.filas.map((f) => Object.fromEntries(cols.map((c, i) => [c, f[i]])));
  }
  // Its columns by name: etiqueta (the label of the list of values) and the code.
  function columnas(nombre) {
    const t = datos.tablas[nombre];
    return t ? Object.fromEntries(t.columnas.map((c) => [c.nombre, c])) : {};
  }

  // The key of a unit: its level and its codes (columns with a suffix in the
  // regionalism table: _superior, _inferior). A table without levels is one unit.
  function clave(f, sufijo) {
    const s = sufijo || "";
    return [f["nivel" + s] ?? 0].concat([0, 1, 2, 3, 4].map((i) => f["codigo_" + i + s] ?? ""))
      .join("/");
  }

  // A unit in a selector: "level · name", the name alone when it is the level's (the whole).
  function rotulo(nivel, nombre) {
    return nivel && nivel !== nombre ? nivel + " · " + nombre : nombre;
  }

  function nuevo(etiqueta, clase, texto) {
    const e = document.createElement(etiqueta);
    if (clase) e.className = clase;
    if (texto !== undefined) e.textContent = texto;
    return e;
  }

  function seccion(id, titulo) {
    const s = nuevo("section");
    s.id = id;
    s.appendChild(nuevo("h2", "", titulo));
    contenido.appendChild(s);
    const a = nuevo("a", "", titulo);
    a.href = "#" + id;
    indice.appendChild(a);
    return s;
  }

  // A chart: its title, a note, and the Vega-Lite view. `marca` and `marcas`
  // say which mark is drawn once per unit and how many units there are.
  function grafico(padre, id, titulo, nota, vista, marca, marcas) {
    padre.appendChild(nuevo("h3", "", titulo));
    if (nota) padre.appendChild(nuevo("p", "nota", nota));
    const div = nuevo("div", "grafico");
    div.id = id;
    if (marca) {
      div.dataset.marca = marca;
      div.dataset.marcas = String(marcas);
    }
    padre.appendChild(div);
    vista.$schema = "https://vega.github.io/schema/vega-lite/v5.json";
    vista.config = Object.assign({ font: "system-ui, sans-serif", view: { stroke: null } },
      vista.config || {});
    pendientes.push(vegaEmbed(div, vista, OPCIONES));
  }

  // A chart with a row per unit and LARGO rows or more keeps its x axis in
  // sight: drawn at the top too, by a layer of two invisible rules at the
  // ends of the values of `campo`; `cuando`, an expression, shows it only
  // while it is true.
  const LARGO = 52;
  function ejeArriba(vista, campo, filas, cuando) {
    if (filas < LARGO) return vista;
    const ver = cuando ? { expr: "(" + cuando + ") ? 1 : 0" } : 1;
    const { mark, encoding, ...resto } = vista;
    return Object.assign(resto, {
      layer: [{ mark, encoding }, {
        transform: [{ aggregate: [{ op: "min", field: campo, as: "_min" },
          { op: "max", field: campo, as: "_max" }] },
        { fold: ["_min", "_max"], as: ["_extremo", campo] }],
        mark: { type: "rule", opacity: 0 },
        encoding: { x: { field: campo, type: "quantitative",
          axis: Object.assign({}, encoding.x.axis, { orient: "top", title: null, grid: false,
            labelOverlap: false, labelOpacity: ver, tickOpacity: ver, domainOpacity: ver }) } },
      }],
      resolve: { axis: { x: "independent" } },
    });
  }

  // A bar per row of `valores`, named by `y`, sorted by the value `x` (its
  // title `titulo`; `escala` the x scale), with the tooltip of `ayuda`.
  function barras(valores, y, x, titulo, ayuda, escala) {
    return ejeArriba({
      width: 560,
      height: { step: 14 },
      data: { values: valores },
      mark: "bar",
      encoding: {
        y: { field: y, type: "nominal", sort: "-x", title: null },
        x: Object.assign({ field: x, type: "quantitative", title: titulo }, escala ? { scale: escala } : {}),
        color: { value: "#0b5cad" },
        tooltip: tooltip(ayuda),
      },
    }, x, valores.length);
  }

  function tooltip(campos) {
    return campos.map(([campo, titulo, tipo]) =>
      tipo === "n" ? { field: campo, title: titulo, type: "nominal" }
        : { field: campo, title: titulo, type: "quantitative", format: FORMATO });
  }

  // A sortable table; NA cells are blank; numbers right-aligned, the exact
  // value in the cell's title. Each heading shows its column's label and its
  // code (a value's code in the level reports, else the column's name).
  function tabla(padre, registros, columnas, info, clase) {
    const envoltura = nuevo("div", "tabla");
    const t = nuevo("table", clase || "");
    const cabecera = nuevo("thead");
    const fila = nuevo("tr");
    const cuerpo = nuevo("tbody");
    const orden = { col: null, asc: true };
    columnas.forEach((c) => {
      const th = nuevo("th");
      const { etiqueta, codigo } = info[c] || {};
      th.scope = "col";
      th.appendChild(nuevo("span", "etiqueta", etiqueta || c));
      th.appendChild(nuevo("code", "codigo", codigo || c));
      th.title = (etiqueta || c) + " · columna " + c + (codigo && codigo !== c ?
        " · en los informes por niveles, " + codigo : "");
      th.addEventListener("click", () => {
        orden.asc = orden.col === c ? !orden.asc : true;
        orden.col = c;
        fila.querySelectorAll("th").forEach((h) => h.removeAttribute("aria-sort"));
        th.setAttribute("aria-sort", orden.asc ? "ascending" : "descending");
        pintar();
      });
      fila.appendChild(th);
    });
    cabecera.appendChild(fila);
    t.appendChild(cabecera);
    t.appendChild(cuerpo);
    function comparar(a, b) {
      const x = a[orden.col], y = b[orden.col];
      if (x === null || x === undefined) return y === null || y === undefined ? 0 : 1;
      if (y === null || y === undefined) return -1;
      const r = typeof x === "number" && typeof y === "number" ? x - y
        : String(x).localeCompare(String(y), "es");
      return orden.asc ? r : -r;
    }
    function pintar() {
      const lista = orden.col === null ? registros : registros.slice().sort(comparar);
      cuerpo.replaceChildren(...lista.map((r) => {
        const tr = nuevo("tr");
        columnas.forEach((c) => {
          const v = r[c];
          const td = nuevo("td", typeof v === "number" ? "n" : "");
          if (typeof v === "number") {
            td.textContent = numero.format(v);
            td.title = String(v);
          } else if (v !== null && v !== undefined) {
            td.textContent = v;
          }
          tr.appendChild(td);
        });
        return tr;
      }));
    }
    pintar();
    envoltura.appendChild(t);
    padre.appendChild(envoltura);
  }

  // ----- the data -----
  // The one-row table of an aggregated report names its election instead of a unit.
  const unidades = filas("indices").map((u) => "nivel" in u ? u : Object.assign(u, {
    nivel: 0, nombre_nivel: "Conjunto", nombre: u.fichero || u.titulo || "Conjunto",
  }));
  if (unidades.length === 1 && unidades[0].titulo) {
    document.querySelector("header h1").after(nuevo("p", "origen", unidades[0].titulo));
  }
  const infoIndices = columnas("indices");
  // The name of an aggregated report's election is its data file's.
  if (!infoIndices.nombre && infoIndices.fichero) {
    infoIndices.nombre = Object.assign({}, infoIndices.fichero, { codigo: "fichero" });
  }
  const porClave = new Map(unidades.map((u) => [clave(u), u]));
  const niveles = [...new Set(unidades.map((u) => u.nivel))].sort((a, b) => a - b);
  const nombreNivel = new Map(unidades.map((u) => [u.nivel, u.nombre_nivel]));
  // A unit's label: its name, with its codes when another unit of its level has the same name.
  const repetidos = new Set();
  const vistos = new Set();
  unidades.forEach((u) => {
    const k = u.nivel + "/" + u.nombre;
    if (vistos.has(k)) repetidos.add(k);
    vistos.add(k);
  });
  function etiqueta(u) {
    const base = u.nombre ?? "";
    if (!repetidos.has(u.nivel + "/" + base)) return base;
    const codigos = [0, 1, 2, 3, 4].map((i) => u["codigo_" + i]).filter((c) => c !== null &&
      c !== undefined);
    return base + " (" + codigos.join("-") + ")";
  }
  unidades.forEach((u) => { u.unidad = etiqueta(u); });

  // ----- deviation bars -----
  const partidos = filas("partidos").map((p) => {
    const u = porClave.get(clave(p));
    return Object.assign(p, { clave: clave(p), unidad: u ? u.unidad : p.nombre });
  });
  if (partidos.length > 0) {
    const s = seccion("desviacion", "Desviación entre escaños y votos");
    const claves = [...new Set(partidos.map((p) => p.clave))];
    const inicial = claves[0];
    // Without seats in the unit there is no deviation to draw.
    const visible = (p) => p.desviacion !== null && (p.escanos > 0 || p.pct_votos >= 1);
    const deLaInicial = partidos.filter((p) => p.clave === inicial && visible(p)).length;
    // The units with LARGO bars or more, with every party or with those shown at first.
    const largas = (f) => {
      const n = new Map();
      partidos.filter(f).forEach((p) => n.set(p.clave, (n.get(p.clave) || 0) + 1));
      return [...n].filter(([, k]) => k >= LARGO).map(([c]) => c);
    };
    const todas = largas((p) => p.desviacion !== null), vistas = largas(visible);
    grafico(s, "g-desviacion", "Escaños menos votos de cada partido (puntos porcentuales)",
      "Cuota de escaños menos cuota de votos de cada partido. El selector elige la unidad " +
      "(al abrir la página, el conjunto); la casilla muestra también los partidos sin escaño " +
      "y con menos del 1 % de los votos.", ejeArriba({
        width: 640,
        height: { step: 14 },
        data: { values: partidos },
        params: [{
          name: "unidad", value: inicial,
          bind: {
            input: "select", name: "Unidad: ", options: claves,
            labels: claves.map((k) => {
              const u = porClave.get(k);
              const p = partidos.find((x) => x.clave === k);
              return rotulo(p.nombre_nivel, u ? u.unidad : p.nombre);
            }),
          },
        }, {
          name: "todos", value: false,
          bind: { input: "checkbox", name: "Todos los partidos " },
        }],
        transform: [{ filter: "datum.clave === unidad && datum.desviacion !== null && " +
          "(todos || datum.escanos > 0 || datum.pct_votos >= 1)" }],
        mark: { type: "bar" },
        encoding: {
          y: { field: "partido", type: "nominal", sort: "-x", title: null },
          x: { field: "desviacion", type: "quantitative", title: "Escaños − votos (puntos)" },
          color: {
            condition: { test: "datum.desviacion < 0", value: "#c4621d" }, value: "#0b5cad",
          },
          tooltip: tooltip([["unidad", "Unidad", "n"], ["partido", "Partido", "n"],
            ["sigla", "Sigla", "n"], ["pct_votos", "Votos (%)"], ["pct_escanos", "Escaños (%)"],
            ["desviacion", "Escaños − votos"], ["votos", "Votos"], ["escanos", "Escaños"]]),
        },
      }, "desviacion", todas.length ? LARGO : 0, "indexof(" + JSON.stringify(vistas) + ", unidad) >= 0 || " +
        "(todos && indexof(" + JSON.stringify(todas) + ", unidad) >= 0)"), "rect", deLaInicial);
  }

  // ----- per level -----
  const estadisticas = filas("estadisticas");
  const ultimo = niveles[niveles.length - 1];
  niveles.forEach((n) => {
    const deNivel = unidades.filter((u) => u.nivel === n);
    const nombre = nombreNivel.get(n) || "Nivel " + n;
    const s = seccion("nivel-" + n, "Nivel " + n + ": " + nombre + " (" + deNivel.length +
      (deNivel.length === 1 ? " unidad)" : " unidades)"));
    // Charts by unit only where there are units to compare.
    if (deNivel.length > 1) graficosNivel(s, n, nombre, deNivel);
    s.appendChild(nuevo("h3", "", "Unidades"));
    tabla(s, deNivel, COLUMNAS_TABLA.filter((c) => c in (deNivel[0] || {})), infoIndices);
    const est = estadisticas.filter((e) => e.nivel === n);
    if (deNivel.length > 1 && est.length > 0) {
      s.appendChild(nuevo("h3", "", "Estadísticos del nivel"));
      const cols = ["estadistico"].concat(COLUMNAS_TABLA.filter((c) => c in est[0]));
      tabla(s, est, cols, Object.assign({ estadistico: { etiqueta: "Estadístico" } }, infoIndices),
        "estadisticas");
    }
  });

  function graficosNivel(s, n, nombre, deNivel) {
    const conGmc = deNivel.filter((u) => u.Gmc !== null);
    grafico(s, "g-gmc-" + n, "Índice de cuadrados mínimos (Gmc) por unidad", null,
      barras(conGmc, "unidad", "Gmc", "Gmc (%)", [["unidad", nombre, "n"], ["Gmc", "Gmc (%)"],
        ["escanos", "Escaños"], ["votos", "Votos"]]), "rect", conGmc.length);
    const rejilla = nuevo("div", "rejilla");
    s.appendChild(rejilla);
    const conN = deNivel.filter((u) => u.N_e !== null && u.N_p !== null);
    const tope = Math.max(1, ...conN.map((u) => Math.max(u.N_e, u.N_p)));
    const columna1 = nuevo("div");
    rejilla.appendChild(columna1);
    grafico(columna1, "g-nef-" + n, "Número efectivo de partidos: votos frente a escaños",
      "Un punto por unidad; la diagonal marca la igualdad.", {
        width: 360, height: 300,
        layer: [{
          data: { values: [{ a: 1 }, { a: tope }] },
          mark: { type: "line", color: "#999", strokeDash: [4, 4] },
          encoding: { x: { field: "a", type: "quantitative" }, y: { field: "a", type: "quantitative" } },
        }, {
          data: { values: conN },
          mark: { type: "point", filled: true, size: 60, color: "#0b5cad" },
          encoding: {
            x: { field: "N_e", type: "quantitative", title: "N (votos)", scale: { zero: false } },
            y: { field: "N_p", type: "quantitative", title: "N (escaños)", scale: { zero: false } },
            tooltip: tooltip([["unidad", nombre, "n"], ["N_e", "N (votos)"], ["N_p", "N (escaños)"]]),
          },
        }],
      }, "symbol", conN.length);
    if (n === ultimo) {
      const conM = deNivel.filter((u) => u.Gmc !== null && u.escanos !== null);
      const columna2 = nuevo("div");
      rejilla.appendChild(columna2);
      grafico(columna2, "g-magnitud", "Magnitud del distrito frente a Gmc",
        "Un punto por unidad del último nivel.", {
          width: 360, height: 300,
          data: { values: conM },
          mark: { type: "point", filled: true, size: 60, color: "#c4621d" },
          encoding: {
            x: { field: "escanos", type: "quantitative", title: "Escaños (magnitud)" },
            y: { field: "Gmc", type: "quantitative", title: "Gmc (%)" },
            tooltip: tooltip([["unidad", nombre, "n"], ["escanos", "Escaños"], ["Gmc", "Gmc (%)"]]),
          },
        }, "symbol", conM.length);
    }
  }

  // ----- regionalism -----
  const regional = filas("regionalismo");
  if (regional.length > 0) {
    const s = seccion("regionalismo", "Regionalismo");
    const pares = [...new Set(regional.map((r) => r.nivel_superior + ">" + r.nivel_inferior))];
    pares.forEach((par) => {
      const [sup, inf] = par.split(">").map(Number);
      const delPar = regional.filter((r) => r.nivel_superior === sup && r.nivel_inferior === inf)
        .map((r) => Object.assign({}, r, {
          superior: (porClave.get(clave(r, "_superior")) || {}).unidad ?? r.nombre_superior,
          inferior: (porClave.get(clave(r, "_inferior")) || {}).unidad ?? r.nombre_inferior,
        }));
      // A lower unit alone in its upper unit is that unit: its dissimilarity is 0 by
      // definition, not a measure; it is left out and named in the note.
      const cuantas = new Map();
      delPar.forEach((r) => cuantas.set(clave(r, "_superior"), (cuantas.get(clave(r, "_superior")) || 0) + 1));
      const solas = delPar.filter((r) => cuantas.get(clave(r, "_superior")) === 1);
      const deles = delPar.filter((r) => cuantas.get(clave(r, "_superior")) > 1 && r.VRDe !== null);
      const nsup = nombreNivel.get(sup) || "Nivel " + sup;
      const ninf = nombreNivel.get(inf) || "Nivel " + inf;
      const ayuda = [["inferior", ninf, "n"], ["superior", nsup, "n"], ["VRDe", "VRDe (%)"],
        ["VRta", "VRta (%)"], ["VRtaD", "VRtaD"], ["VRD", "VRD (%)"]];
      const id = "g-regionalismo-" + sup + "-" + inf;
      const titulo = "VRDe: " + ninf + " dentro de " + nsup;
      const sinSolas = solas.length === 0 ? "" : " Sin " + (solas.length === 1 ? "la unidad" :
        "las " + solas.length + " unidades") + " de " + nsup + " con una sola de " + ninf + " (" +
        solas.map((r) => r.superior).join(", ") + "), iguales a ella.";
      const nota = "Disimilitud del voto de cada unidad con el de la unidad superior que la " +
        "contiene";
      const superiores = new Set(deles.map((r) => r.superior)).size;
      if (deles.length === 0) {
        s.appendChild(nuevo("h3", "", titulo));
        s.appendChild(nuevo("p", "nota", "Ninguna unidad que comparar." + sinSolas));
      } else if (superiores === 1) {
        // One upper unit: a bar per lower unit, sorted.
        grafico(s, id, titulo, nota + " (" + deles[0].superior + "); una barra por unidad." + sinSolas,
          barras(deles, "inferior", "VRDe", "VRDe (%)", ayuda), "rect", deles.length);
      } else {
        // Several: a row of points per upper unit.
        grafico(s, id, titulo, nota + "; un punto por unidad." + sinSolas, ejeArriba({
          width: 560,
          height: { step: 22 },
          data: { values: deles },
          mark: { type: "point", filled: true, size: 55, opacity: 0.75, color: "#0b5cad" },
          encoding: {
            y: { field: "superior", type: "nominal", title: nsup, sort: "ascending" },
            x: { field: "VRDe", type: "quantitative", title: "VRDe (%)" },
            tooltip: tooltip(ayuda),
          },
        }, "VRDe", superiores), "symbol", deles.length);
      }
    });
  }

  // ----- volatility -----
  // The two elections of a row: the period labels of volnivel, or the
  // elections of a table route.
  const eleccion = (v, k) => v["periodo_" + k] ?? v["eleccion_" + k] ?? "";
  const volatil = filas("volatilidad").map((v) => {
    const u = porClave.get(clave(v));
    return Object.assign(v, { unidad: u ? u.unidad : v.nombre,
      par: eleccion(v, 1) + " → " + eleccion(v, 2) });
  });
  if (volatil.length > 0) {
    const s = seccion("volatilidad", "Volatilidad");
    const info = columnas("volatilidad");
    const pares = [...new Set(volatil.map((v) => v.par))];
    const deVolnivel = "periodo_2" in volatil[0];
    pares.forEach((par, k) => {
      const [e1, e2] = [eleccion(volatil.find((v) => v.par === par), 1),
        eleccion(volatil.find((v) => v.par === par), 2)];
      const nombrePar = deVolnivel ? "del periodo 1 («" + e1 + "») al periodo 2 («" + e2 + "»)"
        : "de «" + e1 + "» a «" + e2 + "»";
      if (pares.length > 1) s.appendChild(nuevo("h3", "", "Volatilidad " + nombrePar));
      s.appendChild(nuevo("p", "elecciones", "Compara las elecciones " + nombrePar + (deVolnivel ?
        ", por sus etiquetas en el fichero de siglas de volatilidad; el periodo 2 es el de este " +
        "directorio de trabajo, donde volnivel escribió los ficheros V<n>.VX." : ".")));
      const delPar = volatil.filter((v) => v.par === par);
      [...new Set(delPar.map((v) => v.nivel))].sort((a, b) => a - b).forEach((n) => {
        const deNivel = delPar.filter((v) => v.nivel === n);
        const nombre = nombreNivel.get(n) || deNivel[0].nombre_nivel || "Nivel " + n;
        const conVT = deNivel.filter((v) => v.VT_e !== null);
        const barras = conVT.length + conVT.filter((v) => v.VB_e !== null).length;
        grafico(s, "g-volatilidad-" + (pares.length > 1 ? k + 1 + "-" : "") + n,
          "Volatilidad total (VT) y entre bloques (VB), «" + e1 + "» → «" + e2 + "»: " + nombre,
          "Versión electoral (cuotas de votos); una barra de cada medida por unidad (VB " +
          "cuando hay bloques).", ejeArriba({
            width: 560,
            height: { step: 12 },
            data: { values: conVT },
            transform: [{ fold: ["VT_e", "VB_e"], as: ["medida", "valor"] },
              { filter: "datum.valor !== null" },
              { calculate: "datum.medida === 'VT_e' ? 'VT' : 'VB'", as: "medida" }],
            mark: "bar",
            encoding: {
              y: { field: "unidad", type: "nominal", title: null,
                sort: { field: "VT_e", order: "descending" } },
              yOffset: { field: "medida", type: "nominal", sort: ["VT", "VB"] },
              x: { field: "valor", type: "quantitative", title: "Volatilidad (puntos)" },
              color: { field: "medida", type: "nominal", title: "Medida", sort: ["VT", "VB"],
                scale: { range: ["#0b5cad", "#c4621d"] } },
              tooltip: tooltip([["unidad", nombre, "n"], ["VT_e", "VT"], ["VB_e", "VB"],
                ["VIB_e", "VIB"], ["pVB_e", "VB (% de VT)"]]),
            },
          }, "valor", conVT.length), "rect", barras);
        tabla(s, deNivel.map((v) => Object.assign({}, v, { nombre: v.unidad })),
          COLUMNAS_VOLATILIDAD.filter((c) => c in (deNivel[0] || {})), info);
      });
    });
  }

  // A party's row of the table route names its unit (the whole table, or a unit
  // of --por) as "level · name".
  const nombreAmbito = (p) => rotulo(p.nombre_nivel, p.nombre ?? "");

  // ----- nationalization (talvero nacionalizacion) -----
  const nacional = filas("nacionalizacion").map((p) => Object.assign(p, {
    clave: clave(p), ambito: nombreAmbito(p), pct: p.cuota === null ? null : 100 * p.cuota }));
  if (nacional.length > 0) {
    const s = seccion("nacionalizacion", "Nacionalización de los partidos");
    // An ámbito of one unit (every party in one unit at most) has every PNS 1 by
    // definition: no chart of it.
    const todos = [...new Set(nacional.map((p) => p.clave))];
    const ambitos = todos.filter((k) => nacional.some((p) => p.clave === k && p.unidades > 1));
    const solos = todos.filter((k) => !ambitos.includes(k));
    const conPNS = nacional.filter((p) => p.PNS !== null && p.pct > 0 && ambitos.includes(p.clave));
    const varios = todos.length > 1;
    const sinSolos = solos.length === 0 ? "" : " Sin los ámbitos de una sola unidad (" +
      solos.map((k) => nacional.find((p) => p.clave === k).nombre).join(", ") + "), de PNS 1 por definición.";
    const vista = {
      width: 560, height: 360,
      data: { values: conPNS },
      encoding: {
        x: { field: "pct", type: "quantitative", scale: { type: "log" },
          title: "Cuota de votos en el ámbito (%, escala logarítmica)" },
        y: { field: "PNS", type: "quantitative", scale: { domain: [0, 1] },
          title: "PNS (1 − Gini de sus cuotas en las unidades)" },
      },
      mark: { type: "point", filled: true, size: 60, opacity: 0.8, color: "#0b5cad" },
    };
    vista.encoding.tooltip = tooltip([["etiqueta", "Partido", "n"], ["ambito", "Ámbito", "n"],
      ["pct", "Cuota (%)"], ["votos", "Votos"], ["unidades", "Unidades con votos"],
      ["PNS", "PNS"], ["PNS_w", "PNS ponderado"], ["PNS_s", "PNS estandarizado"]]);
    if (ambitos.length > 1) {
      vista.params = [{ name: "ambito", value: ambitos[0], bind: { input: "select", name: "Ámbito: ",
        options: ambitos, labels: ambitos.map((k) => nacional.find((p) => p.clave === k).ambito) } }];
      vista.transform = [{ filter: "datum.clave === ambito" }];
    }
    if (ambitos.length > 0) {
      grafico(s, "g-nacionalizacion", "PNS de cada partido frente a su cuota de votos",
        "Nacionalización de Jones y Mainwaring (1 − el coeficiente de Gini de las cuotas del partido " +
        "en las unidades) de cada partido con votos" + (ambitos.length > 1 ? "; el selector elige el " +
        "ámbito." : ".") + sinSolos, vista, "symbol", conPNS.filter((p) => p.clave === ambitos[0]).length);
    } else {
      s.appendChild(nuevo("p", "nota", "Ningún ámbito de más de una unidad." + sinSolos));
    }
    s.appendChild(nuevo("h3", "", "Partidos"));
    tabla(s, nacional, (varios ? ["ambito"] : []).concat(["etiqueta", "votos", "cuota", "unidades", "PNS",
      "PNS_w", "PNS_s", "CV_s"]), Object.assign({ ambito: { etiqueta: "Ámbito", codigo: "nombre" } },
      columnas("nacionalizacion")));
  }
  const sistemas = filas("sistema").map((p) => Object.assign(p, { ambito: nombreAmbito(p) }));
  if (sistemas.length > 0) {
    const s = seccion("sistema", "Nacionalización del sistema de partidos");
    const comparables = sistemas.filter((p) => p.PSNS !== null && p.unidades > 1);
    const solos = sistemas.filter((p) => p.unidades <= 1);
    if (sistemas.length > 1 && comparables.length > 0) {
      grafico(s, "g-sistema", "PSNS de cada ámbito", "Nacionalización del sistema de partidos: " +
        "el PNS de sus partidos ponderado por sus votos." + (solos.length === 0 ? "" :
        " Sin los ámbitos de una sola unidad (" + solos.map((p) => p.nombre).join(", ") +
        "), de PSNS 1 por definición."), barras(comparables, "nombre", "PSNS", "PSNS",
        [["ambito", "Ámbito", "n"], ["PSNS", "PSNS"], ["PSNS_w", "PSNS ponderado"],
          ["PSNS_s", "PSNS estandarizado"], ["inflacion", "Inflación (%)"]], { domain: [0, 1] }),
        "rect", comparables.length);
    }
    tabla(s, sistemas, ["ambito", "votos", "unidades", "partidos", "PSNS", "PSNS_w", "PSNS_s", "inflacion",
      "desviacion_cox", "N_ambito", "N_medio"], Object.assign({ ambito: { etiqueta: "Ámbito",
      codigo: "nombre" } }, columnas("sistema")));
  }

  // ----- seats under other rules (talvero escanos --comparar) -----
  const asientos = filas("escanos").filter((p) => p.escanos_antes > 0 || p.escanos_despues > 0)
    .map((p) => Object.assign(p, { clave: clave(p), ambito: nombreAmbito(p) }));
  if (asientos.length > 0) {
    const s = seccion("escanos", "Escaños antes y después");
    const unidadesEsc = [...new Set(asientos.map((p) => p.clave))];
    const vista = {
      width: 560,
      height: { step: 12 },
      data: { values: asientos },
      transform: [{ fold: ["escanos_antes", "escanos_despues"], as: ["cuando", "escanos"] },
        { calculate: "datum.cuando === 'escanos_antes' ? 'Antes' : 'Después'", as: "cuando" }],
      mark: "bar",
      encoding: {
        y: { field: "etiqueta", type: "nominal", title: null,
          sort: { field: "escanos_despues", order: "descending" } },
        yOffset: { field: "cuando", type: "nominal", sort: ["Antes", "Después"] },
        x: { field: "escanos", type: "quantitative", title: "Escaños", axis: { tickMinStep: 1, format: "d" } },
        color: { field: "cuando", type: "nominal", title: "Escaños", sort: ["Antes", "Después"],
          scale: { range: ["#8c959f", "#0b5cad"] } },
        tooltip: tooltip([["etiqueta", "Partido", "n"], ["ambito", "Unidad", "n"], ["votos", "Votos"],
          ["escanos_antes", "Escaños antes"], ["escanos_despues", "Escaños después"]]),
      },
    };
    if (unidadesEsc.length > 1) {
      vista.params = [{ name: "unidadEsc", value: unidadesEsc[0], bind: { input: "select", name: "Unidad: ",
        options: unidadesEsc, labels: unidadesEsc.map((k) => {
          const u = porClave.get(k);
          const p = asientos.find((x) => x.clave === k);
          return rotulo(p.nombre_nivel, u ? u.unidad : p.nombre);
        }) } }];
      vista.transform.unshift({ filter: "datum.clave === unidadEsc" });
    }
    const porUnidadEsc = new Map();
    asientos.forEach((p) => porUnidadEsc.set(p.clave, (porUnidadEsc.get(p.clave) || 0) + 1));
    const largasEsc = [...porUnidadEsc].filter(([, n]) => n >= LARGO).map(([k]) => k);
    grafico(s, "g-escanos", "Escaños de cada partido: los de la tabla y los nuevos",
      "Los escaños que tenía cada partido con escaño en una de las dos y los que le da la nueva " +
      "asignación (talvero escanos)" + (unidadesEsc.length > 1 ? "; el selector elige la unidad (al abrir " +
      "la página, la tabla entera)." : "."), ejeArriba(vista, "escanos", largasEsc.length ? LARGO : 0,
        unidadesEsc.length > 1 ? "indexof(" + JSON.stringify(largasEsc) + ", unidadEsc) >= 0" : null),
      "rect", 2 * porUnidadEsc.get(unidadesEsc[0]));
    s.appendChild(nuevo("h3", "", "Partidos de " + asientos[0].ambito));
    tabla(s, asientos.filter((p) => p.clave === unidadesEsc[0]), ["etiqueta", "votos", "escanos_antes",
      "escanos_despues"], columnas("escanos"));
  }

  Promise.all(pendientes).then(() => {
    document.body.dataset.listo = "si";
  }, (e) => {
    console.error("informe: " + e);
    document.body.dataset.listo = "error";
  });
})();
