// Drives the browser build in headless Chromium over its remote-debugging protocol and
// checks that a phone can play it, on a fresh browser profile: a new player's page
// boots into the first scripted match; a touch drag in the left half moves the
// player's fish; a tap on the strike button strikes while the steering finger stays
// down; sound starts with the first touch; the page follows rotations; the profile's
// played count survives a reload; the remote configuration comes through the
// browser's fetch; after the scripted matches the page boots to the hero selection and Play starts a
// match by touch; the back gesture is the game's back key, and on home it asks before
// leaving. As an app: the bytes a first and a second visit transfer (over a throttled
// phone link), the page held upright pausing the match, a second tab refused while the
// first owns the profile (and the first tab's newer save surviving both tabs hiding),
// and a start without any network. State is read back from the program (its probes,
// engine/core/Probe.h), not guessed from pixels.
//
//   node browser-test.mjs --dir build/web/app --out DIR
//        [--measure]   also a 60 s autoplay with frame times (not part of the CI run)
//
// Writes DIR/screenshot-844x390@3.png, DIR/console.log and DIR/results.json; prints
// one line per check and exits non-zero on the first failure.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, mkdirSync, appendFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serve } from "../../scripts/web-serve.mjs";
import { MiniWebSocket } from "./websocket.mjs";

const argv = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const dir = opt("--dir");
const siteDir = dir;  // (main has a "dir" of its own: a direction)
const out = opt("--out", "web-test-out");
const measure = argv.includes("--measure");
const chromiumPath = opt("--chromium", "chromium");
if (!dir) {
  console.error("usage: browser-test.mjs --dir BUILD/web/app --out DIR [--measure]");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const consoleLog = join(out, "console.log");
writeFileSync(consoleLog, "");

// The reload check also asserts that the profile's played count grew (the "profile"
// probe, {"playedCount": N}); false skips that part, saying so.
const PROFILE_CHECKS = true;

// The phone the checks run on: a landscape phone of 844x390 CSS pixels at 3x.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
                screenOrientation: { type: "landscapePrimary", angle: 90 } };
const GAME_STATE_PLAYING = 3, GAME_STATE_PAUSING = 4;
// A phone's link: 4 Mbit/s down, 1 up, 100 ms there and back.
const PHONE_LINK = { offline: false, latency: 100, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 };
// The most a first visit may transfer, and a second (only the page's revalidation).
const FIRST_VISIT_MAX_BYTES = 2.5e6, SECOND_VISIT_MAX_BYTES = 10e3;

const results = {};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) {
  console.error(`FAIL: ${message}`);
  throw new Error(message);
}
function pass(message) {
  console.log(`ok: ${message}`);
}

// --- a minimal client of the remote-debugging protocol --------------------------------
class Cdp {
  static async connect(url) {
    return new Cdp(await MiniWebSocket.connect(url));
  }
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.ws.onmessage = (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { ok, ko, method } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) ko(new Error(`${method}: ${msg.error.message}`));
        else ok(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.ws.send(JSON.stringify(msg));
    return new Promise((ok, ko) => this.pending.set(id, { ok, ko, method }));
  }
  on(fn) {
    this.listeners.push(fn);
  }
  close() {
    this.ws.close();
  }
}

function startChromium(profileDir) {
  const flags = ["--headless", "--enable-unsafe-swiftshader", "--disable-gpu",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--no-default-browser-check", "--mute-audio",
    "--autoplay-policy=document-user-activation-required", `--user-data-dir=${profileDir}`,
    "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", "about:blank"];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
  const child = spawn(chromiumPath, flags, { stdio: ["ignore", "ignore", "pipe"] });
  const endpoint = new Promise((ok, ko) => {
    let text = "";
    const timer = setTimeout(() => ko(new Error("chromium did not open its debugging port:\n" + text)), 30000);
    child.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        ok(m[1]);
      }
    });
    child.on("exit", (code) => ko(new Error(`chromium exited (${code}):\n${text}`)));
  });
  return { child, endpoint };
}

// --- the page ------------------------------------------------------------------------
class Page {
  constructor(cdp, sessionId) {
    this.cdp = cdp;
    this.sessionId = sessionId;
  }
  send(method, params) {
    return this.cdp.send(method, params, this.sessionId);
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error("page script failed: " + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }
  // The program's probe, parsed; null until the program runs and registers it.
  async probe(name) {
    const text = await this.eval(`(typeof Module !== "undefined" && Module.ccall && Module.calledRun)
        ? Module.ccall("gb_web_probe", "string", ["string"], [${JSON.stringify(name)}]) : ""`);
    return text ? JSON.parse(text) : null;
  }
  async waitFor(what, fn, timeoutMs) {
    const start = Date.now();
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() - start > timeoutMs) fail(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
      await sleep(50);
    }
  }
  touch(type, points) {
    return this.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  // Loads the page and waits for its first screen: a match (a new player's scripted
  // matches start at once) or the hero selection. Returns which, and how long it took.
  async load(url, { timeoutMs = 90000 } = {}) {
    const navigated = Date.now();
    await this.send("Page.navigate", { url });
    const first = await this.waitFor("the first screen", async () => {
      const screen = await this.probe("screen");
      if (screen && screen.home && screen.playButton) return { kind: "home", screen };
      const match = await this.probe("match");
      return match && match.state >= 0 && match.player ? { kind: "match", match } : null;
    }, timeoutMs);
    const firstScreenMs = Date.now() - navigated;
    // The program's start (download, compile, preload) within that, as the page saw it.
    const runtimeReadyMs = await this.eval(`window.gillbladeTimes ? Math.round(window.gillbladeTimes.runtimeReadyMs) : null`);
    return { ...first, firstScreenMs, runtimeReadyMs };
  }
  // From home (the hero selection), a tap on Play; resolves once the match has the
  // player's fish. It answers once Play stands still on screen; the rating prompt that
  // opens over it on a first visit is closed first.
  async homeSettled() {
    let last = "";
    const settled = await this.waitFor("home's Play button to settle", async () => {
      const s = await this.probe("screen");
      if (s.ratingClose) {
        const [cx, cy, cw, ch] = s.ratingClose.map((v) => v / PHONE.deviceScaleFactor);
        await this.touch("touchStart", [[cx + cw / 2, cy + ch / 2, 8]]);
        await sleep(60);
        await this.touch("touchEnd", [[cx + cw / 2, cy + ch / 2, 8]]);
        await sleep(300);
        last = "";
        return null;
      }
      const now = JSON.stringify(s.playButton);
      const [bx, by, bw, bh] = s.playButton || [0, 0, 0, 0];
      const still = now === last && bw > 0 && by + bh <= PHONE.height * PHONE.deviceScaleFactor && bx >= 0;
      last = now;
      return still ? s : null;
    }, 10000);
    await sleep(300);  // the panel's own "fully shown" comes with the end of its motion
    return settled;
  }
  visible(id) {
    return this.eval(`getComputedStyle(document.getElementById(${JSON.stringify(id)})).display !== "none"`);
  }
  // Hides the page as a phone does when another app comes up: the page's last word.
  hideAway() {
    return this.eval(`(() => { Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
        document.dispatchEvent(new Event("visibilitychange")); window.dispatchEvent(new Event("pagehide")); return true; })()`);
  }
  async playFromHome() {
    const settled = await this.homeSettled();
    const [x, y, w, h] = settled.playButton.map((v) => v / PHONE.deviceScaleFactor);
    await this.touch("touchStart", [[x + w / 2, y + h / 2, 9]]);
    await sleep(60);
    await this.touch("touchEnd", [[x + w / 2, y + h / 2, 9]]);
    return this.waitFor("a match after Play", async () => {
      const match = await this.probe("match");
      return match && match.state >= 0 && match.player ? match : null;
    }, 30000);
  }
}

async function main() {
  // The remote configuration document the fetch check points the game at.
  const remotePath = "/test/remoteconfig.json";
  const served = { [remotePath]: { type: "application/json", body: JSON.stringify({ gbWebTestParameter: 1 }) } };
  const server = await serve(dir, 0, served);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profileDir = mkdtempSync(join(tmpdir(), "gillblade-chromium-"));
  const { child, endpoint } = startChromium(profileDir);
  let cdp;
  try {
    cdp = await Cdp.connect(await endpoint);
    const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(cdp, sessionId);
    const pageErrors = [];
    cdp.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled") {
        appendFileSync(consoleLog, `[${msg.params.type}] ${msg.params.args.map((a) => a.value ?? a.description).join(" ")}\n`);
      } else if (msg.method === "Runtime.exceptionThrown") {
        const d = msg.params.exceptionDetails;
        pageErrors.push(d.exception?.description || d.text);
        appendFileSync(consoleLog, `[exception] ${d.exception?.description || d.text}\n`);
      }
    });
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Emulation.setDeviceMetricsOverride", PHONE);
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

    // 1. Boot to the first screen: a new player's first scripted match, over a phone's
    // link, counting the bytes the server sends.
    await page.send("Network.enable");
    await page.send("Network.emulateNetworkConditions", PHONE_LINK);
    let sentBefore = server.bytesSent();
    // The loading bar, sampled while it is up: it moves with the bytes and the boot,
    // never back, and is never full while it is still up.
    const bar = [];
    let sampling = true;
    const sampler = (async () => {
      while (sampling) {
        try {
          const v = await page.eval(`(() => { const l = document.getElementById("loading");
              return l && getComputedStyle(l).display !== "none" ? parseFloat(document.getElementById("fill").style.width) || 0 : null; })()`);
          if (v !== null) bar.push(v);
        } catch { /* between documents */ }
        await sleep(100);
      }
    })();
    const first = await page.load(`${base}?args=${encodeURIComponent("play --seed 1")}`);
    sampling = false;
    await sampler;
    results.loadingBar = { samples: bar.length, max: Math.max(...bar) };
    if (bar.some((v, i) => i > 0 && v < bar[i - 1])) fail(`the loading bar moved back: ${bar.join(" ")}`);
    if (Math.max(...bar) >= 100) fail(`the loading bar was full while still up: ${bar.join(" ")}`);
    if (bar.filter((v) => v > 5 && v < 80).length < 3) fail(`the loading bar did not follow the download: ${bar.join(" ")}`);
    pass(`the loading bar moves with the bytes and the boot (${bar.length} samples, at most ${Math.max(...bar).toFixed(1)}% while up)`);
    // The service worker keeps its copy (from the browser's cache) before the next start.
    await page.waitFor("the service worker to control the page", async () =>
      page.eval(`navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)`), 30000);
    results.firstVisitBytes = server.bytesSent() - sentBefore;
    await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    if (results.firstVisitBytes > FIRST_VISIT_MAX_BYTES) fail(`a first visit transferred ${results.firstVisitBytes} bytes`);
    pass(`a first visit transfers ${results.firstVisitBytes} bytes`);
    results.firstScreenMs = first.firstScreenMs;
    results.runtimeReadyMs = first.runtimeReadyMs;
    if (first.kind !== "match") fail(`a new player's first screen is ${first.kind}, not the first scripted match`);
    pass(`the page boots to its first screen (a new player's first match) in ${first.firstScreenMs} ms over the phone link (program running after ${first.runtimeReadyMs} ms)`);
    const canvas = await page.eval(`(() => { const c = document.getElementById("canvas");
        return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight }; })()`);
    if (canvas.cssW !== PHONE.width || canvas.cssH !== PHONE.height) fail(`canvas is ${canvas.cssW}x${canvas.cssH} CSS px`);
    if (canvas.w !== PHONE.width * 3 || canvas.h !== PHONE.height * 3) fail(`canvas has ${canvas.w}x${canvas.h} pixels, not 3x`);
    pass(`the canvas fills the screen at the device pixel ratio (${canvas.w}x${canvas.h} pixels)`);

    // A new player's first match opens with the coaching: strike, swim, dash, each
    // passed with a tap once its overlay takes taps. The test taps as a player would.
    await page.waitFor("the match to start (tapping through the coaching)", async () => {
      if ((await page.probe("match")).state === GAME_STATE_PLAYING) return true;
      await page.touch("touchStart", [[PHONE.width / 2, PHONE.height / 3, 7]]);
      await sleep(60);
      await page.touch("touchEnd", [[PHONE.width / 2, PHONE.height / 3, 7]]);
      await sleep(500);
      return false;
    }, 60000);
    const distance = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);

    // 2. A drag in the left half steers the fish; compared with the same time without.
    const audioState = () => page.eval(`(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none"`);
    results.audioBeforeTouch = await audioState();
    const still0 = (await page.probe("match")).player;
    await sleep(1200);
    const still1 = (await page.probe("match")).player;
    const idleMove = distance(still0, still1);
    const finger = 1, thumb = 2;
    // Steer towards the arena's middle: the walls are solid, so a fish that starts near
    // one would stop against it and the checks below would measure the wall.
    const dir = still1.x > 0 ? -1 : 1;
    const [jx, jy] = [dir > 0 ? 200 : 280, 260];
    const held = jx + dir * 80;
    await page.touch("touchStart", [[jx, jy, finger]]);
    for (let i = 1; i <= 10; ++i) {
      await page.touch("touchMove", [[jx + dir * 8 * i, jy, finger]]);
      await sleep(16);
    }
    const dragStart = (await page.probe("match")).player;
    await sleep(1200);
    const dragEnd = (await page.probe("match")).player;
    const dragMove = distance(dragStart, dragEnd);
    results.drag = { idleMove, dragMove, from: dragStart, to: dragEnd };
    if (!(dragMove > 2 && dragMove > 3 * idleMove)) fail(`the fish moved ${dragMove.toFixed(2)} units under a drag (${idleMove.toFixed(2)} without) from ${JSON.stringify(dragStart)}`);
    pass(`a touch drag in the left half moves the fish ${dragMove.toFixed(1)} units in 1.2 s (${idleMove.toFixed(1)} without)`);

    // 3. A tap on the strike button strikes, with the steering finger still down.
    const unit = PHONE.height / 1080;
    const [sx, sy] = [PHONE.width - 180 * unit, PHONE.height - 170 * unit];
    const beforeStrike = (await page.probe("match")).player.lastStrikeTime;
    // (Chromium's protocol: a touchStart lists every finger down, a touchEnd the fingers
    // that lift.)
    await page.touch("touchStart", [[held, jy, finger], [sx, sy, thumb]]);
    await sleep(50);
    await page.touch("touchEnd", [[sx, sy, thumb]]);  // the thumb lifts; the finger stays
    const struck = await page.waitFor("the strike", async () => {
      const p = (await page.probe("match")).player;
      return p.lastStrikeTime > beforeStrike ? p : null;
    }, 3000);
    // The steering finger stayed down through the tap: the fish keeps moving.
    await sleep(500);
    const steeredOn = distance((await page.probe("match")).player, struck);
    results.strike = { before: beforeStrike, after: struck.lastStrikeTime, steeredOnAfterStrike: steeredOn };
    if (!(steeredOn > 1)) fail(`the fish stopped (${steeredOn.toFixed(2)} units in 0.5 s) when the second finger tapped, at ${JSON.stringify(struck)}`);
    pass(`a tap on the strike button strikes (strike at ${struck.lastStrikeTime.toFixed(2)} s) while the other finger steers`);
    await page.touch("touchEnd", [[held, jy, finger]]);

    // Sound starts with the first touch (browsers keep it suspended until a gesture).
    await page.waitFor("the sound to start after a touch", async () => (await audioState()) === "running", 3000);
    pass(`sound runs after the first touch (${results.audioBeforeTouch} before it)`);

    // 4. The screenshot of a match on the phone.
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    writeFileSync(join(out, "screenshot-844x390@3.png"), Buffer.from(shot.data, "base64"));
    pass("screenshot written");

    // Held upright, the page asks for landscape; the canvas follows the new shape.
    await page.send("Emulation.setDeviceMetricsOverride", { ...PHONE, width: PHONE.height, height: PHONE.width,
                                                            screenOrientation: { type: "portraitPrimary", angle: 0 } });
    await page.waitFor("the portrait layout", async () => page.eval(`getComputedStyle(document.getElementById("turn")).display === "flex"
        && document.getElementById("canvas").width === ${PHONE.height * 3}`), 5000);
    // The match was being played: upright, it pauses (a scripted match stops).
    await page.waitFor("the match to pause while upright", async () => (await page.probe("match")).state === GAME_STATE_PAUSING, 3000);
    const pausedAt = (await page.probe("match")).player;
    await sleep(500);
    if (distance(pausedAt, (await page.probe("match")).player) > 0.01) fail("the fish moves on behind the turn notice");
    pass("held upright, the match pauses behind the turn notice");
    await page.send("Emulation.setDeviceMetricsOverride", PHONE);
    await page.waitFor("the landscape layout", async () => page.eval(`getComputedStyle(document.getElementById("turn")).display === "none"
        && document.getElementById("canvas").width === ${PHONE.width * 3}`), 5000);
    pass("turned upright the page asks for landscape, and the canvas follows each rotation");

    // 5. The profile lives on in the browser's storage: after a flush (what a hidden
    // tab does) and a reload, the played count has grown by the new match.
    const playedBefore = PROFILE_CHECKS ? (await page.probe("profile")).playedCount : null;
    await page.eval(`Module.ccall("gb_web_flush", null, [], [])`);
    await page.waitFor("the store to reach IndexedDB", async () => page.eval(`(Module.gbSyncs || 0) > 0 && !Module.gbSyncing`), 10000);
    // A second visit over the same link: everything comes from the service worker's copy.
    await page.send("Network.emulateNetworkConditions", PHONE_LINK);
    sentBefore = server.bytesSent();
    const second = await page.load(`${base}?args=${encodeURIComponent("play --seed 2")}`);
    await sleep(500);  // the browser's look for a new service worker
    results.secondVisitBytes = server.bytesSent() - sentBefore;
    await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    results.reloadFirstScreenMs = second.firstScreenMs;
    results.reloadRuntimeReadyMs = second.runtimeReadyMs;
    results.reloadBootMs = await page.eval(`Math.round(window.gillbladeTimes.firstScreenMs - window.gillbladeTimes.runtimeReadyMs)`);
    if (results.secondVisitBytes > SECOND_VISIT_MAX_BYTES) fail(`a second visit transferred ${results.secondVisitBytes} bytes`);
    pass(`a second visit transfers ${results.secondVisitBytes} bytes and shows its first screen in ${second.firstScreenMs} ms over the phone link`);
    if (second.kind !== "match") fail(`the second start shows ${second.kind}, not the second scripted match`);
    const stored = await page.eval(`(() => { try { return FS.stat("/data/gillblade/profile.db").size; } catch (e) { return 0; } })()`);
    if (!stored) fail("no store file in the data folder after a reload");
    if (PROFILE_CHECKS) {
      const playedAfter = (await page.probe("profile")).playedCount;
      results.playedCount = { before: playedBefore, after: playedAfter };
      if (!(playedBefore > 0 && playedAfter > playedBefore)) fail(`played count ${playedBefore} -> ${playedAfter} after a reload`);
      pass(`the profile's played count grew over a reload (${playedBefore} -> ${playedAfter})`);
    } else {
      console.log("note: the played-count check is off (PROFILE_CHECKS in this file)");
    }

    // 6. HTTP through the browser's fetch: with a remote configuration URL in the
    // settings (written into the page's data folder), the next start fetches it.
    const remoteUrl = `http://127.0.0.1:${server.address().port}${remotePath}`;
    await page.eval(`new Promise((done, failed) => {
        const path = "/data/gillblade/settings.json";
        const settings = JSON.parse(FS.readFile(path, { encoding: "utf8" }));
        settings.remoteConfigUrl = ${JSON.stringify(remoteUrl)};
        FS.writeFile(path, JSON.stringify(settings, null, 2));
        FS.syncfs(false, (err) => err ? failed(err) : done(true)); })`);
    // The fetch's line is an info line: the game's log file in the page's data folder
    // keeps it (the console shows warnings and errors only). No earlier start had a URL,
    // so the line can only come from this one.
    const logged = () => page.eval(`(() => { try { return FS.readFile("/data/gillblade/gillblade.log", { encoding: "utf8" }); }
        catch (e) { return ""; } })()`);
    const third = await page.load(`${base}?args=${encodeURIComponent("play --seed 3")}`);
    const fetchedLine = `Remote config: fetched 1 parameters from http://127.0.0.1:${server.address().port}`;
    await page.waitFor("the remote configuration fetch", async () => (await logged()).includes(fetchedLine), 15000);
    pass("the remote configuration is fetched through the browser's fetch");
    // The scripted matches are over by now: this start comes home, and Play starts a
    // match by touch.
    if (third.kind !== "home") fail(`after the scripted matches the first screen is ${third.kind}, not home`);
    await page.playFromHome();
    results.homeFirstScreenMs = third.firstScreenMs;
    pass(`after the scripted matches the page boots home (${third.firstScreenMs} ms), and a tap on Play starts a match`);

    // 7. The back gesture (the browser's back) is the game's back key; on home, where
    // the game would quit, the page asks first and the game runs on when the player stays.
    const fourth = await page.load(`${base}?args=${encodeURIComponent("play --seed 4")}`);
    if (fourth.kind !== "home") fail(`a returning player's first screen is ${fourth.kind}, not home`);
    await page.homeSettled();
    const history = await page.send("Page.getNavigationHistory");
    await page.send("Page.navigateToHistoryEntry", { entryId: history.entries[history.currentIndex - 1].id });
    await page.waitFor("the question whether to leave", async () => page.visible("leave"), 5000);
    await page.eval(`document.getElementById("stay").click(), true`);
    await sleep(300);
    if (await page.visible("ended") || !(await page.probe("screen")).home) fail("the back gesture on home ended the game");
    pass("the back gesture on home asks whether to leave, and staying keeps the game");

    // The name field: a tap lays the page's input element over it (what raises a
    // phone's keyboard); the name typed there becomes the player's, and Enter closes it.
    const [nx, ny, nw, nh] = (await page.probe("screen")).nameField.map((v) => v / PHONE.deviceScaleFactor);
    await page.touch("touchStart", [[nx + nw / 2, ny + nh / 2, 11]]);
    await sleep(60);
    await page.touch("touchEnd", [[nx + nw / 2, ny + nh / 2, 11]]);
    await page.waitFor("the keyboard's input element", async () =>
      page.eval(`document.activeElement && document.activeElement.id === "field"`), 5000);
    await page.eval(`document.getElementById("field").select(), true`);
    const typedName = "Finn";
    await page.send("Input.insertText", { text: typedName });
    for (const type of ["keyDown", "keyUp"])
      await page.send("Input.dispatchKeyEvent", { type, key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
    await page.waitFor("the typed name in the profile", async () => (await page.probe("profile")).playerName === typedName, 5000);
    await page.waitFor("the keyboard to close", async () => !(await page.visible("field")), 2000);
    pass(`a name typed on the on-screen keyboard ("${typedName}") becomes the player's, and Enter closes it`);

    // Replays as files: the page offers saving and loading them; "Load replay" in the
    // settings panel takes a file through the page's picker, and a file that is no
    // recording is refused with the line on the panel, the game running on.
    const files = await page.probe("replayFiles");
    if (!files.save || !files.load || !files.settingsButton) fail(`the page does not offer replays as files: ${JSON.stringify(files)}`);
    const tapAt = async (rect, id) => {
      const [x, y, w, h] = rect.map((v) => v / PHONE.deviceScaleFactor);
      await page.touch("touchStart", [[x + w / 2, y + h / 2, id]]);
      await sleep(60);
      await page.touch("touchEnd", [[x + w / 2, y + h / 2, id]]);
    };
    await tapAt(files.settingsButton, 12);
    const withButton = await page.waitFor("the settings panel's Load replay", async () => {
      const f = await page.probe("replayFiles");
      return f.loadButton ? f : null;
    }, 5000);
    await tapAt(withButton.loadButton, 13);
    await page.waitFor("the page's file picker", async () => page.eval(`!!document.getElementById("gb-file-input")`), 5000);
    const notAReplay = resolve(out, "not-a-replay.gbreplay");
    writeFileSync(notAReplay, "a shopping list, not a match\n");
    const { root } = await page.send("DOM.getDocument", {});
    const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#gb-file-input" });
    await page.send("DOM.setFileInputFiles", { nodeId, files: [notAReplay] });
    const refused = await page.waitFor("the refusal on the settings panel", async () => {
      const f = await page.probe("replayFiles");
      return f.note && f.note.startsWith("Replay not loaded: ") ? f.note : null;
    }, 5000);
    if (await page.visible("ended")) fail("a refused replay file ended the game");
    results.refusedReplayNote = refused;
    for (const type of ["keyDown", "keyUp"])
      await page.send("Input.dispatchKeyEvent", { type, key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await page.waitFor("the settings panel to close", async () => !(await page.probe("replayFiles")).loadButton, 5000);
    pass(`the page saves and loads replays; a file that is no recording is refused on screen ("${refused}")`);

    // A phone and two tablets, each way up: upright the page asks to turn (a tablet
    // too), sideways home's Play button and name field sit on screen apart.
    const landscape = { type: "landscapePrimary", angle: 90 }, portrait = { type: "portraitPrimary", angle: 0 };
    const layouts = [
      { width: 844, height: 390, deviceScaleFactor: 3, screenOrientation: landscape },
      { width: 390, height: 844, deviceScaleFactor: 3, screenOrientation: portrait },
      { width: 1024, height: 1366, deviceScaleFactor: 2, screenOrientation: portrait },
      { width: 1366, height: 1024, deviceScaleFactor: 2, screenOrientation: landscape },
    ];
    const overlap = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
    for (const layout of layouts) {
      const name = `${layout.width}x${layout.height}`;
      const upright = layout.height > layout.width;
      await page.send("Emulation.setDeviceMetricsOverride", { ...layout, mobile: true });
      const shape = () => page.eval(`(() => { const c = document.getElementById("canvas");
          return { width: c.width, turn: getComputedStyle(document.getElementById("turn")).display === "flex",
                   css: innerWidth + "x" + innerHeight }; })()`);
      try {
        await page.waitFor(`the ${name} layout`, async () => {
          const now = await shape();
          return now.width === layout.width * layout.deviceScaleFactor && now.turn === upright;
        }, 5000);
      } catch (e) {
        fail(`at ${name} the page is ${JSON.stringify(await shape())}`);
      }
      await sleep(800);  // the art drawn again at the new size
      if (!upright) {
        const s = await page.probe("screen");
        const inside = (r) => r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= layout.width * layout.deviceScaleFactor
                              && r[1] + r[3] <= layout.height * layout.deviceScaleFactor;
        if (!inside(s.playButton) || !inside(s.nameField) || overlap(s.playButton, s.nameField))
          fail(`at ${name} home's Play button ${JSON.stringify(s.playButton)} and name field ${JSON.stringify(s.nameField)} overlap or leave the screen`);
      }
      const shot = await page.send("Page.captureScreenshot", { format: "png" });
      writeFileSync(join(out, `screenshot-home-${name}.png`), Buffer.from(shot.data, "base64"));
    }
    await page.send("Emulation.setDeviceMetricsOverride", PHONE);
    pass("home at 844x390, 390x844, 1024x1366 and 1366x1024: upright ones ask to turn, sideways ones keep Play and the name apart (screenshots written)");

    // 8. A new build (here: its service worker with another version): it installs
    // beside the running one, the page says an update is ready, and Restart brings the
    // page up under the new build, the old build's copy deleted.
    const worker = readFileSync(join(siteDir, "sw.js"), "utf8");
    const oldVersion = /const VERSION = "([^"]+)"/.exec(worker)[1];
    served["/sw.js"] = { type: "text/javascript; charset=utf-8", body: worker.replace(oldVersion, `${oldVersion}-next`) };
    await page.load(`${base}?args=${encodeURIComponent("play --seed 7")}`);
    try {
      await page.waitFor("the update notice", async () => page.visible("update"), 20000);
    } catch (e) {
      fail(`no update notice; the workers: ${JSON.stringify(await page.eval(`navigator.serviceWorker.getRegistration().then(async (r) => ({
          active: r && r.active && r.active.state, waiting: !!(r && r.waiting), installing: !!(r && r.installing),
          controlled: !!navigator.serviceWorker.controller, caches: await caches.keys() }))`))}`);
    }
    await page.eval(`document.getElementById("restart").click(), true`);
    await page.waitFor("the new build's worker alone", async () => {
      try {
        return await page.eval(`caches.keys().then((k) => k.join() === "gillblade-${oldVersion}-next"
            && navigator.serviceWorker.controller && !document.getElementById("update").offsetParent)`);
      } catch { return false; }  // the page reloads meanwhile
    }, 20000);
    // (The new build stays served: no later start finds another.)
    await page.waitFor("the game under the new build", async () => {
      try { return !!(await page.probe("screen"))?.bootFinished; } catch { return false; }
    }, 60000);
    pass("a new build's worker installs beside the running one; the page offers the update, and Restart starts under it alone");

    // 9. One tab owns the profile. A second tab, opened while this one plays, is refused
    // at once and runs nothing; this tab's save, newer than anything the second could
    // hold, survives both tabs hiding; taking over starts the second tab on that save,
    // and this tab, having lost the profile, writes nothing when it hides.
    await page.eval(`Module.ccall("gb_web_flush", null, [], [])`);
    await page.waitFor("the save", async () => page.eval(`!Module.gbSyncing`), 10000);
    const ownersCount = (await page.probe("profile")).playedCount;
    const other = await cdp.send("Target.createTarget", { url: "about:blank" });
    const otherSession = (await cdp.send("Target.attachToTarget", { targetId: other.targetId, flatten: true })).sessionId;
    const tab2 = new Page(cdp, otherSession);
    await tab2.send("Runtime.enable");
    await tab2.send("Emulation.setDeviceMetricsOverride", PHONE);
    await tab2.send("Page.navigate", { url: `${base}?args=${encodeURIComponent("play --seed 5")}` });
    await tab2.waitFor("the second tab's notice", async () => {
      try { return await tab2.visible("owner"); } catch { return false; }
    }, 10000);
    const noticeText = await tab2.eval(`document.getElementById("owner").textContent`);
    if (!noticeText.includes("Gillblade is open in another tab")) fail(`the second tab says "${noticeText}"`);
    if (await tab2.eval(`!!(window.Module && Module.calledRun)`)) fail("the refused tab runs the game");
    const syncsBefore = await page.eval(`Module.gbSyncs || 0`);
    await tab2.hideAway();
    await page.hideAway();
    await page.waitFor("the owner's save on hiding", async () => page.eval(`(Module.gbSyncs || 0) > ${syncsBefore} && !Module.gbSyncing`), 10000);
    await tab2.eval(`document.getElementById("take-over").click(), true`);
    const taken = await tab2.waitFor("the second tab to start", async () => {
      const s = await tab2.probe("screen");
      return s && s.bootFinished ? s : null;
    }, 60000);
    const taken2 = await tab2.probe("profile");
    const takenCount = taken2.playedCount;
    if (takenCount !== ownersCount) fail(`the tab that took over has played count ${takenCount}, the owner saved ${ownersCount}`);
    if (taken2.playerName !== typedName) fail(`the profile kept the name "${taken2.playerName}", not the typed "${typedName}"`);
    await page.waitFor("the first tab to learn it lost the profile", async () => page.visible("owner"), 5000);
    const lostSyncs = await page.eval(`Module.gbSyncs || 0`);
    await page.hideAway();
    await sleep(500);
    if (await page.eval(`(Module.gbSyncs || 0) !== ${lostSyncs} || !Module.gbWriteRefused`)) fail("the tab that lost the profile still saves");
    // Without the lock (a page with no Web Locks), the write count in the browser's
    // storage still tells a tab that another wrote after it read: it stops saving.
    await tab2.eval(`localStorage.setItem("gillblade-profile-writes", String(1e6)), true`);
    await tab2.eval(`Module.ccall("gb_web_flush", null, [], [])`);
    if (!(await tab2.eval(`!!Module.gbWriteRefused`)) || !(await tab2.visible("owner")))
      fail("a tab whose profile was written by another after it read still saves");
    results.tabs = { ownersCount, takenCount, takenHome: !!taken.home };
    pass(`a second tab is refused while the first owns the profile; the first's save (played ${ownersCount}) survives both hiding, after a take-over only the new owner saves, and a tab written over since it read stops saving`);

    // 10. Without any network (the server gone, the browser offline) the game starts
    // from the service worker's copy, offline, and a match starts without match making.
    await tab2.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    const port = server.address().port;
    await new Promise((done) => { server.close(done); server.closeAllConnections(); });
    await tab2.send("Network.enable");
    await tab2.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const offline = await tab2.load(`${base}?args=${encodeURIComponent("play --seed 6")}`, { timeoutMs: 30000 });
    if (offline.kind !== "home") fail(`offline the first screen is ${offline.kind}`);
    const offlineMatch = await tab2.playFromHome();
    if (offlineMatch.online) fail("offline, the match went through match making");
    pass(`with no network the page starts from its offline copy (${offline.firstScreenMs} ms) and a match starts offline`);
    await cdp.send("Target.closeTarget", { targetId: other.targetId });
    // The closed tab's hold on the profile ends with its page, a moment later.
    await page.waitFor("the closed tab to let go of the profile", async () =>
      page.eval(`navigator.locks.query().then((q) => q.held.length === 0)`), 5000);
    await new Promise((done) => server.listen(port, "127.0.0.1", done));


    // 11. Frame times of a 60 s autoplay (measurement only).
    if (measure) {
      const shown = await page.load(`${base}?args=${encodeURIComponent("play --autoplay --seed 3")}`);
      if (shown.kind === "home") await page.playFromHome();
      const times = await page.eval(`new Promise((done) => {
          const deltas = []; let last = null; const end = performance.now() + 60000;
          function tick(t) { if (last !== null) deltas.push(t - last); last = t;
            if (t < end) requestAnimationFrame(tick); else done(deltas); }
          requestAnimationFrame(tick); })`);
      times.sort((a, b) => a - b);
      const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))];
      results.autoplay60s = { frames: times.length, meanMs: times.reduce((a, b) => a + b, 0) / times.length,
                              p50Ms: q(0.5), p95Ms: q(0.95), p99Ms: q(0.99), maxMs: times[times.length - 1] };
      pass(`60 s autoplay: ${JSON.stringify(results.autoplay60s)}`);
    }
    if (pageErrors.length) fail(`the page threw: ${pageErrors[0]}`);
    writeFileSync(join(out, "results.json"), JSON.stringify(results, null, 2));
  } finally {
    if (cdp) cdp.close();
    child.kill();
    server.close();
    await sleep(200);
    rmSync(profileDir, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (e) => {
  if (!String(e.message).startsWith("FAIL")) console.error(e.stack || e);
  process.exit(1);
});
