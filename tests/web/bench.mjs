// The web build's benchmark report (scripts/web-bench.sh): in headless
// chromium at a phone's viewport, the time from page load to the menu, the
// bytes a phone downloads (compressed, as the server sent them), and the
// frame time of the largest colony: the benchmark fixture's meadow put into
// the page's store through the runner, then the world loaded from it.
//   node bench.mjs STORE_SCRIPT
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";
import { launch } from "./browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ANTMEADOW_WEB || path.join(root, "build/web");
const meadow = fs.readFileSync(process.argv[2], "utf8");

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

const server = await serve(site);
const browser = await launch();
const rows = [];
try {
  // The start, first visits one after another (each in a fresh browser
  // profile, so nothing is cached): when the files are in, when the game's
  // code runs, when its first picture is drawn and when the menu is up.
  const starts = [];
  for (let run = 0; run < 7; ++run) {
    const context = await browser.newContext({
      viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.scene() === 1, null, { timeout: 30000, polling: 10 });
    const menu = await page.evaluate(() => performance.now());
    starts.push(await page.evaluate((menu) => {
      const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
      const files = performance.getEntriesByType("resource").filter((e) => /antmeadow\.(js|wasm|data)$/.test(e.name));
      return { "files in": Math.max(...files.map((e) => e.responseEnd)), "code runs": at("antmeadow:running"),
               "first picture": at("antmeadow:first-frame"), menu };
    }, menu));
    await context.close();
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const startRows = {};
  for (const key of Object.keys(starts[0])) {
    const xs = starts.map((s) => s[key]);
    startRows[key] = { "median ms": Math.round(median(xs)), "fastest ms": Math.round(Math.min(...xs)),
                       "slowest ms": Math.round(Math.max(...xs)) };
  }
  console.log(`The start at 412x915, ${starts.length} first visits:`);
  console.table(startRows);

  for (const [width, height] of [[915, 412], [412, 915]]) {
    const context = await browser.newContext({
      viewport: { width, height }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
    });
    // The draw calls the page sends to WebGL, and the context it draws in.
    await context.addInitScript(() => {
      window.antmeadowDraws = 0;
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (...a) {
        const c = get.apply(this, a);
        if (c && /webgl/.test(a[0])) window.antmeadowGL = c;
        return c;
      };
      for (const C of [WebGLRenderingContext, WebGL2RenderingContext])
        for (const name of ["drawArrays", "drawElements"]) {
          const call = C.prototype[name];
          C.prototype[name] = function (...a) {
            ++window.antmeadowDraws;
            return call.apply(this, a);
          };
        }
    });
    const page = await context.newPage();
    const before = server.sent.bytes;
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.scene() === 1, null, { timeout: 30000, polling: 10 });
    const menu = await page.evaluate(() => performance.now());
    // What the first visit downloads: the page's files (the service worker
    // fetches them once more into its cache; that second copy is left out).
    await page.waitForTimeout(1000);
    const files = await page.evaluate(() =>
      performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))
        .map((e) => e.encodedBodySize || 0).reduce((a, b) => a + b, 0));
    const served = server.sent.bytes - before;
    // The largest colony: its store keys, then the world loaded from them.
    const out = await page.evaluate((script) => Module.sim(script + "\nscene 3\nstep 2\ncount mr\n"), meadow);
    const ants = (out.match(/count mr = (\d+)/) || [])[1];
    await page.waitForTimeout(3000);  // the first frames of a new meadow make its pictures
    const gl = await page.evaluate(() => {
      const a = window.antmeadowGL && window.antmeadowGL.getContextAttributes();
      return a ? ["alpha", "depth", "stencil", "antialias", "premultipliedAlpha", "preserveDrawingBuffer"]
        .filter((k) => a[k]).join(" ") || "none" : "no WebGL";
    });
    const cpuBefore = browserCpu();
    const { times: frames, draws } = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const drawsBefore = window.antmeadowDraws;
      let last = performance.now();
      const end = last + 6000;
      const step = (now) => {
        times.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(step);
        else done({ times, draws: window.antmeadowDraws - drawsBefore });
      };
      requestAnimationFrame(step);
    }));
    const cpuAfter = browserCpu();
    const gpuCpu = (cpuAfter["gpu-process"] || 0) - (cpuBefore["gpu-process"] || 0);
    frames.sort((a, b) => a - b);
    const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
    const p95 = frames[Math.floor(frames.length * 0.95)];
    rows.push({ viewport: `${width}x${height} at 2.625`, workers: Number(ants),
                "menu after ms": Math.round(menu), "downloaded MB": +(files / 1e6).toFixed(2),
                "served MB (with the cache's copy)": +(served / 1e6).toFixed(2),
                "frame ms (mean)": +mean.toFixed(1), "frame ms (95th)": +p95.toFixed(1),
                "frames a second": +(1000 / mean).toFixed(1),
                "draw calls a frame": Math.round(draws / frames.length),
                "GPU process CPU ms a frame": +(gpuCpu / frames.length).toFixed(1),
                "WebGL context has": gl,
                "load average": os.loadavg()[0].toFixed(1) });
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.table(rows);
