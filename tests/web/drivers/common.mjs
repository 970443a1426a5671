// What every engine's tab does the same way, on top of its own evaluate():
// waiting for a condition in the page, waiting for frames, and fingers made
// in the page itself as TouchEvents (a pinch, and every finger path on an
// engine whose driver can only touch with a mouse).

// Moves fingers in the page, one step in every animation frame. `paths` holds
// one list of [x, y] points (CSS pixels) a finger; each finger goes down at
// its first point, through the others, and lifts at its last. The camera
// compares the fingers frame by frame, as it does with a real hand.
export function fingersInPage(paths) {
  return new Promise((done) => {
    const c = document.getElementById("canvas");
    // WebKit has no Touch constructor, only its older document.createTouch.
    const touch = (id, x, y) => {
      try {
        return new Touch({ identifier: id, target: c, clientX: x, clientY: y, pageX: x, pageY: y });
      } catch {
        return document.createTouch(window, c, id, x, y, x, y);
      }
    };
    const at = (k) => paths.map((p, i) => touch(i + 1, ...p[Math.min(k, p.length - 1)]));
    // Nor does its TouchEvent take lists of touches: they are set on the event.
    const event = (type, touches, changed) => {
      const lists = { touches, targetTouches: touches, changedTouches: changed };
      try {
        return new TouchEvent(type, { ...lists, bubbles: true, cancelable: true });
      } catch {
        const e = new TouchEvent(type, { bubbles: true, cancelable: true });
        for (const [name, value] of Object.entries(lists)) Object.defineProperty(e, name, { value });
        return e;
      }
    };
    const send = (type, touches, changed) => c.dispatchEvent(event(type, touches, changed));
    const steps = Math.max(...paths.map((p) => p.length));
    let k = 0;
    send("touchstart", at(0), at(0));
    const step = () => {
      if (++k >= steps) {
        send("touchend", [], at(steps - 1));
        requestAnimationFrame(() => requestAnimationFrame(done));
        return;
      }
      const now = at(k);
      send("touchmove", now, now);
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

// The points of a straight move from `from` to `to` in `steps` steps.
export function line(from, to, steps) {
  const points = [];
  for (let k = 0; k <= steps; ++k)
    points.push([from[0] + (to[0] - from[0]) * k / steps, from[1] + (to[1] - from[1]) * k / steps]);
  return points;
}

// Adds the engine-independent steps to a tab that has evaluate().
export function withCommonSteps(tab) {
  tab.until = async (fn, what, timeout = 20000, arg) => {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        if (await tab.evaluate(fn, arg)) return;
      } catch (e) {
        last = e;  // the page may be between documents
      }
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? ` (${last.message})` : ""}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  tab.frames = (n) => tab.evaluate((k) => new Promise((done) => {
    const step = () => (k-- > 0 ? requestAnimationFrame(step) : done());
    step();
  }), n);
  // Two fingers about the middle of the page, one above the other, `from`
  // and then `to` CSS pixels either side of it, in `steps` frames.
  tab.pinch = (from, to, steps) => {
    const [cx, cy] = [tab.width / 2, tab.height / 2];
    return tab.evaluate(fingersInPage, [line([cx, cy - from], [cx, cy - to], steps),
                                        line([cx, cy + from], [cx, cy + to], steps)]);
  };
  tab.fingers = (paths) => tab.evaluate(fingersInPage, paths);
  return tab;
}
