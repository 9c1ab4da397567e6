// A small static file server for the browser build: serves one folder on 127.0.0.1
// with the MIME types the page needs (application/wasm lets the browser compile the
// program while it downloads). Used by scripts/web.sh and by the browser test.
//
// Caching and compression as the packed folder (scripts/web-pack.mjs) asks of any
// server: a file whose name carries its content's hash (gillblade.0123456789.wasm)
// never changes, so browsers may keep it for a year without asking again; every other
// file (the page, the service worker) is revalidated on each use, with an ETag and
// Last-Modified so an unchanged one costs a 304. A file with a precompressed sibling
// (.br, .gz) is sent as that when the browser accepts the encoding.
//
//   node web-serve.mjs DIR [PORT]      PORT 0 (the default) picks a free one
// Prints "Serving DIR at http://127.0.0.1:PORT/" once it listens.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".json": "application/json", ".webmanifest": "application/manifest+json",
};

// A name with a content hash: a dot, ten or more hex digits, a dot.
export const isHashedName = (path) => /\.[0-9a-f]{10,}\./.test(path);

function fileStat(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

// The encodings a request accepts, from its Accept-Encoding (q=0 refuses one).
function accepted(header) {
  const names = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

// `extra` maps a path to {type, body}: documents a test serves next to the files.
// The server counts the bytes it writes (server.bytesSent()), headers included.
export function serve(dir, port = 0, extra = {}) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (Object.hasOwn(extra, path)) {
      res.writeHead(200, { "Content-Type": extra[path].type, "Cache-Control": "no-cache" }).end(extra[path].body);
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    // Nothing outside the folder, whatever the path says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    const st = fileStat(file);
    if (!st) {
      res.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Vary": "Accept-Encoding" };
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    if (isHashedName(path)) {
      headers["Cache-Control"] = "public, max-age=31536000, immutable";
    } else {
      headers["Cache-Control"] = "no-cache";
      headers["ETag"] = etag;
      headers["Last-Modified"] = st.mtime.toUTCString();
      const match = req.headers["if-none-match"];
      const since = Date.parse(req.headers["if-modified-since"] || "");
      if (match ? match.split(",").some((t) => t.trim() === etag)
                : since && Math.floor(st.mtimeMs / 1000) <= Math.floor(since / 1000)) {
        res.writeHead(304, headers).end();
        return;
      }
    }
    let body = file, size = st.size;
    const encodings = accepted(req.headers["accept-encoding"]);
    for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      const packed = encodings.has(name) && fileStat(file + suffix);
      if (packed) {
        headers["Content-Encoding"] = name;
        body = file + suffix;
        size = packed.size;
        break;
      }
    }
    headers["Content-Length"] = size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else createReadStream(body).pipe(res);
  });
  let closedBytes = 0;
  const open = new Set();
  server.on("connection", (socket) => {
    open.add(socket);
    socket.on("close", () => {
      closedBytes += socket.bytesWritten;
      open.delete(socket);
    });
  });
  server.bytesSent = () => closedBytes + [...open].reduce((sum, s) => sum + s.bytesWritten, 0);
  return new Promise((ok) => server.listen(port, "127.0.0.1", () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2];
  if (!dir) {
    console.error("usage: node web-serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(dir, Number(process.argv[3] || 0));
  console.log(`Serving ${dir} at http://127.0.0.1:${server.address().port}/`);
}
