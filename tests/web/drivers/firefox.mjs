// Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi. It runs
// in a window under an X server of its own: headless, it refuses WebGL here.
// It plays sound into a PulseAudio null sink (without a sound server its
// audio never starts). A phone is a user context whose tabs are set to the
// phone's viewport and pixel ratio; fingers are the driver's touch actions.
import puppeteer from "puppeteer-core";
import { xvfb, pulseaudio, stopServers } from "./display.mjs";
import { withCommonSteps } from "./common.mjs";
import { which } from "./which.mjs";

export async function start() {
  const [display, pulse] = await Promise.all([xvfb(1280, 1024), pulseaudio()]);
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: which(process.env.FIREFOX, ["firefox-esr", "firefox"], "firefox-esr"),
    headless: false,
    args: ["--width=1280", "--height=1024"],
    env: { ...process.env, DISPLAY: display, PULSE_SERVER: pulse },
    extraPrefsFirefox: {
      // Touch events, as a phone's Firefox has them.
      "dom.w3c_touch_events.enabled": 1,
      "media.autoplay.default": 0,
    },
  });
  const version = await browser.version();
  return {
    name: "firefox",
    version,
    async phone({ width, height, ratio, url, init = [] }) {
      const context = await browser.createBrowserContext();
      const tabs = [];
      const open = async () => {
        const page = await context.newPage();
        await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
        for (const [fn, arg] of init) await page.evaluateOnNewDocument(fn, arg);
        const errors = [];
        page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
        page.on("pageerror", (e) => errors.push(e.message));
        const tab = withCommonSteps({
          width, height, ratio, page, context,
          goto: (p = "") => page.goto(new URL(p, url).href),
          reload: () => page.reload(),
          back: () => page.goBack(),
          evaluate: (fn, arg) => page.evaluate(fn, arg),
          consoleErrors: async () => [...errors],
          shot: (file) => page.screenshot({ path: file }),
          close: async () => {
            tabs.splice(tabs.indexOf(tab), 1);
            await page.close({ runBeforeUnload: true });
          },
        });
        tab.tapIs = "finger";
        tab.tap = async (x, y) => {
          await page.touchscreen.touchStart(x, y);
          await tab.frames(2);
          await page.touchscreen.touchEnd();
          await tab.frames(3);
        };
        tab.drag = async (points) => {
          await page.touchscreen.touchStart(...points[0]);
          for (const p of points.slice(1)) {
            await page.touchscreen.touchMove(...p);
            await tab.frames(1);
          }
          await page.touchscreen.touchEnd();
          await tab.frames(2);
        };
        tabs.push(tab);
        return tab;
      };
      return { open, tabs, context, close: () => context.close() };
    },
    close: async () => {
      await browser.close();
      stopServers();
    },
  };
}
