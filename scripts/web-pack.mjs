// Turns the browser build's output into the folder a web server hands out, as an
// installable app: the program's files under names that carry their content's hash
// (so a server may let browsers keep them for good), each also precompressed (.br,
// .gz) for servers that send a precompressed file when the browser accepts it, our
// icons, the web app manifest, and the service worker that keeps every file for
// starts without a network. The page and the service worker keep their names: they
// are the two short-lived files, revalidated on each visit.
//
//   node web-pack.mjs APP-DIR SITE-DIR     APP-DIR: index.html, gillblade.{js,wasm,data}
//
// SITE-DIR is emptied first. The page learns the hashed names from a table written
// into it (name -> {url, size}); the service worker from the list written into it,
// with a version made of every hash and the page, so a new build is a new service
// worker that replaces the old one and its cache in one step.
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, deflateSync, gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const webSource = join(here, "..", "app", "web");

// The hashed name of a file: gillblade.wasm -> gillblade.0123456789.wasm.
export function hashedName(name, bytes) {
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 10);
  const dot = name.indexOf(".");
  return dot < 0 ? `${name}.${hash}` : `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
}

// --- our icon: the game's fish with its blade, drawn as a picture of numbers ---------
// Colours of the game's palette (scripts/make-art.py): deep water, an orange body with
// the ink outline, a silver blade.
const WATER = [4, 18, 31], INK = [19, 35, 58], BODY = [240, 138, 36], BELLY = [245, 200, 58],
      BLADE = [201, 211, 220], EYE = [244, 241, 232];

function iconPixel(u, v) {  // u, v in [-1, 1]; the icon's safe zone is the inner 80 %
  const ellipse = (cx, cy, rx, ry) => ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2;
  // The blade: a long thin wedge above the body, tip to the upper right.
  const bx = (u + v) / Math.SQRT2, by = (v - u) / Math.SQRT2;
  const blade = bx > -0.15 && bx < 0.72 && Math.abs(by + 0.42) < 0.07 * (0.72 - bx) / 0.87 + 0.01;
  const body = ellipse(0.05, 0.08, 0.5, 0.32);
  const tail = u < -0.3 && u > -0.72 && Math.abs(v - 0.08) < (-0.3 - u) * 0.9;
  if (ellipse(0.3, -0.02, 0.07, 0.07) < 1) return ellipse(0.3, -0.02, 0.035, 0.035) < 1 ? INK : EYE;
  if (body < 1) return body > 0.8 ? INK : (v > 0.16 ? BELLY : BODY);
  if (tail) return BODY;
  if (blade) return BLADE;
  return WATER;
}

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

export function iconPng(size) {
  const rows = Buffer.alloc(size * (size * 3 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 3 + 1)] = 0;  // no filter
    for (let x = 0; x < size; ++x) {
      // Two by two samples a pixel: smooth edges.
      const sum = [0, 0, 0];
      for (const [dx, dy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const p = iconPixel(((x + dx) / size) * 2 - 1, ((y + dy) / size) * 2 - 1);
        for (let i = 0; i < 3; ++i) sum[i] += p[i];
      }
      for (let i = 0; i < 3; ++i) rows[y * (size * 3 + 1) + 1 + x * 3 + i] = Math.round(sum[i] / 4);
    }
  }
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const typed = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
                        chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

// --- the folder ----------------------------------------------------------------------
function writeCompressed(path, bytes) {
  writeFileSync(path, bytes);
  // Below a kilobyte the headers cost more than compression saves.
  if (bytes.length < 1024 || /\.png$/.test(path)) return;
  writeFileSync(`${path}.gz`, gzipSync(bytes, { level: 9 }));
  writeFileSync(`${path}.br`, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}

export function pack(appDir, siteDir) {
  rmSync(siteDir, { recursive: true, force: true });
  mkdirSync(siteDir, { recursive: true });
  const files = {};  // original name -> { url, size }
  const add = (name, bytes) => {
    const url = hashedName(name, bytes);
    writeCompressed(join(siteDir, url), bytes);
    files[name] = { url, size: bytes.length };
  };
  for (const name of ["gillblade.wasm", "gillblade.data", "gillblade.js"]) add(name, readFileSync(join(appDir, name)));
  for (const size of [192, 512]) add(`icon-${size}.png`, iconPng(size));
  add("manifest.webmanifest", Buffer.from(JSON.stringify({
    name: "Gillblade", short_name: "Gillblade", start_url: "./", scope: "./", id: "./",
    display: "fullscreen", orientation: "landscape", background_color: "#04121f", theme_color: "#04121f",
    icons: [192, 512].map((s) => ({ src: files[`icon-${s}.png`].url, sizes: `${s}x${s}`, type: "image/png",
                                    purpose: "any maskable" })),
  }, null, 2)));

  // The page's links first, then the table (whose keys are the plain names).
  const page = readFileSync(join(appDir, "index.html"), "utf8")
    .replaceAll('href="manifest.webmanifest"', `href="${files["manifest.webmanifest"].url}"`)
    .replaceAll('href="icon-192.png"', `href="${files["icon-192.png"].url}"`)
    .replace("/*GILLBLADE-FILES*/null", JSON.stringify(files));
  writeCompressed(join(siteDir, "index.html"), Buffer.from(page));
  // The worker keeps the page too: a new page alone is a new version.
  const version = createHash("sha256").update(Object.values(files).map((f) => f.url).join(" ")).update(page)
    .digest("hex").slice(0, 12);
  const worker = readFileSync(join(webSource, "sw.js"), "utf8")
    .replace('"/*GILLBLADE-VERSION*/"', JSON.stringify(version))
    .replace("/*GILLBLADE-FILES*/[]", JSON.stringify(Object.values(files).map((f) => f.url)));
  writeCompressed(join(siteDir, "sw.js"), Buffer.from(worker));
  return { files, version };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [appDir, siteDir] = process.argv.slice(2);
  if (!appDir || !siteDir) {
    console.error("usage: node web-pack.mjs APP-DIR SITE-DIR");
    process.exit(2);
  }
  const { files, version } = pack(appDir, siteDir);
  console.log(`Packed ${Object.keys(files).length + 2} files into ${basename(siteDir)} (version ${version})`);
}
