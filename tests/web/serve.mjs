// A static server for build/web on a free port of 127.0.0.1 (tests and the
// benchmark): the files as a static host serves them, compressed with gzip
// when the browser asks, so the bytes it counts are what a phone downloads.
// `inject` lists scripts put first in the page's head, run before its own
// (the browser test's, for a driver that can't run them itself).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Each file is compressed once, as a static host keeps its compressed
// copies: the time to compress is not part of what a phone waits for.
const gzipped = new Map();

export function serve(root, { inject = [] } = {}) {
  const sent = { bytes: 0 };
  const head = inject.map((code) => `<script>${code}</script>`).join("");
  const injected = (file, body) => (head && path.extname(file) === ".html"
    ? Buffer.from(body.toString().replace(/<head>/, `<head>${head}`)) : body);
  const compressed = (file, body) => {
    const { mtimeMs, size } = fs.statSync(file);
    const key = `${file} ${mtimeMs} ${size} ${path.extname(file) === ".html" ? head : ""}`;
    if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }));
    return gzipped.get(key);
  };
  for (const name of fs.readdirSync(root)) {
    const file = path.join(root, name);
    if (fs.statSync(file).isFile()) compressed(file, injected(file, fs.readFileSync(file)));
  }
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.resolve(root))) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      body = injected(file, body);
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache" };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        body = compressed(file, body);
        headers["Content-Encoding"] = "gzip";
      }
      sent.bytes += body.length;
      res.writeHead(200, headers).end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, sent,
                close: () => new Promise((r) => server.close(r)) });
    });
  });
}
