// The page's folder without a browser: what scripts/web-pack.mjs makes of a build's
// output (hashed names, compressed copies that decode to the same bytes, the file
// table in the page, the file list and version in the service worker), and how
// scripts/web-serve.mjs hands it out (encodings by Accept-Encoding, immutable caching
// of hashed names, revalidation of the rest, nothing outside the folder).
//
//   node site-test.mjs          exits non-zero on the first failure
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { pack } from "../../scripts/web-pack.mjs";
import { serve } from "../../scripts/web-serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), "gillblade-site-"));
const app = join(work, "app"), site = join(work, "site");

function get(port, path, headers = {}) {
  return new Promise((done, failed) => {
    request({ host: "127.0.0.1", port, path, headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", failed).end();
  });
}

try {
  // A build's output in small: the real page, and program files of a compressible size.
  mkdirSync(app);
  copyFileSync(join(here, "..", "..", "app", "web", "index.html"), join(app, "index.html"));
  const program = { "gillblade.wasm": "wasm ".repeat(4000), "gillblade.data": "data ".repeat(3000),
                    "gillblade.js": "var Module; ".repeat(500) };
  for (const [name, text] of Object.entries(program)) writeFileSync(join(app, name), text);
  const { files, version } = pack(app, site);

  // Packing: hashed names that change with the content, copies that decode to it.
  for (const [name, text] of Object.entries(program)) {
    const url = files[name].url;
    assert.match(url, /^gillblade\.[0-9a-f]{10}\./, name);
    assert.equal(files[name].size, Buffer.byteLength(text), name);
    assert.equal(readFileSync(join(site, url), "utf8"), text, name);
    assert.equal(brotliDecompressSync(readFileSync(join(site, url + ".br"))).toString(), text, `${name}.br`);
    assert.equal(gunzipSync(readFileSync(join(site, url + ".gz"))).toString(), text, `${name}.gz`);
  }
  const page = readFileSync(join(site, "index.html"), "utf8");
  assert.ok(!page.includes("/*GILLBLADE-FILES*/"), "the page's file table was not written in");
  assert.ok(page.includes(JSON.stringify(files)), "the page lacks the file table");
  assert.ok(page.includes(files["manifest.webmanifest"].url), "the page does not point at the hashed manifest");
  const worker = readFileSync(join(site, "sw.js"), "utf8");
  assert.ok(worker.includes(JSON.stringify(version)) && !worker.includes("GILLBLADE-VERSION"), "the worker's version");
  for (const f of Object.values(files)) assert.ok(worker.includes(JSON.stringify(f.url)), `the worker does not keep ${f.url}`);
  const manifest = JSON.parse(readFileSync(join(site, files["manifest.webmanifest"].url), "utf8"));
  for (const icon of manifest.icons) {
    const png = readFileSync(join(site, icon.src));
    assert.ok(png.subarray(1, 4).toString() === "PNG", icon.src);
    // Rendered from our SVG at the size the manifest names (the PNG header's width and height).
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  // The favicon and the loading cover's emblem are the SVG itself, under its hashed name.
  assert.match(readFileSync(join(site, files["icon.svg"].url), "utf8"), /^<svg /);
  assert.ok(page.includes(`href="${files["icon.svg"].url}"`) && page.includes(`src="${files["icon.svg"].url}"`),
            "the page does not point at the hashed icon");
  // Another build of other bytes: other names, another version.
  writeFileSync(join(app, "gillblade.wasm"), "wasm2 ".repeat(4000));
  const again = pack(app, join(work, "site2"));
  assert.notEqual(again.files["gillblade.wasm"].url, files["gillblade.wasm"].url);
  assert.notEqual(again.version, version);
  // A new page alone (the program unchanged) is a new version too: the worker keeps it.
  writeFileSync(join(app, "index.html"), readFileSync(join(app, "index.html"), "utf8") + "<!-- changed -->");
  assert.notEqual(pack(app, join(work, "site3")).version, again.version, "a changed page kept the worker's version");
  console.log("ok: the packed folder has hashed names, decodable copies, the page's table and the worker's list");

  // Serving.
  const server = await serve(site, 0);
  const port = server.address().port;
  try {
    const wasm = files["gillblade.wasm"].url;
    const cases = [
      { what: "brotli when accepted", path: `/${wasm}`, headers: { "accept-encoding": "gzip, deflate, br" }, status: 200, encoding: "br", cache: /immutable/ },
      { what: "gzip when brotli is refused", path: `/${wasm}`, headers: { "accept-encoding": "br;q=0, gzip" }, status: 200, encoding: "gzip", cache: /immutable/ },
      { what: "as it is without Accept-Encoding", path: `/${wasm}`, headers: {}, status: 200, encoding: undefined, cache: /max-age=31536000/ },
      { what: "the page, revalidated", path: "/", headers: { "accept-encoding": "br" }, status: 200, encoding: "br", cache: /^no-cache$/ },
      { what: "a small file as it is", path: `/${files["manifest.webmanifest"].url}`, headers: { "accept-encoding": "br" }, status: 200, encoding: undefined, cache: /immutable/ },
      { what: "a missing file", path: "/gillblade.0000000000.wasm", headers: {}, status: 404 },
      { what: "outside the folder", path: "/..%2fapp%2findex.html", headers: {}, status: 403 },
    ];
    for (const c of cases) {
      const r = await get(port, c.path, c.headers);
      assert.equal(r.status, c.status, c.what);
      if (c.status !== 200) continue;
      assert.equal(r.headers["content-encoding"], c.encoding, c.what);
      assert.match(r.headers["cache-control"], c.cache, c.what);
      const body = c.encoding === "br" ? brotliDecompressSync(r.body) : c.encoding === "gzip" ? gunzipSync(r.body) : r.body;
      const file = c.path === "/" ? "index.html" : c.path.slice(1);
      assert.ok(body.equals(readFileSync(join(site, file))), `${c.what}: the body`);
    }
    // Revalidation: the page's validators answer 304 while it is unchanged.
    const first = await get(port, "/index.html");
    assert.ok(first.headers.etag && first.headers["last-modified"], "the page has validators");
    const revalidations = [
      { what: "same ETag", headers: { "if-none-match": first.headers.etag }, status: 304 },
      { what: "another ETag", headers: { "if-none-match": '"0-0"' }, status: 200 },
      { what: "modified since long ago", headers: { "if-modified-since": new Date(0).toUTCString() }, status: 200 },
      { what: "not modified since", headers: { "if-modified-since": first.headers["last-modified"] }, status: 304 },
    ];
    for (const c of revalidations) assert.equal((await get(port, "/index.html", c.headers)).status, c.status, c.what);
    assert.ok(server.bytesSent() > 0, "the server counts what it sends");
  } finally {
    server.close();
  }
  console.log("ok: the server picks the encoding, caches hashed names for good and revalidates the page");
} catch (e) {
  console.error(`FAIL: ${e.message}`);
  process.exitCode = 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
