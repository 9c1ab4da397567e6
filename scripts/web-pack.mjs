// Turns the browser build's output into the folder a web server hands out, as an
// installable app: the program's files under names that carry their content's hash
// (so a server may let browsers keep them for good), each also precompressed (.br,
// .gz) for servers that send a precompressed file when the browser accepts it, our
// icon (its SVG, and PNGs of it for the installed page), the web app manifest, and the service worker that keeps every file for
// starts without a network. The page and the service worker keep their names: they
// are the two short-lived files, revalidated on each visit.
//
//   node web-pack.mjs APP-DIR SITE-DIR     APP-DIR: index.html, gillblade.{js,wasm,data}
//
// SITE-DIR is emptied first. The page learns the hashed names from a table written
// into it (name -> {url, size}); the service worker from the list written into it,
// with a version made of every hash and the page, so a new build is a new service
// worker that replaces the old one and its cache in one step.
import { spawnSync } from "node:child_process";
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

// --- our icon: the game's own SVG (scripts/make-art.py), rendered to the sizes ------
// The page takes the SVG itself as its favicon; the installed page and the phones'
// home screens want PNGs, which Debian's rsvg-convert (librsvg2-bin) renders.
const iconSvgPath = join(here, "..", "content", "art", "app", "Icon.svg");

export function iconPng(size) {
  const run = spawnSync("rsvg-convert", ["-w", String(size), "-h", String(size), iconSvgPath], { maxBuffer: 1 << 26 });
  if (run.error || run.status !== 0 || !run.stdout || run.stdout.subarray(1, 4).toString() !== "PNG") {
    const why = run.error ? run.error.message : String(run.stderr || "").trim() || `exit ${run.status}`;
    throw new Error(`web-pack: the icon could not be rendered at ${size}x${size} with rsvg-convert ` +
                    `(scripts/install-deps.sh installs librsvg2-bin): ${why}`);
  }
  return run.stdout;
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
  add("icon.svg", readFileSync(iconSvgPath));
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
    .replaceAll('href="icon.svg"', `href="${files["icon.svg"].url}"`)
    .replaceAll('src="icon.svg"', `src="${files["icon.svg"].url}"`)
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
