// Debian's chromium, headless, driven by playwright-core over the DevTools
// protocol: a phone is a browser context with touch at the phone's viewport
// and pixel ratio; fingers are the browser's own touch events.
import { launch } from "../browser.mjs";
import { withCommonSteps } from "./common.mjs";

export async function start() {
  const browser = await launch();
  return {
    name: "chromium",
    version: browser.version(),
    async phone({ width, height, ratio, url, init = [] }) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
      });
      for (const [fn, arg] of init) await context.addInitScript(fn, arg);
      const tabs = [];
      const open = async () => {
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        const errors = [];
        page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
        page.on("pageerror", (e) => errors.push(e.message));
        const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
          type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
        });
        const tab = withCommonSteps({
          width, height, ratio, page, context,
          goto: (path = "") => page.goto(new URL(path, url).href),
          reload: () => page.reload(),
          // The browser's Back, as the phone's Back gesture gives it.
          back: () => page.goBack(),
          evaluate: (fn, arg) => page.evaluate(fn, arg),
          consoleErrors: async () => [...errors],
          shot: (file) => page.screenshot({ path: file }),
          touch,
          // As a player closes it: the page's unload handlers run.
          close: async () => {
            tabs.splice(tabs.indexOf(tab), 1);
            const closed = new Promise((r) => page.once("close", r));
            await page.close({ runBeforeUnload: true });
            await closed;
          },
        });
        tab.tapIs = "finger";
        tab.tap = async (x, y) => {
          await touch("touchStart", [[x, y]]);
          await tab.frames(2);
          await touch("touchEnd", []);
          await tab.frames(3);
        };
        // One finger along a path, a point each frame.
        tab.drag = async (points) => {
          await touch("touchStart", [points[0]]);
          for (const p of points.slice(1)) {
            await touch("touchMove", [p]);
            await tab.frames(1);
          }
          await touch("touchEnd", []);
          await tab.frames(2);
        };
        tabs.push(tab);
        return tab;
      };
      return { open, tabs, context, close: () => context.close() };
    },
    close: () => browser.close(),
  };
}
