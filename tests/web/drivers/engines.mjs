// The browser engines the browser test runs in, each behind the same small
// driver. start(name, { site }) resolves to an engine:
//   engine.name, engine.version, engine.close()
//   engine.phone({ width, height, ratio, url, init }) -> a phone (a browser
//     profile of its own): phone.open() -> a tab, phone.tabs, phone.close()
//   init lists [function, argument] pairs run in every document of the phone
//   before the page's own script.
// A tab: width, height, ratio (the pixel ratio it really has: some engines
// only take whole numbers), goto(path), reload(), back() (the browser's
// history Back, where the driver has one; else noBack says why), evaluate(fn, arg),
// until(fn, what, timeout, arg), frames(n), tap(x, y) (a real gesture: a
// finger, or where tapIs says "mouse" the mouse the driver makes of it),
// drag(points),
// pinch(from, to, steps), fingers(paths), shot(file), consoleErrors(),
// close() (as a player closes the tab). Points are CSS pixels of the viewport.
import * as chromium from "./chromium.mjs";
import * as firefox from "./firefox.mjs";
import * as webkit from "./webkit.mjs";

export const engines = { chromium, firefox, webkit };

export function start(name, options) {
  const engine = engines[name];
  if (!engine) throw new Error(`no engine "${name}" (one of ${Object.keys(engines).join(", ")})`);
  return engine.start(options);
}
