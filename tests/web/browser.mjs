// Debian's chromium, found on the PATH (or CHROMIUM), driven by playwright-core.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on the PATH (scripts/deps.sh --tests installs Debian's)");
}

const args = [
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required",
];
// Chromium refuses to start as root with its sandbox on.
if (process.getuid?.() === 0) args.push("--no-sandbox");

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A browser on a profile of its own in `dir`, kept when it closes: its one
// context, with `options` (viewport, touch).
export async function launchPersistent(dir, options) {
  return chromium.launchPersistentContext(dir, { executablePath: chromiumPath(), headless: true, args, ...options });
}
