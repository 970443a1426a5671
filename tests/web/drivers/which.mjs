// A browser's program: the one a setting names, else the first of `names` on the PATH.
import { execFileSync } from "node:child_process";

export function which(setting, names, pkg) {
  if (setting) return setting;
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error(`no ${names[0]} on the PATH (scripts/deps.sh --tests installs Debian's ${pkg})`);
}
