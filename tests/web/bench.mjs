// The web build's benchmark report (scripts/web-bench.sh), one table for a
// phone held both ways (915 x 412 and 412 x 915 CSS pixels at 2.625) in
// headless chromium:
// - the largest colony's frames at 1x, 4x and 6x CPU (Chromium's CPU
//   throttling, as slower phones run script): frames a second, the mean and
//   95th-percentile frame, the main thread's time a frame (CDP's
//   TaskDuration), and the longest frame with what took its time;
// - the frames around the journal's keep of a periodic snapshot at 1x and 6x;
// - the time from navigation to the menu at 1x, 4x and on a mobile network
//   (1.6 Mbit/s down, 150 ms round trips), each a first visit in a fresh
//   profile;
// - the compressed bytes downloaded before the menu (on the mobile network)
//   and in all, and the whole site's;
// - the draw calls and texture uploads a frame.
// The colony is the benchmark fixture's meadow put into the page's store
// through the runner, then the world loaded from it.
//   node bench.mjs STORE_SCRIPT
// Settings (environment): BENCH_STARTS first visits at 1x and 4x (3),
// BENCH_NET_STARTS on the mobile network (1, 0 for none), BENCH_SECONDS a
// frame measurement (6), BENCH_ONLY=start for the start's rows alone or
// BENCH_ONLY=frames for the colony's frames alone (no first visits, no
// snapshot keeps), BENCH_VIEW=turned or upright for one view, BENCH_RATES
// (1,4,6) the CPU rates of the frames, BENCH_RATIO holding the canvas at
// that pixel ratio (a busy machine's long frames otherwise step it down).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";
import { launch } from "./browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ANTMEADOW_WEB || path.join(root, "build/web");
const meadow = fs.readFileSync(process.argv[2], "utf8");
const starts = Number(process.env.BENCH_STARTS || 3);
const netStarts = Number(process.env.BENCH_NET_STARTS ?? 1);
const onlyStart = process.env.BENCH_ONLY === "start";
const onlyFrames = process.env.BENCH_ONLY === "frames";
const holdRatio = Number(process.env.BENCH_RATIO || 0);
const seconds = Number(process.env.BENCH_SECONDS || 6);
const rates = (process.env.BENCH_RATES || "1,4,6").split(",").map(Number);
const snapshotRates = onlyFrames ? [] : [1, 6];
// The usual mobile profile of page-speed tools: bytes a second and ms.
const mobile = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const views = [{ name: "turned 915 x 412", width: 915, height: 412 },
               { name: "upright 412 x 915", width: 412, height: 915 }]
  .filter((v) => !process.env.BENCH_VIEW || v.name.startsWith(process.env.BENCH_VIEW));

// CPU time (ms) the processes of this run's browser have used, by kind
// ("gpu-process", "renderer", ...). Chromium's software GL does its drawing
// in the GPU process on threads of its own, so that process's time a frame
// tells how much drawing a frame costs whatever else the machine runs.
function browserCpu() {
  const rows = execFileSync("ps", ["-eo", "pid,ppid,args", "--no-headers"]).toString().split("\n")
    .map((l) => l.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean);
  const ours = new Set([String(process.pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [, pid, ppid] of rows)
      if (ours.has(ppid) && !ours.has(pid)) {
        ours.add(pid);
        grew = true;
      }
  }
  const tick = 1000 / 100;  // clock ticks of /proc/PID/stat
  const used = {};
  for (const [, pid, , args] of rows) {
    if (pid === String(process.pid) || !ours.has(pid)) continue;
    const kind = (args.match(/--type=([\w-]+)/) || [])[1] || "browser";
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      used[kind] = (used[kind] || 0) + (Number(f[11]) + Number(f[12])) * tick;
    } catch {}  // ended meanwhile
  }
  return used;
}

// The whole site as a static host sends it: each file's precompressed copy
// where the build wrote one (.br before .gz), else the file gzipped.
function siteBytes(dir) {
  let total = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) total += siteBytes(file);
    else if (!/\.(br|gz)$/.test(entry.name)) {
      const copy = [".br", ".gz"].map((e) => file + e).find((f) => fs.existsSync(f));
      total += copy ? fs.statSync(copy).size : zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    }
  }
  return total;
}

// Counts in the page: draw calls and texture uploads sent to WebGL.
function countGL() {
  window.antmeadowDraws = 0;
  window.antmeadowUploads = 0;
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...a) {
    const c = get.apply(this, a);
    if (c && /webgl/.test(a[0])) window.antmeadowGL = c;
    return c;
  };
  const count = (names, key) => {
    for (const C of [WebGLRenderingContext, WebGL2RenderingContext])
      for (const name of names) {
        const call = C.prototype[name];
        if (!call) continue;
        C.prototype[name] = function (...a) {
          ++window[key];
          return call.apply(this, a);
        };
      }
  };
  count(["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced", "drawRangeElements"],
        "antmeadowDraws");
  count(["texImage2D", "texSubImage2D", "compressedTexImage2D", "compressedTexSubImage2D"], "antmeadowUploads");
}

const menuUp = (page) =>
  page.waitForFunction(() => window.Module && Module.scene && Module.scene() === 1, null,
                       { timeout: 120000, polling: 10 });

// A first visit in a fresh profile: when the menu is up, and the compressed
// bytes that came in before it and (once the network has been quiet for
// two seconds) in all.
async function start(browser, server, view, { rate = 1, network = null, bytes = false } = {}) {
  const context = await browser.newContext({
    viewport: { width: view.width, height: view.height }, deviceScaleFactor: 2.625, isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (rate !== 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  if (network) {
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", network);
  }
  await page.goto(server.url);
  await menuUp(page);
  const menu = await page.evaluate(() => performance.now());
  // The steps of the start: the game's own files in, its code running, its
  // first picture.
  const run = await page.evaluate((menu) => {
    const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
    const files = performance.getEntriesByType("resource").filter((e) => /antmeadow\.(js|wasm|data)$/.test(e.name));
    return { files: Math.max(...files.map((e) => e.responseEnd)), code: at("antmeadow:running"),
             picture: at("antmeadow:first-frame"), menu };
  }, menu);
  if (bytes) {
    const received = (before) => page.evaluate((before) =>
      performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
        .filter((e) => e.responseEnd <= before)
        .reduce((sum, e) => sum + (e.encodedBodySize || 0), 0), before);
    run.before = await received(menu);
    let all = -1;
    for (let quiet = 0, waited = 0; quiet < 2 && waited < 120; ++waited) {
      await page.waitForTimeout(1000);
      const now = await received(Infinity);
      quiet = now === all ? quiet + 1 : 0;
      all = now;
    }
    run.all = all;
  }
  await context.close();
  return run;
}

// The frames of the colony on screen at one CPU rate: each frame's length
// (between animation frames), the main thread's busy time (TaskDuration),
// the draw calls and uploads, the GPU process's CPU time; then a second,
// traced run whose longest frame is taken apart: the game's own parts (from
// the page) and the browser's other tasks that ran before the next frame.
async function frames(browser, page, cdp, rate) {
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.waitForTimeout(1500);
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "TaskDuration").value * 1000;
  const cpuBefore = browserCpu();
  const taskBefore = await task();
  const measure = (ms) => page.evaluate((ms) => new Promise((done) => {
    const times = [];
    const draws = window.antmeadowDraws, uploads = window.antmeadowUploads;
    let last = performance.now();
    const end = last + ms;
    const step = (now) => {
      times.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step);
      else done({ times, draws: window.antmeadowDraws - draws, uploads: window.antmeadowUploads - uploads });
    };
    requestAnimationFrame(step);
  }), ms);
  const run = await measure(seconds * 1000);
  const taskMs = await task() - taskBefore;
  const cpuAfter = browserCpu();
  const n = run.times.length;
  const sorted = [...run.times].sort((a, b) => a - b);
  const mean = sorted.reduce((a, b) => a + b, 0) / n;
  const out = {
    fps: 1000 / mean, mean, p95: sorted[Math.floor(n * 0.95)], longest: sorted[n - 1],
    task: taskMs / n, draws: run.draws / n, uploads: run.uploads / n,
    gpu: ((cpuAfter["gpu-process"] || 0) - (cpuBefore["gpu-process"] || 0)) / n,
  };

  // The traced run: a mark gives the trace's clock against the page's.
  await browser.startTracing(page, { categories: ["devtools.timeline", "blink.user_timing"] });
  await page.evaluate(() => performance.mark("antmeadow:traced"));
  const markAt = await page.evaluate(() => performance.getEntriesByName("antmeadow:traced").pop().startTime);
  await page.waitForTimeout(Math.min(4, seconds) * 1000);
  const partsText = await page.evaluate(() => (Module.frameParts ? Module.frameParts() : ""));
  const traced = JSON.parse((await browser.stopTracing()).toString());
  const trace = Array.isArray(traced) ? traced : traced.traceEvents;
  out.cause = longestFrame(trace, markAt, partsText);
  return out;
}

// The frames around the journal's keep of a periodic snapshot (the largest
// piece the page writes into localStorage) at one CPU rate: the next
// snapshot is seen in the store (a worker's place changes), then the frames
// from a second before it to two and a half seconds after are taken from the
// page's own account of each frame. Tells the longest storage part of a
// frame, how many frames had storage work over 0.5 ms, and the longest of
// those frames against the median frame.
async function snapshotKeep(page, cdp, rate) {
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  const place = () => page.evaluate(() => Module.sim("store get savmrx0"));
  const before = await place();
  const end = Date.now() + 40000;
  while ((await place()) === before) {
    if (Date.now() > end) return "no snapshot seen in 40 s";
    await page.waitForTimeout(100);
  }
  const seen = await page.evaluate(() => performance.now());
  await page.waitForTimeout(2500);
  const parts = (await page.evaluate(() => Module.frameParts())).trim().split("\n")
    .map((l) => l.split(" ").map(Number)).filter((p) => p.length === 7);
  const length = (i) => parts[i + 1][0] - parts[i][0];
  const all = parts.slice(0, -1).map((p, i) => length(i));
  const mid = median(all);
  let longest = 0, frames = 0, worst = 0;
  for (let i = 0; i + 1 < parts.length; ++i) {
    if (parts[i][0] < seen - 1000) continue;
    const store = parts[i][6];
    longest = Math.max(longest, store);
    if (store > 0.5) {
      ++frames;
      worst = Math.max(worst, length(i));
    }
  }
  return `storage ${ms(longest)} ms at most in a frame, ${frames} frames over 0.5 ms, ` +
         `the longest of them ${ms(worst)} ms (${(worst / mid).toFixed(2)}x the median ${ms(mid)} ms)`;
}

// The longest gap between two of the game's frames in the traced run, and
// what filled it: the first frame's parts, then the main thread's other
// tasks up to the next frame, by what they were.
function longestFrame(trace, markAt, partsText) {
  const mark = trace.find((e) => e.name === "antmeadow:traced");
  if (!mark) return "no trace";
  const offset = mark.ts / 1000 - markAt;  // trace ms = page ms + offset
  const main = trace.find((e) => e.ph === "M" && e.name === "thread_name" && e.pid === mark.pid &&
                          e.args.name === "CrRendererMain");
  const tid = main ? main.tid : mark.tid;
  const parts = partsText.trim().split("\n").map((l) => l.split(" ").map(Number))
    .filter((p) => p.length === 7 && p[0] + offset >= mark.ts / 1000);
  if (parts.length < 2) return "too few frames";
  let worst = 0;
  for (let i = 1; i + 1 < parts.length; ++i)
    if (parts[i + 1][0] - parts[i][0] > parts[worst + 1][0] - parts[worst][0]) worst = i;
  const [t0, events, game, sound, draw, present, store] = parts[worst];
  const t1 = parts[worst + 1][0];
  const from = (t0 + offset) * 1000, to = (t1 + offset) * 1000;  // trace µs
  const spent = { "game": game, "draw": draw, "present": present, "events": events, "sound": sound,
                  "storage": store };
  // The thread's events in the gap, from the trace: the outermost tasks,
  // each named by the most telling event inside it.
  const ours = trace.filter((e) => e.pid === mark.pid && e.tid === tid && e.ph === "X" &&
                            e.ts < to && e.ts + (e.dur || 0) > from);
  const inside = (e, o) => o !== e && o.ts >= e.ts && o.ts + (o.dur || 0) <= e.ts + (e.dur || 0);
  const tops = ours.filter((e) => !ours.some((o) => inside(o, e)));
  const frameOfGame = (e) => e.ts <= from + 1000 && e.ts + e.dur >= from;
  for (const top of tops) {
    const within = ours.filter((o) => o === top || inside(top, o));
    const has = (name) => within.find((o) => o.name === name);
    const clipped = (Math.min(top.ts + top.dur, to) - Math.max(top.ts, from)) / 1000;
    let what;
    if (has("FireAnimationFrame") && frameOfGame(top)) {
      // The game's frame: its parts are above; what else ran in it.
      const rest = clipped - (events + game + sound + draw + present + store);
      if (rest > 0.05) spent["the frame's other script"] = (spent["the frame's other script"] || 0) + rest;
      continue;
    }
    if (within.some((o) => /GC$/.test(o.name))) what = "garbage collection";
    else if (has("FunctionCall")) what = scriptName(has("FunctionCall").args?.data || {}); else if (has("EventDispatch")) what = `event ${has("EventDispatch").args?.data?.type || ""}`;
    else if (within.some((o) => /^(UpdateLayoutTree|Layout|PrePaint|Paint|Layerize|Commit|UpdateLayer)/.test(o.name)))
      what = "style, layout and paint";
    else what = "other browser tasks";
    spent[what] = (spent[what] || 0) + clipped;
  }
  // The rest of the gap the main thread had nothing to do: it waited for
  // the next frame (on the GPU process, or the screen's next refresh).
  const busy = Object.values(spent).reduce((a, b) => a + b, 0);
  if (t1 - t0 - busy > 0.05) spent["waiting for the next frame"] = t1 - t0 - busy;
  const named = Object.entries(spent).filter(([, ms]) => ms >= 0.1).sort((a, b) => b[1] - a[1]);
  return `${(t1 - t0).toFixed(1)} ms: ` + named.map(([k, ms]) => `${k} ${ms.toFixed(1)}`).join(", ");
}

// A script the browser ran by itself, as the game's developer knows it: the
// audio callback, the main loop's runner, else the function's name, or for
// one without a name the nearest named function above it in the game's code.
const gameCode = (() => {
  try {
    return fs.readFileSync(path.join(site, "antmeadow.js"), "utf8").split("\n");
  } catch {
    return [];
  }
})();
function scriptName(d) {
  const name = d.functionName || "";
  if (/onaudioprocess/.test(name)) return "audio mixing (ScriptProcessor)";
  if (/mainLoop/.test(name)) return "the main loop's runner";
  const file = d.url ? path.basename(new URL(d.url).pathname) : "";
  if (name) return `script ${name}${file ? ` (${file})` : ""}`;
  const line = gameCode[d.lineNumber - 1];  // the trace counts lines and columns from 1
  if (file === "antmeadow.js" && line) {
    // The game's code is one long line: the nearest name before the column.
    const before = line.slice(Math.max(0, d.columnNumber - 4000), d.columnNumber);
    const names = [...before.matchAll(/(?:function\s+([\w$]+)\s*\(|([\w$.]+)\s*[:=]\s*(?:function\b|\([^)]*\)\s*=>))/g)];
    const m = names.pop();
    if (m) return `script in ${m[1] || m[2]} (antmeadow.js)`;
  }
  return `script (anonymous)${file ? ` in ${file}:${d.lineNumber}` : ""}`;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x >= 100 ? Math.round(x) : x.toFixed(1));
const mb = (b) => (b / 1e6).toFixed(2);

const server = await serve(site);
const browser = await launch();
const loadAt = [os.loadavg()[0]];
const cols = views.map(() => ({}));
try {
  for (const [v, view] of views.entries()) {
    const col = cols[v];
    // The start: first visits, one after another.
    const at = async (opts, n) => {
      const runs = [];
      for (let i = 0; i < n; ++i) runs.push(await start(browser, server, view, opts));
      return runs;
    };
    if (onlyFrames) {
      col.menu = col.steps = col.slowSteps = col.bytes = "not measured";
    } else {
      const one = await at({ rate: 1, bytes: true }, 1);
      const plain = one.concat(await at({ rate: 1 }, starts - 1));
      const slow = await at({ rate: 4 }, starts);
      // The bytes before the menu are counted on the mobile network, where the
      // menu comes long before the files that load behind it (on this
      // machine's own network those are in before the splash ends); the bytes
      // in all on this machine's, where the whole game comes in soon.
      const net = await at({ network: mobile, bytes: true }, netStarts);
      const range = (runs) => {
        const xs = runs.map((r) => r.menu / 1000);
        if (!xs.length) return "not measured";
        return xs.length > 1 ? `${median(xs).toFixed(2)} s (${Math.min(...xs).toFixed(2)}–${Math.max(...xs).toFixed(2)})`
                             : `${xs[0].toFixed(2)} s`;
      };
      col.menu = `${range(plain)} / ${range(slow)} / ${range(net)}`;
      const steps = (runs) => {
        const step = (key) => (median(runs.map((r) => r[key])) / 1000).toFixed(2);
        return `${step("files")} / ${step("code")} / ${step("picture")} / ${step("menu")} s`;
      };
      col.steps = steps(plain);
      col.slowSteps = steps(slow);
      col.bytes = `${net.length ? mb(net[0].before) : "not measured"} / ${mb(one[0].all)} MB`;
    }
    if (onlyStart) {
      loadAt.push(os.loadavg()[0]);
      continue;
    }

    // The largest colony.
    const context = await browser.newContext({
      viewport: { width: view.width, height: view.height }, deviceScaleFactor: 2.625, isMobile: true,
      hasTouch: true,
    });
    await context.addInitScript(countGL);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await page.goto(server.url);
    await menuUp(page);
    if (holdRatio) await page.evaluate((r) => Module.pixelRatio(r), holdRatio);
    const out = await page.evaluate((script) => Module.sim(script + "\nscene 3\nstep 2\ncount mr\n"), meadow);
    col.ants = (out.match(/count mr = (\d+)/) || [])[1];
    await page.waitForTimeout(3000);  // the first frames of a new meadow make its pictures
    col.gl = await page.evaluate(() => {
      const a = window.antmeadowGL && window.antmeadowGL.getContextAttributes();
      const version = window.antmeadowGL instanceof WebGL2RenderingContext ? "WebGL 2" : "WebGL 1";
      return a ? `${version}: ` + (["alpha", "depth", "stencil", "antialias", "premultipliedAlpha",
        "preserveDrawingBuffer"].filter((k) => a[k]).join(" ") || "none") : "no WebGL";
    });
    col.canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return `${c.width} x ${c.height}`;
    });
    col.rates = [];
    for (const rate of rates) col.rates.push(await frames(browser, page, cdp, rate));
    col.snapshots = [];
    for (const rate of snapshotRates) col.snapshots.push(await snapshotKeep(page, cdp, rate));
    col.canvasAfter = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return `${c.width} x ${c.height}`;
    });
    await context.close();
    loadAt.push(os.loadavg()[0]);
  }
} finally {
  await browser.close();
  await server.close();
}

const table = [["measure", ...views.map((v) => v.name), "goal"]];
const row = (name, f, goal = "") => table.push([name, ...cols.map(f), goal]);
const startRows = () => {
  row(`time to the menu, 1x / 4x / mobile network (first visits: ${starts} / ${starts} / ${netStarts})`,
      (c) => c.menu, "≤ 1.5 / ≤ 2 / ≤ 8 s");
  row("the start at 1x: the game's files in / its code runs / first picture / menu", (c) => c.steps);
  row("the start at 4x: the game's files in / its code runs / first picture / menu", (c) => c.slowSteps);
  row("compressed bytes, before the menu (mobile network) / first visit in all", (c) => c.bytes, "≤ 1.5 / ≤ 3.5 MB");
};
if (onlyStart) startRows();
else {
  row("workers in the colony", (c) => c.ants);
  for (const [i, rate] of rates.entries()) {
    const goal = rate === 6 ? "≥ 59 fps, 95th ≤ 17.5 ms" : "";
    row(`${rate}x CPU: fps, frame mean / 95th`,
        (c) => `${c.rates[i].fps.toFixed(1)} fps, ${ms(c.rates[i].mean)} / ${ms(c.rates[i].p95)} ms`, goal);
  }
  row("main thread a frame (TaskDuration), 1x / 4x / 6x",
      (c) => c.rates.map((r) => r.task.toFixed(2)).join(" / ") + " ms", "≤ 1.5 / ≤ 5 / ≤ 8 ms");
  for (const [i, rate] of rates.entries())
    row(`longest frame at ${rate}x; traced, what took it`,
        (c) => `${ms(c.rates[i].longest)} ms; ${c.rates[i].cause}`);
  for (const [i, rate] of snapshotRates.entries())
    row(`a periodic snapshot's keep at ${rate}x`, (c) => c.snapshots[i],
        "no frame over 1.5x the median from storage");
  startRows();
  row("draw calls / texture uploads a frame, 1x / 4x / 6x",
      (c) => c.rates.map((r) => `${Math.round(r.draws)} / ${r.uploads.toFixed(1)}`).join(", "), "≤ 50 draws");
  row("GPU process CPU a frame, 1x", (c) => `${c.rates[0].gpu.toFixed(1)} ms`);
  row("canvas pixels, at the start / after 6x", (c) => `${c.canvas} / ${c.canvasAfter}`);
  row("WebGL context", (c) => c.gl);
}
console.log(`\nThe whole site, compressed: ${mb(siteBytes(site))} MB. ` +
            `Load average: ${loadAt.map((l) => l.toFixed(1)).join(", ")} (start, after each view) on ${os.cpus().length} cores.\n`);
for (const [i, r] of table.entries()) {
  console.log(`| ${r.join(" | ")} |`);
  if (i === 0) console.log(`|${r.map(() => "---").join("|")}|`);
}
