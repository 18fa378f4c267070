// Loads a page of talvero informe in headless Chromium (the browser on PATH,
// or CHROMIUM), waits for its charts, and checks that each one is drawn: an
// SVG, and as many marks of its kind as the page says it has units. Writes a
// screenshot, then one line per chart ("id marks") on standard output, and for
// a chart with a unit selector the marks of its last unit ("id@ultima marks").
// A chart with a row per unit and 52 rows or more must keep its x axis in
// sight: one above its rows and one below, with the same ticks.
// It checks the tables too: blanks for NA, and sorting by every column.
// Exit 1 on a console error, a page error, a missing chart or a wrong count.
// With TEXTS.json, writes there what the page says of its data: every table
// heading (label and code) and the lines that name the elections compared.
//   node navegador.cjs NODE_MODULES PAGE.html SCREENSHOT.png [TEXTS.json]
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const { execFileSync } = require("child_process");

const [modulos, pagina, captura, textos] = process.argv.slice(2);
const { chromium } = require(path.join(modulos, "playwright-core"));

function navegador() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const n of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + n]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH");
}

// The chart's menu saves SVG and PNG; the pointer on its largest mark shows a
// tooltip with the unit's name.
async function probar(page, id) {
  const fallos = [];
  const acciones = await page.$$eval("#" + id + " .vega-actions a", (as) => as.map((a) => a.textContent));
  for (const a of ["Guardar como SVG", "Guardar como PNG"])
    if (!acciones.includes(a)) fallos.push(id + ": falta la acción «" + a + "»");
  const marcas = await page.$$("#" + id + " g.role-mark.mark-" +
    await page.$eval("#" + id, (d) => d.dataset.marca) + " > path");
  let mayor = null, area = -1;
  for (const m of marcas) {
    const c = await m.boundingBox();
    if (c && c.width * c.height > area) { mayor = m; area = c.width * c.height; }
  }
  if (!mayor) return fallos;
  await mayor.scrollIntoViewIfNeeded();
  const r = await mayor.boundingBox();
  await page.mouse.move(r.x + r.width / 2, r.y + r.height / 2);
  const texto = await page.waitForFunction(() => {
    const t = document.getElementById("vg-tooltip-element");
    return t && t.classList.contains("visible") && t.textContent;
  }, null, { timeout: 3000 }).then((h) => h.jsonValue(), () => "");
  if (!texto) fallos.push(id + ": sin tooltip");
  await page.mouse.move(0, 0);
  return fallos;
}

// A chart with 52 rows or more (labels of its y axis) has a visible x axis
// above its rows and one below, with the same ticks.
async function ejes(page, id) {
  const e = await page.$$eval("#" + id + " svg g.role-axis", (gs) => gs.map((g) => {
    const r = g.getBoundingClientRect();
    const etiqueta = g.getAttribute("aria-label") || "";
    const textos = [...g.querySelectorAll("g.role-axis-label text")];
    return { x: etiqueta.startsWith("X-axis"), y: etiqueta.startsWith("Y-axis"), arriba: r.top, abajo: r.bottom,
      visible: textos.some((t) => getComputedStyle(t).opacity !== "0" && t.getAttribute("opacity") !== "0"),
      marcas: textos.map((t) => t.textContent) };
  }));
  const filas = e.find((a) => a.y && a.marcas.length >= 52);
  if (!filas) return [];
  const x = e.filter((a) => a.x && a.visible);
  const encima = x.find((a) => a.abajo <= filas.arriba + 1);
  const debajo = x.find((a) => a.arriba >= filas.abajo - 1);
  if (!encima || !debajo) return [id + ": " + filas.marcas.length + " filas sin eje x arriba y abajo"];
  return encima.marcas.join() === debajo.marcas.join() ? [] : [id + ": los ejes x no coinciden"];
}

// Every table: no cell reads NA, null or NaN (a missing value is blank), and a
// click on each heading sorts its column up, a second click down, blanks last.
async function tablas(page) {
  return page.evaluate(() => {
    const fallos = [];
    document.querySelectorAll("table").forEach((t, k) => {
      for (const td of t.querySelectorAll("td"))
        if (/^(NA|null|NaN|undefined)$/.test(td.textContent)) fallos.push("tabla " + k + ": celda " + td.textContent);
      t.querySelectorAll("thead th").forEach((th, c) => {
        for (const sentido of [1, -1]) {
          th.click();
          const celdas = [...t.querySelectorAll("tbody tr")].map((tr) => tr.children[c]);
          const valores = celdas.map((td) => td.textContent === "" ? null
            : td.classList.contains("n") ? Number(td.title) : td.textContent);
          const llenos = valores.filter((v) => v !== null);
          if (valores.slice(0, llenos.length).some((v) => v === null))
            fallos.push("tabla " + k + ", " + th.textContent + ": casillas vacías antes que valores");
          for (let i = 1; i < llenos.length; i++) {
            const a = llenos[i - 1], b = llenos[i];
            const d = typeof a === "number" ? a - b : a.localeCompare(b, "es");
            if (d * sentido > 0) {
              fallos.push("tabla " + k + ", " + th.textContent + ": mal ordenada");
              break;
            }
          }
        }
      });
    });
    return fallos;
  });
}

(async () => {
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), "informe-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const contexto = await chromium.launchPersistentContext(perfil, {
    executablePath: navegador(), headless: true, args, viewport: { width: 1280, height: 900 },
  });
  const errores = [];
  try {
    const page = contexto.pages()[0] || await contexto.newPage();
    page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") errores.push("consola: " + m.text()); });
    page.on("pageerror", (e) => errores.push("página: " + e.message));
    // Nothing may be fetched: every request other than the page itself fails the test.
    await page.route("**/*", (r) => {
      if (r.request().url() === "file://" + path.resolve(pagina)) return r.continue();
      errores.push("petición: " + r.request().url());
      return r.abort();
    });
    await page.goto("file://" + path.resolve(pagina));
    await page.waitForFunction(() => document.body.dataset.listo, null, { timeout: 30000 });
    const listo = await page.evaluate(() => document.body.dataset.listo);
    if (listo !== "si") errores.push("la página no terminó sus gráficos: " + listo);
    const graficos = await page.evaluate(() => [...document.querySelectorAll("div.grafico")].map((d) => {
      const svg = d.querySelector("svg");
      const marca = d.dataset.marca;
      const n = svg && marca ? svg.querySelectorAll("g.mark-" + marca + ".role-mark > path").length : -1;
      return { id: d.id, svg: !!svg, marca, esperadas: Number(d.dataset.marcas), marcas: n };
    }));
    for (const g of graficos) {
      errores.push(...await ejes(page, g.id));
      // A chart with a check box: its axes with the box ticked too.
      const casilla = await page.$("#" + g.id + " input[type=checkbox]");
      if (casilla) {
        await casilla.check();
        await page.waitForTimeout(300);
        errores.push(...(await ejes(page, g.id)).map((e) => e + " (con la casilla)"));
        await casilla.uncheck();
        await page.waitForTimeout(300);
      }
      if (!g.svg) errores.push(g.id + ": sin SVG");
      else if (g.marcas !== g.esperadas) errores.push(g.id + ": " + g.marcas + " marcas, se esperaban " + g.esperadas);
      else errores.push(...await probar(page, g.id));
      console.log(g.id + " " + g.marcas);
      // A chart with a unit selector: the last unit too.
      const selector = await page.$("#" + g.id + " select");
      if (selector) {
        const ultima = await selector.evaluate((s) => s.options[s.options.length - 1].value);
        const marcas = "#" + g.id + " g.mark-" + g.marca + ".role-mark > path";
        await selector.selectOption(ultima);
        // Drawn again when the count changes (or, if it is the same, soon after).
        await page.waitForFunction(([m, n]) => document.querySelectorAll(m).length !== n,
          [marcas, g.marcas], { timeout: 2000 }).catch(() => {});
        await page.waitForTimeout(100);
        console.log(g.id + "@ultima " + await page.$$eval(marcas, (m) => m.length));
      }
    }
    if (graficos.length === 0) errores.push("ningún gráfico");
    if (textos) {
      fs.writeFileSync(textos, JSON.stringify(await page.evaluate(() => ({
        encabezados: [...document.querySelectorAll("thead th")].map((th) => ({
          etiqueta: th.querySelector(".etiqueta")?.textContent, codigo: th.querySelector(".codigo")?.textContent })),
        elecciones: [...document.querySelectorAll("p.elecciones")].map((p) => p.textContent),
      }))));
    }
    errores.push(...await tablas(page));
    // The screenshot shows the page as it opens: its top, the whole in every selector.
    for (const s of await page.$$("select")) {
      await s.selectOption(await s.evaluate((e) => e.options[0].value));
    }
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForTimeout(200);
    const titulo = await page.$eval("h1", (h) => h.getBoundingClientRect().top);
    if (titulo < 0 || titulo > 900) errores.push("captura: el título no está a la vista");
    await page.screenshot({ path: captura, fullPage: false });
  } finally {
    await contexto.close();
    fs.rmSync(perfil, { recursive: true, force: true });
  }
  for (const e of errores) console.error(e);
  process.exit(errores.length ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
