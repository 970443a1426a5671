// What a browser in a window needs on a machine with no desktop: an X server
// of its own (Xvfb, on a display number it picks itself) and a sound server
// (PulseAudio with one null sink, so audio starts and plays into nothing).
// Each is started once a test process, and stopped when it ends.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const started = [];
// Stops every server this process started (the engine's close, and at exit).
export function stopServers() {
  for (const child of started.splice(0)) child.kill("SIGTERM");
}
process.on("exit", stopServers);
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => {
    stopServers();
    process.exit(1);
  });
}

// A server of the test's own: it holds the test process open only until
// the engine closes.
function start(command, args, options) {
  const child = spawn(command, args, options);
  started.push(child);
  return child;
}

// Once a server is up, neither it nor its pipes keep the test process alive.
function let_go(child) {
  child.unref();
  for (const s of child.stdio) s?.unref?.();
}

// Resolves to a display ("DISPLAY" value) with a screen of width x height.
export function xvfb(width, height) {
  return new Promise((resolve, reject) => {
    const child = start("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`,
                                 "-nolisten", "tcp", "-noreset"],
                        { stdio: ["ignore", "ignore", "pipe", "pipe"] });
    let said = "", err = "";
    child.stderr.on("data", (d) => { err += d; });
    child.stdio[3].on("data", (d) => {
      said += d;
      if (said.includes("\n")) {
        let_go(child);
        resolve(`:${said.trim()}`);
      }
    });
    child.on("error", (e) => reject(new Error(`Xvfb did not start: ${e.message}`)));
    child.on("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${err.trim()}`)));
  });
}

// Resolves to a PULSE_SERVER value once the server answers on its socket.
export async function pulseaudio() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "antmeadow-pulse-"));
  const socket = path.join(dir, "native");
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir };
  const child = start("pulseaudio", [
    "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-level=error",
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`, "--load=module-null-sink",
  ], { env, stdio: ["ignore", "ignore", "pipe"] });
  let err = "";
  child.stderr.on("data", (d) => { err += d; });
  let ended = null;
  child.on("exit", (code) => { ended = code; });
  child.on("error", (e) => { ended = e.message; });
  for (let k = 0; k < 200; ++k) {
    if (fs.existsSync(socket)) {
      let_go(child);
      return `unix:${socket}`;
    }
    if (ended !== null) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`PulseAudio did not start (${ended}): ${err.trim()}`);
}
