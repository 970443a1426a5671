// Debian's WebKitGTK (the engine of every iPhone browser), its MiniBrowser
// driven over the W3C WebDriver protocol by WebKitWebDriver, in a window
// under an X server of its own. A phone is a session (a browser of its own)
// whose window is the phone's viewport, full screen at a whole pixel ratio
// (GTK scales by whole numbers). The driver's touches reach the page as a
// mouse, so taps are the driver's (a real gesture, which starts the sound)
// and finger paths are TouchEvents made in the page. WebDriver has no init
// scripts nor console: each phone has its own server, which puts the init
// scripts, and one that keeps the page's console errors, at the top of the
// page it serves.
import { spawn } from "node:child_process";
import net from "node:net";
import { xvfb, pulseaudio, stopServers } from "./display.mjs";
import { withCommonSteps } from "./common.mjs";
import { which } from "./which.mjs";
import { serve } from "../serve.mjs";

// Kept in the tab's sessionStorage, so a reload keeps what came before.
function keepConsoleErrors() {
  const key = "antmeadow-test-errors";
  const keep = (text) => {
    const all = JSON.parse(sessionStorage.getItem(key) || "[]");
    all.push(String(text));
    sessionStorage.setItem(key, JSON.stringify(all));
  };
  const error = console.error.bind(console);
  console.error = (...args) => { keep(args.join(" ")); error(...args); };
  addEventListener("error", (e) => keep(e.message || e));
  addEventListener("unhandledrejection", (e) => keep(e.reason?.message || e.reason));
}

const freePort = () => new Promise((resolve) => {
  const s = net.createServer().listen(0, "127.0.0.1", () => {
    const { port } = s.address();
    s.close(() => resolve(port));
  });
});

export async function start({ site }) {
  const scale = 3;
  const [display, pulse, port] = await Promise.all([xvfb(1000 * scale, 1000 * scale), pulseaudio(), freePort()]);
  const driver = spawn(which(process.env.WEBKIT_WEBDRIVER, ["WebKitWebDriver"], "webkit2gtk-driver"),
                       [`--port=${port}`, "--host=127.0.0.1"], {
    env: { ...process.env, DISPLAY: display, PULSE_SERVER: pulse, GDK_SCALE: String(scale) },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let driverSaid = "";
  driver.stderr.on("data", (d) => { driverSaid += d; });
  process.on("exit", () => driver.kill());
  driver.unref();
  driver.stderr.unref();
  const base = `http://127.0.0.1:${port}`;
  const wd = async (method, route, body) => {
    const r = await fetch(base + route, {
      method, headers: { "content-type": "application/json" }, body: body && JSON.stringify(body),
    });
    const j = await r.json();
    if (j.value?.error) throw new Error(`WebDriver ${route}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  };
  for (let k = 0; ; ++k) {
    try {
      await wd("GET", "/status");
      break;
    } catch (e) {
      if (k > 200) throw new Error(`WebKitWebDriver did not start: ${e.message} ${driverSaid}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  let version = "";
  return {
    name: "webkit",
    get version() { return version; },
    async phone({ width, height, init = [] }) {
      const server = await serve(site, {
        inject: [[keepConsoleErrors], ...init].map(([fn, arg]) => `(${fn})(${JSON.stringify(arg ?? null)});`),
      });
      const session = await wd("POST", "/session", {
        capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { args: ["--automation", "--full-screen"] } } },
      });
      version = `MiniBrowser/${session.capabilities.browserVersion}`;
      const S = `/session/${session.sessionId}`;
      const tabs = [];
      let current = null;
      const use = async (handle) => {
        if (current !== handle) await wd("POST", `${S}/window`, { handle });
        current = handle;
      };
      const make = async (handle) => {
        await use(handle);
        const on = async (f) => { await use(handle); return f(); };
        const evaluate = (fn, arg) => on(() => wd("POST", `${S}/execute/sync`, {
          script: `return (${fn}).apply(null, arguments);`, args: [arg ?? null],
        }));
        // The window's size is its viewport's: the first window is full
        // screen; a new one has its frame and toolbar, which are added, and
        // is never narrower than its toolbar: the tab reports the viewport it got.
        let rect = { width, height }, got = [width, height];
        for (let k = 0; k < 4; ++k) {
          await wd("POST", `${S}/window/rect`, rect);
          got = await evaluate(() => [innerWidth, innerHeight]);
          if (got[0] === width && got[1] === height) break;
          rect = { width: rect.width + width - got[0], height: rect.height + height - got[1] };
        }
        const pointer = (actions) => on(() => wd("POST", `${S}/actions`, {
          actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions }],
        }));
        const tab = withCommonSteps({
          width: got[0], height: got[1], ratio: scale, handle,
          goto: (p = "") => on(() => wd("POST", `${S}/url`, { url: new URL(p, server.url).href })),
          reload: () => on(() => wd("POST", `${S}/refresh`, {})),
          // WebKit's Back passes over a history entry a page made without a
          // press of the player's, as Safari's does: the page makes its own at a press.
          back: () => on(() => wd("POST", `${S}/back`, {})),
          evaluate,
          consoleErrors: () => evaluate(() => JSON.parse(sessionStorage.getItem("antmeadow-test-errors") || "[]")),
          shot: async (file) => {
            const png = await on(() => wd("GET", `${S}/screenshot`));
            (await import("node:fs")).writeFileSync(file, Buffer.from(png, "base64"));
          },
          close: async () => {
            await use(handle);
            tabs.splice(tabs.indexOf(tab), 1);
            await wd("DELETE", `${S}/window`);
            current = null;
          },
        });
        tab.tapIs = "mouse";
        tab.tap = async (x, y) => {
          await pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y) },
                         { type: "pointerDown", button: 0 }, { type: "pause", duration: 50 },
                         { type: "pointerUp", button: 0 }]);
          await tab.frames(3);
        };
        tab.drag = (points) => tab.fingers([points]);
        tabs.push(tab);
        return tab;
      };
      let first = (await wd("GET", `${S}/window`));
      const open = async () => {
        if (first) {
          const handle = first;
          first = null;
          return make(handle);
        }
        // A window, not a tab: the driver's new tab stays behind the one
        // before it, hidden, so the engine gives it no frames, whichever
        // window the driver switches to.
        const { handle } = await wd("POST", `${S}/window/new`, { type: "window" });
        return make(handle);
      };
      return {
        open, tabs,
        close: async () => {
          await wd("DELETE", S).catch(() => {});
          await server.close();
        },
      };
    },
    close: async () => {
      driver.kill();
      stopServers();
    },
  };
}
