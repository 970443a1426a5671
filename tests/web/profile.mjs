// Where the page's main thread spends a frame of the largest colony: a CPU
// profile (CDP's sampling profiler) of a few seconds of frames at each CPU
// rate, summed by function, self time and time with callees, in ms a frame.
// Meant for a build whose wasm keeps its function names
// (scripts/web-profile.sh makes one); any site works, with wasm functions
// then named by number.
//   node profile.mjs STORE_SCRIPT
// Settings (environment): ANTMEADOW_WEB the site (build/web), PROFILE_VIEW
// turned or upright (upright), PROFILE_RATES (1,4), PROFILE_SECONDS (5),
// PROFILE_TOP rows shown (40).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";
import { launch } from "./browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ANTMEADOW_WEB || path.join(root, "build/web");
const meadow = fs.readFileSync(process.argv[2], "utf8");
const view = (process.env.PROFILE_VIEW || "upright") === "turned" ? { width: 915, height: 412 }
                                                                   : { width: 412, height: 915 };
const rates = (process.env.PROFILE_RATES || "1,4").split(",").map(Number);
const seconds = Number(process.env.PROFILE_SECONDS || 5);
const top = Number(process.env.PROFILE_TOP || 40);

// The frame's parts, each the outermost function of its samples that one
// of these names (else the innermost of those marked as around the others):
// the game, the drawing, the rest of the page's frame, the audio mixing, and
// what the browser does around them.
const parts = [
  ["the game (Engine::frame)", /^pf::Engine::frame\(/],
  ["the drawing (Renderer::draw)", /^pf::render::Renderer::draw\(/],
  ["present (SDL_RenderPresent)", /^SDL_RenderPresent$/],
  ["sound (Sound::sync)", /^pf::render::Sound::sync/],
  ["the canvas's size (update_size)", /update_size/],
  ["events (SDL_PollEvent)", /^SDL_PollEvent$/],
  ["storage (save_storage)", /save_storage|start_copy|keep_journal/],
  ["the page's frame, other", /^pf::web::\(anonymous namespace\)::frame\(\)$/, true],
  ["audio mixing (ScriptProcessor)", /onaudioprocess/],
  ["the main loop's runner", /Browser_mainLoop_runner/, true],
];

// Self and total (with callees) time by function, µs, from a CDP profile;
// a function that calls itself counts once in its total.
function byFunction(profile) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const hits = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const dt = profile.timeDeltas[i + 1] ?? 0;  // a sample lasts until the next one
    hits.set(profile.samples[i], (hits.get(profile.samples[i]) || 0) + dt);
  }
  const name = (n) => {
    const f = n.callFrame;
    const where = f.url ? path.basename(f.url.split("?")[0]) : "";
    return (f.functionName || "(anonymous)") + (where && !/\.wasm/.test(where) ? ` [${where}]` : "");
  };
  const self = new Map(), total = new Map(), part = new Map();
  let all = 0;
  for (const [id, us] of hits) {
    all += us;
    const n = nodes.get(id);
    self.set(name(n), (self.get(name(n)) || 0) + us);
    const seen = new Set();
    let outer = null, around = null;
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const k = name(nodes.get(at));
      const p = parts.find(([, re]) => re.test(k));
      if (p && p[2]) around = around || p[0];
      else if (p) outer = p[0];
      if (seen.has(k)) continue;
      seen.add(k);
      total.set(k, (total.get(k) || 0) + us);
    }
    if (!outer) outer = around;
    if (!outer) outer = /^\(/.test(name(n)) ? name(n) : "other script";
    part.set(outer, (part.get(outer) || 0) + us);
  }
  return { self, total, part, all };
}

const server = await serve(site);
const browser = await launch();
try {
  const context = await browser.newContext({
    viewport: view, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.scene && Module.scene() === 1, null,
                             { timeout: 120000, polling: 10 });
  await page.evaluate((script) => Module.sim(script + "\nscene 3\nstep 2\n"), meadow);
  await page.waitForTimeout(3000);  // the first frames of a new meadow make its pictures
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 50 });
  for (const rate of rates) {
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    await page.waitForTimeout(1500);
    const task = async () => (await cdp.send("Performance.getMetrics")).metrics
      .find((m) => m.name === "TaskDuration").value * 1000;
    const frames = () => page.evaluate(() => (Module.frameParts ? Module.frameParts() : ""));
    const count = (text) => text.trim().split("\n").filter((l) => l).map((l) => Number(l.split(" ")[0]));
    const before = await task();
    const startAt = await page.evaluate(() => performance.now());
    await cdp.send("Profiler.start");
    await page.waitForTimeout(seconds * 1000);
    const { profile } = await cdp.send("Profiler.stop");
    const endAt = await page.evaluate(() => performance.now());
    const taskMs = await task() - before;
    const n = count(await frames()).filter((t) => t >= startAt && t <= endAt).length || 1;
    const canvas = await page.evaluate(() => `${document.getElementById("canvas").width} x ` +
                                             `${document.getElementById("canvas").height}`);
    const { self, total, part, all } = byFunction(profile);
    const perFrame = (us) => (us / 1000 / n).toFixed(3);
    console.log(`\n## ${rate}x CPU, ${view.width} x ${view.height} (canvas ${canvas}), ${n} frames, ` +
                `TaskDuration ${(taskMs / n).toFixed(2)} ms a frame, sampled ${perFrame(all)} ms a frame, ` +
                `load ${os.loadavg()[0].toFixed(1)}`);
    console.log("\nms/frame | part");
    for (const [k, us] of [...part].filter(([k]) => k !== "(idle)").sort((a, b) => b[1] - a[1]))
      console.log(`${perFrame(us).padStart(8)} | ${k}`);
    console.log("\nself ms/frame | function");
    for (const [k, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`${perFrame(us).padStart(8)} | ${k}`);
    console.log("\ntotal ms/frame | function");
    for (const [k, us] of [...total].sort((a, b) => b[1] - a[1]).slice(0, top))
      console.log(`${perFrame(us).padStart(8)} | ${k}`);
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
