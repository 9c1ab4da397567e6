// A small static file server for the browser build: serves one folder on 127.0.0.1
// with the MIME types the page needs (application/wasm lets the browser compile the
// program while it downloads). Used by scripts/web.sh and by the browser test.
//
//   node web-serve.mjs DIR [PORT]      PORT 0 (the default) picks a free one
// Prints "Serving DIR at http://127.0.0.1:PORT/" once it listens.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".json": "application/json",
};

// `extra` maps a path to {type, body}: documents a test serves next to the files.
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
    let size;
    try {
      const st = statSync(file);
      if (!st.isFile()) throw new Error("not a file");
      size = st.size;
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                         "Content-Length": size, "Cache-Control": "no-cache" });
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });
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
