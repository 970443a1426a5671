// A static server for build/web on a free port of 127.0.0.1 (tests and the
// benchmark), serving the files as a static host does: the compressed copy
// the build wrote beside each file (.br, else .gz) when the browser takes
// it, else the file as it is, so the bytes it counts are what a phone
// downloads, and each file's tag, so a copy the browser holds is confirmed
// rather than sent again. `inject` lists scripts put first in the page's
// head, run before its own (the browser test's, for a driver that can't run
// them itself); a page with them is compressed here, once.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};
const encodings = [["br", ".br"], ["gzip", ".gz"]];

export function serve(root, { inject = [], host = "127.0.0.1", port = 0 } = {}) {
  root = path.resolve(root);
  const sent = { bytes: 0 };
  const head = inject.map((code) => `<script>${code}</script>`).join("");
  // A page with scripts put in: the file, its scripts and its copies made
  // here, kept while the file stays as it is.
  const pages = new Map();
  const injected = (file) => {
    const { mtimeMs, size } = fs.statSync(file);
    const key = `${file} ${mtimeMs} ${size}`;
    if (!pages.has(key)) {
      const body = Buffer.from(fs.readFileSync(file).toString().replace(/<head>/, `<head>${head}`));
      pages.set(key, {
        "": body,
        ".br": zlib.brotliCompressSync(body),
        ".gz": zlib.gzipSync(body, { level: 9 }),
        tag: `${size}-${Math.floor(mtimeMs)}-${head.length}`,
      });
    }
    return pages.get(key);
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    const withScripts = head && path.extname(file) === ".html";
    const accepts = req.headers["accept-encoding"] || "";
    const [encoding, suffix] = encodings.find(([name, ext]) =>
      new RegExp(`\\b${name}\\b`).test(accepts) && fs.existsSync(file + ext)) || [null, ""];
    const send = (body, tag) => {
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache", "Vary": "Accept-Encoding", "ETag": tag };
      if (req.headers["if-none-match"] === tag) { res.writeHead(304, headers).end(); return; }
      if (encoding) headers["Content-Encoding"] = encoding;
      sent.bytes += body.length;
      res.writeHead(200, headers).end(body);
    };
    if (withScripts) {
      let page;
      try { page = injected(file); } catch (e) { res.writeHead(404).end(); return; }
      send(page[suffix], `"${page.tag}${suffix}"`);
      return;
    }
    fs.readFile(file + suffix, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      // The browser checks its copy each time (the service worker's copy
      // into its cache among them) and gets it confirmed, not sent again.
      const { size, mtimeMs } = fs.statSync(file + suffix);
      send(body, `"${size}-${Math.floor(mtimeMs)}${suffix}"`);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, host, () => {
      resolve({ url: `http://${host}:${server.address().port}/`, sent,
                close: () => new Promise((r) => server.close(r)) });
    });
  });
}

// scripts/web.sh --serve: node serve.mjs DIR HOST PORT, until stopped.
if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const [root, host, port] = process.argv.slice(2);
  await serve(root, { host, port: Number(port) });
}
