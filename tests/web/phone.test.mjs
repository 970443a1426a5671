// The web build on a phone, in one browser engine (ANTMEADOW_ENGINE:
// chromium, firefox or webkit; ctest runs one test for each), with touch, at
// a phone's viewport held upright and then turned. Each step is driven by
// fingers on the canvas through the engine's driver (drivers/engines.mjs)
// and checked through the scenario runner inside the page (Module.sim); a
// screenshot of each step goes to build/web-test/. The page's asks of a
// phone's browser (full screen, sound after a gesture) and a browser that
// refuses to keep the saved game are checked after.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";
import { start } from "./drivers/engines.mjs";
import { launchPersistent } from "./browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.ANTMEADOW_WEB || path.join(root, "build/web");
const shots = path.join(root, "build/web-test");
const ratio = 2.625;

const engineName = process.env.ANTMEADOW_ENGINE || "chromium";

let server, engine;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no web build in ${site} (scripts/web.sh)`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(site);
  engine = await start(engineName, { site });
  console.log(`# ${engine.name}: ${await engine.version}`);
});
after(async () => {
  await engine?.close();
  await server?.close();
});

// What a phone's browser does that headless chromium does not, and what the
// page asks of it, run in every document before the page's own script:
// - sound: every AudioContext starts suspended, and only a resume() called
//   during a gesture (a transient user activation) starts it, as on a phone;
// - full screen: each call to requestFullscreen is recorded (with the scene
//   on screen) and passed on, where the driver keeps the phone's viewport
//   through it (Firefox's window would leave the phone's size).
function phoneBrowser({ passFullscreenOn }) {
  // The canvas's pixel ratio follows the frames, which this machine's
  // software GL makes slow: every page holds it at the device's as soon as
  // the game runs, so that taps land where the test aims them.
  const hold = setInterval(() => {
    if (window.Module && Module.pixelRatio && Module.pixelRatio(devicePixelRatio) > 0) clearInterval(hold);
  }, 10);
  window.audioContexts = [];
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
      window.audioContexts.push(this);
    }
    resume() {
      if (!navigator.userActivation || navigator.userActivation.isActive) return super.resume();
      return Promise.reject(new DOMException("not allowed to start", "NotAllowedError"));
    }
  };
  window.fullscreenAsks = [];
  const ask = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (options) {
    window.fullscreenAsks.push({ element: this.tagName, options });
    return passFullscreenOn ? ask.call(this, options) : Promise.resolve();
  };
}

// A phone's downloads and its file picker, kept in the page: a download
// (a link with a file name to a blob) is kept in window.downloads instead of
// saved, and a file input's picker is counted in window.fileAsks instead of
// opened; the test then hands the input a file itself (offerFile).
function filesInPage() {
  window.downloads = [];
  window.fileAsks = 0;
  const click = HTMLElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download || !this.href.startsWith("blob:")) return click.call(this);
    const name = this.download;
    fetch(this.href).then((r) => r.arrayBuffer())
      .then((b) => window.downloads.push({ name, bytes: new Uint8Array(b) }));
  };
  HTMLInputElement.prototype.click = function () {
    if (this.type !== "file") return click.call(this);
    window.fileAsks++;
  };
}

// One phone in the engine under test: a browser profile of its own at a
// phone's viewport with touch, and its first tab, with the game's steps.
async function phone(width, height, init = []) {
  const device = await engine.phone({
    width, height, ratio, url: server.url,
    init: [[phoneBrowser, { passFullscreenOn: engine.name !== "firefox" }], [filesInPage], ...init],
  });
  return game(device, await device.open());
}

// The steps of a game in one tab, all through the engine's driver.
function game(device, tab) {
  const { width, height } = tab;
  const sim = (script) => tab.evaluate((s) => Module.sim(s), script);
  // A value the runner reads: `get PATH` prints "PATH = VALUE".
  const get = async (p) => {
    const out = await sim(`get ${p}`);
    const m = out.match(/ = (.*)\n?$/);
    assert.ok(m, `cannot read ${p}: ${out}`);
    const v = m[1].trim();
    if (v.startsWith('"')) return JSON.parse(v);
    return v === "true" ? true : v === "false" ? false : Number.isNaN(Number(v)) ? v : Number(v);
  };
  const count = async (tag) => Number((await sim(`count ${tag}`)).match(/= (\d+)/)[1]);
  // Taps the middle of a widget (its rectangle is in canvas pixels).
  const tapWidget = async (p) => {
    const [x, y, w, h] = await Promise.all(["x", "y", "w", "h"].map((k) => get(`${p}/rect.${k}`)));
    await tab.tap((x + w / 2) / tab.ratio, (y + h / 2) / tab.ratio);
  };
  // Where a world object stands on the page, through the main camera.
  const onScreen = async (p) => {
    const [wx, wy, cx, cy, size] = await Promise.all([
      get(`${p}/pos.x`), get(`${p}/pos.y`),
      get(`"Main Camera"/pos.x`), get(`"Main Camera"/pos.y`), get(`"Main Camera"/camera.size`),
    ]);
    // The orthographic size is half of what the shorter side shows.
    const ppu = Math.min(width, height) / (2 * size);
    return [width / 2 + (wx - cx) * ppu, height / 2 - (wy - cy) * ppu];
  };
  const shot = (name) => tab.shot(path.join(shots, `${engine.name}-${width}x${height}-${name}.png`));
  const audio = () => tab.evaluate(() => window.audioContexts.map((c) => c.state));
  const fullscreenAsks = () => tab.evaluate(() => window.fullscreenAsks);
  // The menu is up and has drawn (shown its buttons): some engines give the
  // scene before its first frame.
  const menu = async (what = "the menu") => {
    await tab.until(() => window.Module && Module.scene() === 1, what);
    await tab.frames(2);
  };
  // The file a player picks in the file picker the page opened: the bytes
  // of a download the page made (its number), or a text.
  const offerFile = (what) => tab.evaluate(({ download, text }) => {
    const input = document.getElementById("import-file");
    const body = download === undefined ? text : window.downloads[download].bytes;
    const file = new File([body], "picked.save");
    Object.defineProperty(input, "files", { value: [file], configurable: true });
    input.onchange();
  }, what);
  const noErrors = async (ignore) => {
    const errors = (await tab.consoleErrors()).filter((e) => !ignore?.test(e));
    assert.deepEqual(errors, [], "no console errors");
  };
  return { device, tab, sim, get, count, tapWidget, onScreen, shot, audio, fullscreenAsks, menu, offerFile, noErrors,
           close: () => device.close() };
}

for (const [width, height] of [[412, 915], [915, 412]]) {
  test(`a game on a phone at ${width} x ${height}`, async (t) => {
    const p = await phone(width, height);
    const { tab, get, count } = p;
    try {
      await t.test("the page loads with no console error and reaches the menu", async () => {
        await tab.goto();
        await p.menu("the menu");
        // No gesture yet: the game's sound is open but the browser holds it.
        assert.deepEqual(await p.audio(), ["suspended"], "one audio context, held until a gesture");
        assert.deepEqual(await p.fullscreenAsks(), []);
        // The canvas fills the viewport at the device pixel ratio.
        const size = await tab.evaluate(() => {
          const c = document.getElementById("canvas");
          return [c.width, c.height, devicePixelRatio];
        });
        assert.equal(size[2], tab.ratio, "the pixel ratio the driver set");
        assert.ok(Math.abs(size[0] - width * tab.ratio) <= 1 && Math.abs(size[1] - height * tab.ratio) <= 1,
          `canvas ${size} for ${width} x ${height} at ${tab.ratio}`);
        assert.equal(await get("bt3/shown"), true, "New game shows on a first start");
        assert.equal(await tab.evaluate(() => document.getElementById("load").hidden), true,
          "the load screen is gone once the game draws");
        // The menu comes up with its own files; the meadow's are asked for
        // only once the game draws, and come in behind it.
        const order = await tab.evaluate(() => ({
          drawn: performance.getEntriesByName("antmeadow:first-frame")[0]?.startTime,
          asked: performance.getEntriesByType("resource").find((e) => /\/meadow\.data$/.test(e.name))?.startTime,
        }));
        assert.ok(order.asked === undefined || order.asked >= order.drawn,
          `the meadow's files are asked for after the first picture (${JSON.stringify(order)})`);
        await tab.until(() => performance.getEntriesByName("antmeadow:meadow").length > 0, "the meadow's files");
        await p.shot("1-menu");
        await p.noErrors();
      });

      await t.test("at a lower pixel ratio the canvas holds fewer pixels and the menu stays in place", async () => {
        const canvas = () => tab.evaluate(() => {
          const c = document.getElementById("canvas");
          return { w: c.width, h: c.height, look: c.style.imageRendering };
        });
        // The button's rectangle in CSS pixels.
        const button = async (at) => (await Promise.all(["x", "y", "w", "h"].map((k) => get(`bt3/rect.${k}`))))
          .map((v) => v / at);
        const before = await button(tab.ratio);
        const low = Math.min(tab.ratio, 1.75);
        assert.equal(await tab.evaluate((r) => Module.pixelRatio(r), low), low);
        await tab.frames(3);
        const drawn = await canvas();
        assert.ok(Math.abs(drawn.w - width * low) <= 1 && Math.abs(drawn.h - height * low) <= 1,
          `canvas ${drawn.w} x ${drawn.h} at ${low}`);
        if (low < tab.ratio) assert.equal(drawn.look, "auto", "the browser smooths the canvas it stretches");
        const after = await button(low);
        for (const [i, v] of after.entries())
          assert.ok(Math.abs(v - before[i]) <= 1, `New game at ${after} CSS px, was ${before}`);
        await p.shot("1-menu-at-1.75");
        assert.equal(await tab.evaluate((r) => Module.pixelRatio(r), tab.ratio), tab.ratio);
        await tab.frames(3);
        const back = await canvas();
        assert.ok(Math.abs(back.w - width * tab.ratio) <= 1, `canvas ${back.w} back at ${tab.ratio}`);
        assert.equal(back.look, "", "each pixel as drawn at the device's ratio");
        await p.noErrors();
      });

      await t.test("a tap on New game starts a game and taps turn the tutorial's pages", async () => {
        await p.tapWidget("bt3");
        // The first tap starts the sound and, on the menu, asks for the full
        // screen (a finger does; a mouse keeps the window).
        await tab.until(() => window.audioContexts[0].state === "running", "the sound to start at the first tap", 5000);
        assert.deepEqual(await p.audio(), ["running"], "the sound starts at the first tap");
        const asks = tab.tapIs === "finger" ? [{ element: "HTML", options: { navigationUI: "hide" } }] : [];
        assert.deepEqual(await p.fullscreenAsks(), asks);
        await tab.until(() => Module.scene() === 3, "the world scene");
        await tab.frames(5);
        assert.equal(await get("TEACH/active"), true);
        await p.shot("2-tutorial");
        for (let page = 1; page <= 5; ++page) {
          // Held upright, the phone shows the pages drawn for that shape.
          const shape = width < height ? "_tall" : "";
          assert.equal(await get("TEACH/sprite"), `tutorial_${page}${shape}`);
          await p.tapWidget("TEACH/next");
        }
        assert.equal(await get("TEACH/active"), false);
        assert.equal((await p.fullscreenAsks()).length, asks.length, "the full screen is asked for once");
        await tab.frames(30);
        await p.shot("2-world");
        // The README's picture of this phone: the page as its viewport shows it.
        if (engine.name === "chromium")
          await tab.page.screenshot({ path: path.join(shots, `phone-${width < height ? "portrait" : "landscape"}.png`),
                                      scale: "css" });
        await p.noErrors();
      });

      await t.test("a tap on the entrance opens the home panel, and its order button orders a worker", async () => {
        const [x, y] = await p.onScreen("luch");
        await tab.tap(x, y);
        assert.equal(await get("home/active"), true);
        await p.shot("3-home");
        // The meadow stands still meanwhile, so no worker brings food home
        // between the two reads of the food store.
        await p.sim("timescale 0");
        const food = await get("mi/manager.eat");
        // The order button lies in the panel's scrolling body, which takes a
        // press as the start of a drag and presses the button when the finger
        // lifts without moving.
        await p.tapWidget("buyr");
        assert.equal(await get("mi/manager.dm"), 1, "one worker waits in the queue");
        assert.ok(await get("mi/manager.eat") < food, "the worker was paid for");
        await p.sim("timescale 1.5");
        await p.shot("3-ordered");
        // The panel's close button; where the panel is wider than a narrow
        // screen it may lie outside it, and the runner presses it instead.
        const [clx, clw] = [await get("home/cl/rect.x"), await get("home/cl/rect.w")];
        if (clx >= 0 && clx + clw <= width * tab.ratio) await p.tapWidget("home/cl");
        else await p.sim("click home/cl");
        assert.equal(await get("home/active"), false);
        await p.noErrors();
      });

      await t.test("a drag pans and a pinch zooms the camera", async (st) => {
        const cam = `"Main Camera"`;
        // No raid draws near meanwhile: its warning on the meadow would take the fingers.
        await p.sim("set raid/raid.t 100000");
        const x0 = await get(`${cam}/pos.x`), size0 = await get(`${cam}/camera.size`);
        // A phone's screen (a coarse pointer, its size known) starts closer
        // in than the usual view of 10; the steps below read the size they find.
        const coarse = await tab.evaluate(() => matchMedia("(pointer: coarse)").matches);
        st.diagnostic(`start size ${size0}${coarse ? "" : " (the engine reports a fine pointer)"}`);
        if (coarse) assert.ok(size0 > 6 && size0 < 7, `a phone 65 mm across starts at about 6.5 (${size0})`);
        // The drag starts on open meadow above the anthill: a finger on its
        // entrance would open the home panel, and a pinch over a panel
        // zooms nothing.
        const [cx, cy] = [width / 2, height / 4];
        await tab.drag(Array.from({ length: 9 }, (_, k) => [cx - k * 12, cy]));
        const x1 = await get(`${cam}/pos.x`);
        assert.ok(x1 > x0 + 0.5, `a drag to the left moves the view right (${x0} -> ${x1})`);
        assert.equal(await get("home/active"), false, "the drag opened no panel");
        // Two fingers closing in zoom out (the orthographic size grows),
        // spreading apart zoom in; one above the other across the middle of
        // the screen, clear of the panels along its sides.
        await tab.pinch(150, 60, 6);
        const size1 = await get(`${cam}/camera.size`);
        assert.ok(size1 > size0, `a pinch inwards zooms out (${size0} -> ${size1})`);
        await tab.pinch(60, 150, 4);
        const size2 = await get(`${cam}/camera.size`);
        assert.ok(size2 < size1, `a pinch outwards zooms in (${size1} -> ${size2})`);
        await p.shot("4-camera");
        await p.noErrors();
      });

      await t.test("a goal reached is told on the line under the counters, which opens the goals", async () => {
        // Five raids survived reach the first raid goal: the line says so.
        await p.sim("store set glraid5 int 0");
        await tab.frames(2);
        await p.sim("store set raidwon int 5");
        await tab.frames(3);
        assert.match(await p.sim("store get glraid5"), /= int 1\n/);
        assert.equal(await get("goal_next/active"), true);
        assert.equal(await get("goal_next/text"), "Goal reached: Survive 5 raids");
        await p.shot("4-goal");
        // A finger on the line pauses the game and opens the goals panel.
        await p.tapWidget("goal_next");
        assert.equal(await get("goals_panel/active"), true);
        assert.equal(await get('"goal 0"/text'), "Survive 5 raids: done");
        await p.sim('click "goals_panel close"');
        assert.equal(await get("panelpaus/active"), true);
        await p.sim("click poff");
        assert.equal(await get("panelpaus/active"), false);
        await p.noErrors();
      });

      await t.test("a reload shows Continue, and continuing brings back the same food and ants", async () => {
        // Hiding the page pauses and saves, as leaving it on a phone does.
        // The frames are held first, so what the test reads is what was
        // saved: no frame of play comes between the two on a slow machine.
        await tab.evaluate(() => Module.runFrames(false));
        const lastFrame = () => tab.evaluate(() => Module.frameParts().trim().split("\n").pop().split(" ")[0]);
        const held = await lastFrame();
        const food = await get("mi/manager.eat");
        const ants = {};
        for (const tag of ["m", "mr", "mv", "mh"]) ants[tag] = await count(tag);
        assert.equal(await tab.evaluate(() => Module.hide()), true, "the save reached IndexedDB");
        assert.equal(await lastFrame(), held, "no frame ran while the frames were held");
        await tab.reload();
        await p.menu("the menu after the reload");
        assert.equal(await get("bt1/shown"), true, "Continue shows");
        assert.match(await p.sim("store get eat"), new RegExp(`= int ${food}\n`), "the saved game's food");
        await p.shot("5-menu");
        await p.tapWidget("bt1");
        // The frames are held while the meadow loads, then stepped by the
        // runner, with no time passing, until the world's creation hooks
        // have run, so no moment of play (a worker coming home, an ant
        // hatching) comes between the snapshot and the check. The hold is made in the page in the same
        // turn that sees the loading screen: asked for a round trip later,
        // the meadow could already have loaded and played a few frames.
        await tab.until(() => {
          if (Module.scene() !== 2) return false;
          Module.runFrames(false);
          return true;
        }, "the loading screen");
        for (let k = 0; k < 600 && (await tab.evaluate(() => Module.scene())) !== 3; ++k)
          await p.sim("step 1 0");
        await p.sim("step 1 0");
        assert.equal(await get("mi/manager.eat"), food);
        for (const tag of Object.keys(ants)) assert.equal(await count(tag), ants[tag], `ants tagged ${tag}`);
        await tab.evaluate(() => Module.runFrames(true));
        await tab.frames(5);
        await p.shot("5-continued");
        await p.noErrors();
      });

      await t.test("the pause panel exports the colony as a download and imports it back", async () => {
        // The colony as the player leaves it: what the download must hold.
        await p.sim("set mi/manager.eat 4321");
        await p.tapWidget("pon");
        assert.equal(await get("panelpaus/active"), true);
        await p.tapWidget("export_save");
        await tab.until(() => window.downloads.length === 1, "the download");
        const name = await tab.evaluate(() => window.downloads[0].name);
        assert.match(name, /^antmeadow-\d{4}-\d\d-\d\d\.save$/);
        assert.equal(await get("carry_note/text"), "The save is in your downloads");
        await p.shot("7-exported");
        // Play goes on and the food is spent, and saved (hiding the page
        // saves and pauses); then the player brings the export back.
        await p.tapWidget("poff");
        await p.sim("set mi/manager.eat 5");
        assert.equal(await tab.evaluate(() => Module.hide()), true, "the save reached IndexedDB");
        assert.equal(await get("panelpaus/active"), true);
        // A file that is no save is refused, and the game is kept.
        await p.tapWidget("import_save");
        assert.equal(await get("import_confirm/active"), true, "import asks first");
        await p.tapWidget(`"import_confirm yes"`);
        assert.equal(await tab.evaluate(() => window.fileAsks), 1, "the file picker opened");
        await p.offerFile({ text: "eat=99999\n" });
        await tab.until(() => /shown = true/.test(Module.sim("get carry_note/shown")) &&
                              /not imported/.test(Module.sim("get carry_note/text")), "the refusal");
        assert.equal(await get("carry_note/text"),
          "The save was not imported: it is not an antmeadow save. Your game is kept as it was.");
        assert.equal(await get("mi/manager.eat"), 5);
        assert.equal(await tab.evaluate(() => Module.scene()), 3, "the game goes on");
        await p.shot("7-refused");
        // The export: the game goes back to the menu, whose Continue plays it.
        await p.tapWidget("import_save");
        await p.tapWidget(`"import_confirm yes"`);
        await p.offerFile({ download: 0 });
        await p.menu("the menu after the import");
        assert.equal(await get("carry_note/text"), "Save imported");
        assert.equal(await get("bt1/shown"), true, "Continue shows");
        await p.shot("7-imported");
        await p.tapWidget("bt1");
        await tab.until(() => Module.scene() === 3, "the world scene");
        await tab.frames(5);
        const food = await get("mi/manager.eat");
        assert.ok(food >= 4321 && food < 4400, `the exported colony's food (${food})`);
        await p.noErrors();
      });

      // The driver's network switch and its second tab's address are
      // Chromium's own.
      await t.test("offline it opens from the cache; Community opens a tab and Quit says the tab can be closed",
                   { skip: engine.name !== "chromium" && "the driver cannot take the page offline" }, async () => {
        const { page, context } = tab;
        // The service worker has cached the build: the page opens without a network.
        await page.evaluate(() => navigator.serviceWorker.ready);
        await context.setOffline(true);
        await page.reload();
        await p.menu("the menu offline");
        await p.shot("6-offline-menu");
        // The meadow's files too: the world can be played offline.
        await tab.until(() => performance.getEntriesByName("antmeadow:meadow").length > 0,
          "the meadow's files from the cache");
        // This third start shows the house card over the menu; it ends by itself.
        await page.waitForTimeout(7000);
        // The community page, served here in place of its host.
        await context.setOffline(false);
        await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (r) =>
          r.fulfill({ contentType: "text/html", body: "<title>community</title>" }));
        const popup = context.waitForEvent("page", { timeout: 10000 });
        await p.tapWidget("ss");
        const other = await popup;
        await other.waitForLoadState();
        assert.match(other.url(), /^https:\/\/.*community/, "the community page, in a tab of its own");
        assert.ok(await page.evaluate(() => Module.scene() === 1), "the game stays in its own tab");
        await other.close();
        await p.tapWidget("exidos");
        await page.waitForSelector("#note:not([hidden])", { timeout: 10000 });
        assert.equal(await page.textContent("#note"), "antmeadow is saved. You can close this tab.");
        await p.shot("6-quit");
        await p.noErrors(/fetch|network|ERR_INTERNET/i);
      });
    } finally {
      await p.close();
    }
  });
}

// WebKitGTK's driver touches with a mouse, so it can't tell the two apart here.
test("before the menu a tap starts the sound but asks for no full screen, and a mouse never does",
     { skip: engineName === "webkit" && "the driver's touches reach the page as a mouse" }, async () => {
  const p = await phone(412, 915);
  const { tab } = p;
  try {
    await tab.goto();
    // The splash, held while it is tapped: the sound opens after its first picture.
    await tab.until(() => window.Module && Module.scene() === 0 && window.audioContexts.length > 0, "the splash");
    await tab.evaluate(() => Module.runFrames(false));
    await tab.tap(206, 450);
    await tab.until(() => window.audioContexts[0].state === "running", "the sound", 5000);
    assert.deepEqual(await p.fullscreenAsks(), [], "no full screen over the splash");
    await tab.evaluate(() => Module.runFrames(true));
    await p.menu("the menu");
    // A mouse on the menu (a desktop browser, or a phone with a mouse) keeps the window.
    await tab.page.mouse.click(206, 120);
    await tab.frames(3);
    assert.deepEqual(await p.fullscreenAsks(), []);
    await tab.tap(206, 120);
    assert.equal((await p.fullscreenAsks()).length, 1, "the first finger on the menu asks");
    await p.noErrors();
  } finally {
    await p.close();
  }
});

// No WebGL, as on an old phone or with the graphics turned off.
function noWebGL() {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
  };
}

// The phone's Back is the browser's history Back, which each engine's driver
// gives as tab.back() where it can.
test("Back closes a panel and pauses, a panel that appears by itself waits a moment, and Back leaves only from the menu", async (t) => {
  const p = await phone(412, 915);
  const { tab, get, sim } = p;
  try {
    if (!tab.back) {
      t.skip(`${engine.name}: ${tab.noBack || "the driver has no history Back"}`);
      return;
    }
    const scene = () => tab.evaluate(() => Module.scene());
    // A page before the game's in the history, for the last Back to go to
    // (Firefox puts the first page in place of the tab's first blank one).
    await tab.goto("about:blank");
    await tab.goto();
    await p.menu();
    await p.tapWidget("bt3");
    await tab.until(() => Module.scene() === 3, "the world scene");
    await tab.frames(5);
    await sim("click TEACH/next\n".repeat(5));
    await tab.frames(3);
    // A panel open: Back closes it, and the page stays.
    const [x, y] = await p.onScreen("luch");
    await tab.tap(x, y);
    assert.equal(await get("home/active"), true);
    await tab.back();
    await tab.frames(3);
    assert.equal(await get("home/active"), false, "Back closed the home panel");
    assert.equal(await scene(), 3, "the game is still on");
    // In the meadow Back pauses; on the pause panel it resumes.
    await tab.back();
    await tab.frames(3);
    assert.equal(await get("panelpaus/active"), true, "Back paused the game");
    await tab.back();
    await tab.frames(3);
    assert.equal(await get("panelpaus/active"), false, "Back closed the pause panel");
    // The anthill falls under the finger: for a moment New game takes no tap.
    await sim("set mi/manager.hp 0\nstep 2");
    assert.equal(await get("gameover/active"), true);
    // Where New game stands is read first, and the panel shown again just
    // before the finger comes: a driver's round trips (WebKit's are slow)
    // would otherwise outlast the moment.
    const [nx, ny, nw, nh] = await Promise.all(["x", "y", "w", "h"].map((k) => get(`"gameover new"/rect.${k}`)));
    await sim("set gameover/active false\nstep 1\nset gameover/active true\nstep 1");
    await tab.tap((nx + nw / 2) / tab.ratio, (ny + nh / 2) / tab.ratio);
    assert.equal(await scene(), 3, "the tap that came at once started nothing");
    assert.match(await sim("store get sav"), /= int 0\n/);
    await new Promise((r) => setTimeout(r, 1000));
    await p.tapWidget('"gameover new"');
    await tab.until(() => /= int 1/.test(Module.sim("store get sav")), "the new game");
    await p.noErrors();
    // From the main menu Back leaves the page, the game saved.
    await sim("scene 1\nstep 2");
    await p.menu();
    await tab.back();
    await tab.until(() => !window.Module, "the page left", 10000);
  } finally {
    await p.close();
  }
});

test("a browser the game can't draw in is told so on the load screen", async () => {
  const p = await phone(412, 915, [[noWebGL]]);
  const { tab } = p;
  try {
    await tab.goto();
    await tab.until(() => /can't start/.test(document.getElementById("load-text").textContent), "the message");
    assert.equal(await tab.evaluate(() => document.getElementById("load-text").textContent),
      "antmeadow can't start in this browser. A recent Chrome, Firefox or Safari plays it.");
    assert.equal(await tab.evaluate(() => !document.getElementById("load").hidden), true);
    await p.shot("no-webgl");
  } finally {
    await p.close();
  }
});

// A browser that won't keep the saved game, run in every document of a
// phone before the page's script: `how`, or else what the page's
// localStorage names under "refuse" (so one phone can change it between loads).
function refuseStorage(how) {
  if (!location.protocol.startsWith("http")) return;  // a new tab's blank page has no storage
  const mode = how || localStorage.getItem("refuse");
  if (!mode) return;
  const open = IDBFactory.prototype.open;
  let opened = false;
  if (mode === "open throws") {
    IDBFactory.prototype.open = () => { throw new DOMException("The operation is insecure.", "SecurityError"); };
  } else if (mode === "open fails" || mode === "first open fails") {
    IDBFactory.prototype.open = function (...args) {
      if (mode === "first open fails" && opened) return open.apply(this, args);
      opened = true;
      const request = new EventTarget();
      request.error = new DOMException("The database could not be opened.", "UnknownError");
      setTimeout(() => request.onerror?.call(request, new Event("error", { cancelable: true })));
      return request;
    };
  } else if (mode === "quota") {
    IDBObjectStore.prototype.put = () => { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
  }
}

const refusals = [
  { how: "open fails", why: "the browser refuses to keep it" },     // IndexedDB's open request fails
  { how: "open throws", why: "the browser refuses to keep it" },    // private browsing refusing at once
  { how: "quota", why: "the browser's storage is full" },           // every write refused
];
for (const { how, why } of refusals) {
  test(`when the browser refuses storage (${how}) play goes on and the game says why`, async () => {
    const p = await phone(412, 915, [[refuseStorage, how]]);
    const { tab, get } = p;
    try {
      await tab.goto();
      await p.menu("the menu");
      // A refused write is known after the first copy, within a second or so.
      await tab.until(() => /save_notice\/shown = true/.test(Module.sim("get save_notice/shown")), "the notice");
      assert.equal(await get("save_notice/text"), `Progress can't be saved: ${why}`);
      await p.shot(`refused-${how.replace(/ /g, "-")}`);
      await p.tapWidget("bt3");
      await tab.until(() => Module.scene() === 3, "the world scene");
      await tab.frames(5);
      await p.sim("click TEACH/next\n".repeat(5));
      assert.equal(await get("TEACH/active"), false);
      await tab.frames(10);
      // Hiding the page pauses and saves: the pause panel says why it was not kept.
      assert.equal(await tab.evaluate(() => Module.hide()), false, "nothing reached IndexedDB");
      assert.equal(await get("panelpaus/active"), true);
      await tab.frames(3);
      assert.equal(await get("save_notice/text"), `Progress can't be saved: ${why}`);
      assert.equal(await get("save_notice/shown"), true);
      await p.tapWidget("poff");
      assert.equal(await get("panelpaus/active"), false, "play resumes");
      // Quit does not claim the game was saved.
      await tab.reload();
      await p.menu("the menu after the reload");
      await tab.until(() => /save_notice\/shown = true/.test(Module.sim("get save_notice/shown")), "the notice");
      await p.tapWidget("exidos");
      await tab.until(() => !document.getElementById("note").hidden, "the note", 10000);
      assert.equal(await tab.evaluate(() => document.getElementById("note").textContent),
        "This browser did not keep your progress. You can close this tab.");
      await p.noErrors();
    } finally {
      await p.close();
    }
  });
}

test("a saved game the browser would not give at the start is never overwritten", async () => {
  const p = await phone(412, 915, [[refuseStorage]]);
  const { tab, get, sim } = p;
  try {
    // A game saved with food 777.
    await tab.goto();
    await p.menu();
    await sim("click bt3");
    await tab.until(() => Module.scene() === 3, "the world scene");
    await tab.frames(5);  // the world's creation hooks have read the store
    await sim("set mi/manager.eat 777");
    assert.equal(await tab.evaluate(() => Module.hide()), true);
    // The next start can't read it: a new game is played meanwhile, in memory only.
    await tab.evaluate(() => localStorage.setItem("refuse", "first open fails"));
    await tab.reload();
    await p.menu();
    assert.equal(await get("bt1/shown"), false, "nothing to continue from");
    assert.equal(await get("save_notice/text"), "Progress can't be saved: the browser refuses to keep it");
    await sim("click bt3");
    await tab.until(() => Module.scene() === 3, "the world scene");
    await new Promise((r) => setTimeout(r, 1500));  // the page's periodic copies had their turn
    assert.equal(await tab.evaluate(() => Module.hide()), false);
    // Once the browser gives it again, the saved game is there as it was.
    await tab.evaluate(() => localStorage.removeItem("refuse"));
    await tab.reload();
    await p.menu();
    assert.equal(await get("bt1/shown"), true, "Continue shows");
    assert.equal(await get("save_notice/shown"), false);
    assert.match(await sim("store get eat"), /= int 777\n/);
    await p.noErrors();
  } finally {
    await p.close();
  }
});

// ---- The saved game when a page ends: a reload, a closed tab, two tabs,
// the browser closed, a damaged piece of the journal. ----

// The first number the runner prints for `get PATH`.
const number = async (tab, p) => Number((await tab.evaluate((s) => Module.sim(s), `get ${p}`)).match(/= (-?\d+)/)[1]);
// Brings a tab to the front, where the engine gives it frames.
const front = async (tab) => { await tab.page?.bringToFront?.(); };

// A new game in the phone's tab, its tutorial closed: the frames run.
async function newGame(p) {
  await p.tab.goto();
  await p.menu("the menu");
  await p.sim("click bt3");
  await p.tab.until(() => Module.scene() === 3, "the world scene");
  await p.tab.frames(5);
  await p.sim("click TEACH/next\n".repeat(5));
}

// Continue from the menu of `tab`, with the frames held from the loading
// screen on and the world stepped, with no time passing, until its creation
// hooks have run, so no moment of play comes between the saved game and the
// meadow it brings back: the saved game's food, which the meadow came back with.
async function continued(tab) {
  const sim = (s) => tab.evaluate((x) => Module.sim(x), s);
  await front(tab);
  await tab.until(() => window.Module && Module.scene() === 1, "the menu");
  await tab.frames(2);
  assert.match(await sim("get bt1/shown"), /= true/, "Continue shows");
  // The saved game's food, as the start found it (the journal folded in).
  const saved = Number((await sim("store get eat")).match(/= int (-?\d+)/)[1]);
  // The frames are held before Continue is pressed, then the runner steps
  // the loading screen and the world until its creation hooks have run.
  // Every third start shows the house card over the menu: it ends by itself
  // while the frames run (only while they run: a slow engine's frames may
  // take it many seconds), and takes no press meanwhile.
  await tab.evaluate(() => Module.runFrames(false));
  for (const end = Date.now() + 60000; /advert covers/.test(await sim("click bt1"));) {
    assert.ok(Date.now() < end, "the advert ends");
    await tab.evaluate(() => Module.runFrames(true));
    await new Promise((r) => setTimeout(r, 500));
    await tab.evaluate(() => Module.runFrames(false));
  }
  for (let k = 0; k < 600 && (await tab.evaluate(() => Module.scene())) !== 3; ++k) await sim("step 1 0");
  await sim("step 1 0");
  const food = await number(tab, "mi/manager.eat");
  await tab.evaluate(() => Module.runFrames(true));
  // No time passes in that first step: the meadow comes back with exactly
  // the saved game's food.
  assert.equal(food, saved, `the meadow's food ${food}, the saved game's ${saved}`);
  return saved;
}

// The saved game's food against the food a page ended on: the frames are
// held from the read to the page's end, so it is exactly that food. A change
// that was lost leaves the food of an earlier save.
function keptFood(saved, food, what) {
  assert.equal(saved, food, `${what}: ${saved}, the page ended on ${food}`);
}

// The food a second after it was set, with the frames then held: the page
// ends on exactly that, visible, with no hide of the test's own.
async function changedASecondAgo(tab, food) {
  await tab.evaluate((f) => Module.sim(`set mi/manager.eat ${f}`), food);
  await new Promise((r) => setTimeout(r, 1000));
  await tab.evaluate(() => Module.runFrames(false));
  return number(tab, "mi/manager.eat");
}

test("a change made a second before a reload or a closed tab is there after Continue", async () => {
  const p = await phone(412, 915);
  try {
    await newGame(p);
    // A reload while the page is visible: no copy into IndexedDB can finish.
    const food = await changedASecondAgo(p.tab, 777);
    await p.tab.reload();
    keptFood(await continued(p.tab), food, "the food after the reload");
    await p.noErrors();
    await new Promise((r) => setTimeout(r, 1500));
    // A closed tab, then the game in a new one.
    const again = await changedASecondAgo(p.tab, 555);
    // The new tab opens first: WebKit's driver ends with its last window.
    const tab = await p.device.open();
    await p.tab.close();
    await tab.goto();
    keptFood(await continued(tab), again, "the food in a new tab");
    // The pause panel says whether the browser keeps the save, as it
    // answered when the first save asked it to.
    await tab.evaluate(() => Module.hide());
    await tab.frames(2);
    const kept = await tab.evaluate(() => (navigator.storage?.persisted ? navigator.storage.persisted() : false));
    assert.match(await tab.evaluate(() => Module.sim("get save_notice/text")),
      new RegExp(kept ? "Saved in this browser" : "This browser may clear the save: export it to keep it"));
    await tab.shot(path.join(shots, `${engine.name}-pause-kept.png`));
    assert.deepEqual(await tab.consoleErrors(), []);
  } finally {
    await p.close();
  }
});

// Two tabs of the game, with Web Locks and without (the page then falls
// back on a word in localStorage): the second waits and offers "Play here",
// which has the first save, stop and say so; the game goes on in the second
// from where the first stopped, and back again.
for (const locks of [true, false]) {
  test(`one tab plays at a time (${locks ? "Web Locks" : "no Web Locks"}), and neither loses its play`,
       async () => {
    const noLocks = () => { delete Navigator.prototype.locks; };
    const p = await phone(412, 915, locks ? [] : [[noLocks]]);
    const note = (tab) => tab.evaluate(() => document.getElementById("note").textContent);
    const offersPlayHere = (tab) => tab.until(() => !document.getElementById("play-here").hidden, "Play here");
    const playHere = (tab) => tab.evaluate(() => document.getElementById("play-here").click());
    try {
      await newGame(p);
      const first = p.tab;
      const second = await p.device.open();
      await second.goto();
      await offersPlayHere(second);
      assert.equal(await note(second), "antmeadow is open in another tab");
      await second.shot(path.join(shots, `${engine.name}-two-tabs-${locks ? "locks" : "no-locks"}.png`));
      assert.equal(await first.evaluate(() => Module.scene()), 3, "the first tab plays on meanwhile");
      await first.evaluate(() => Module.sim("set mi/manager.eat 888"));
      await new Promise((r) => setTimeout(r, 1000));
      await playHere(second);
      // The first tab saves, stops and says so, with a way back.
      await offersPlayHere(first);
      assert.equal(await note(first), "antmeadow is playing in another tab.");
      const stoppedAt = await number(first, "mi/manager.eat");
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(await number(first, "mi/manager.eat"), stoppedAt, "the stopped tab plays no more");
      assert.equal(await continued(second), stoppedAt, "the second tab goes on from the first");
      // And back: one tap on the first tab's "Play here" has the second
      // stop in turn.
      await second.evaluate(() => Module.sim("set mi/manager.eat 444"));
      await new Promise((r) => setTimeout(r, 1000));
      await front(first);
      await playHere(first);
      await offersPlayHere(second);
      assert.equal(await note(second), "antmeadow is playing in another tab.");
      const back = await number(second, "mi/manager.eat");
      assert.ok(back >= 444 - 50 && back <= 444 + 200, `the second tab's food when it stopped (${back})`);
      assert.equal(await continued(first), back, "the first tab goes on from the second");
      assert.deepEqual([...await first.consoleErrors(), ...await second.consoleErrors()], []);
    } finally {
      await p.close();
    }
  });
}

// A piece of the journal that can't be read is set aside whole, and the game
// continues from the copy in IndexedDB.
test("a damaged piece of the journal is set aside and the saved game continues", async () => {
  const p = await phone(412, 915);
  const { tab } = p;
  try {
    await newGame(p);
    await tab.evaluate(() => Module.runFrames(false));
    const food = await number(tab, "mi/manager.eat");
    assert.equal(await tab.evaluate(() => Module.hide()), true, "the save reached IndexedDB");
    // A piece as a faulty write, or a hand in the browser's tools, could leave it.
    const damaged = "antmeadow journal 1\npiece 1 from 1 to 1 after 0000000000000000\nwipe 1\ni eat 9";
    await tab.evaluate((text) => localStorage.setItem("antmeadow-journal-1", text), damaged);
    await tab.reload();
    assert.equal(await continued(tab), food, "the copy, untouched by the piece");
    const aside = await tab.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("antmeadow-journal-set-aside-")));
    assert.equal(aside.length, 1, aside.join(", "));
    assert.match(aside[0], /^antmeadow-journal-set-aside-.*-1$/);
    assert.equal(await tab.evaluate((k) => localStorage.getItem(k), aside[0]), damaged);
    assert.notEqual(await tab.evaluate(() => localStorage.getItem("antmeadow-journal-1")), damaged);
    await p.noErrors();
  } finally {
    await p.close();
  }
});

// The browser closed and opened again on the same profile: a change made a
// second before is there after Continue. The browser is closed as a player
// quits it: its tab's unload handlers run, then it ends.
// A profile that outlives its browser is the Chromium driver's own.
test("a change made a second before the browser closes is there after Continue",
     { skip: engineName !== "chromium" && "the driver opens no profile twice" }, async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "antmeadow-profile-"));
  // Every browser opened on it, closed at the end even when a check fails,
  // so a failing step does not leave one running.
  const opened = [];
  // The browser on that profile, its page as a tab of the steps above.
  const open = async () => {
    const context = await launchPersistent(profile, {
      viewport: { width: 412, height: 915 }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
    });
    opened.push(context);
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const tab = {
      page, errors,
      goto: (p = "") => page.goto(new URL(p, server.url).href),
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      until: (fn, what, timeout = 20000) => page.waitForFunction(fn, null, { timeout, polling: 50 })
        .catch(() => { throw new Error(`timed out waiting for ${what}`); }),
      frames: (n) => page.evaluate((k) => new Promise((done) => {
        const step = () => (k-- > 0 ? requestAnimationFrame(step) : done());
        step();
      }), n),
    };
    const sim = (s) => page.evaluate((x) => Module.sim(x), s);
    const menu = async () => { await tab.until(() => window.Module && Module.scene() === 1, "the menu"); };
    return { context, tab, sim, menu };
  };
  try {
    const first = await open();
    await newGame(first);
    const food = await changedASecondAgo(first.tab, 666);
    await first.tab.page.close({ runBeforeUnload: true });
    await first.context.close();
    const again = await open();
    await again.tab.goto();
    keptFood(await continued(again.tab), food, "the food after the browser opened again");
    assert.deepEqual([...first.tab.errors, ...again.tab.errors], []);
  } finally {
    for (const context of opened) await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
