// The back office's dashboard in headless Chromium: a server of its own on a seeded
// store, the page opened with the operator token, and every plot read back from the
// page (its bars carry their figures) against what the seeded events must give.
//
//   node dashboard-test.mjs --gillblade PATH [--out DIR] [--chromium PATH]
//
// Exits 77 (a skip) when there is no Chromium; writes DIR/dashboard.png.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, mkdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { MiniWebSocket } from "./websocket.mjs";

const argv = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const gillblade = opt("--gillblade");
const out = opt("--out", "dashboard-test-out");
const chromiumPath = opt("--chromium", "chromium");
if (!gillblade) {
  console.error("usage: dashboard-test.mjs --gillblade PATH [--out DIR]");
  process.exit(2);
}
try {
  execFileSync(chromiumPath, ["--version"], { stdio: "ignore" });
} catch {
  console.log(`SKIPPED: no Chromium (${chromiumPath}) on this machine`);
  process.exit(77);
}
mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(what, got, want) {
  const a = JSON.stringify(got), b = JSON.stringify(want);
  if (a === b) console.log(`ok: ${what}`);
  else { console.error(`FAIL: ${what}\n  page: ${a}\n  want: ${b}`); failures++; }
}

// --- the server, on a seeded store ------------------------------------------------------
const dataDir = mkdtempSync(join(tmpdir(), "gb-dashboard-"));
mkdirSync(join(dataDir, "server"));
writeFileSync(join(dataDir, "server", "config.json"), JSON.stringify({
  document: { AdsInterval: 20 },
  experiments: [{ name: "revive", arms: [{ name: "control", share: 0.5 },
                                         { name: "off", share: 0.5, overrides: { AB_Revive: false } }] }],
}));
// Port 0: the server takes a free port and prints it, so no other test can take it first.
const server = spawn(gillblade, ["--data-dir", dataDir, "serve", "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
const port = await new Promise((ok, ko) => {
  let text = "";
  const timer = setTimeout(() => ko(new Error("the server printed no address:\n" + text)), 60000);
  server.stdout.on("data", (d) => {
    text += d;
    const m = /Back office on http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
    if (m) { clearTimeout(timer); ok(Number(m[1])); }
  });
  server.on("exit", (code) => ko(new Error(`the server ended (${code}):\n${text}`)));
});
const base = `http://127.0.0.1:${port}`;
let chromium;
const cleanUp = () => {
  server.kill("SIGTERM");
  if (chromium) chromium.kill("SIGKILL");
  rmSync(dataDir, { recursive: true, force: true });
};
process.on("exit", cleanUp);
for (let i = 0; ; i++) {
  try { if ((await fetch(base + "/health")).ok) break; } catch {}
  if (i > 200) { console.error("FAIL: the server did not start"); process.exit(1); }
  await sleep(50);
}
const token = JSON.parse(readFileSync(join(dataDir, "server", "settings.json"), "utf8")).operatorToken;

const D = 20800;  // a day number; its date is what the page must show
const dayText = (d) => new Date(d * 86400000).toISOString().slice(0, 10);
const at = (d, minute = 0) => d * 86400000 + 3600000 + minute * 60000;
// Four players: p1 back on day 1 and 7, p2 on day 1 only, p3 never, p4 new on day 7.
const players = {
  p1: [[D, "gameplay_show"], [D, "tutorial_0_strike"], [D, "tutorial_0_run"], [D, "tutorial_0_dash"],
       [D, "battle_1_win"], [D + 1, "battle_2_win"], [D + 7, "battle_3_lose"],
       [D, "ad_impression", { ad_format: "rewarded", value: 0.02 }], ["lvl", "2"]],
  p2: [[D, "gameplay_show"], [D, "tutorial_0_strike"], [D, "tutorial_0_run"], [D + 1, "battle_1_lose"],
       [D + 1, "ad_impression", { ad_format: "interstitial", value: 0.01 }], ["lvl", "1"]],
  p3: [[D, "gameplay_show"], [D, "tutorial_0_strike"]],
  p4: [[D + 7, "gameplay_show"]],
};
const arms = {};
for (const [device, events] of Object.entries(players)) {
  const doc = await (await fetch(`${base}/config?device=${device}`)).json();
  arms[device] = doc.experiments.revive;
  let seq = 0;
  const batch = events.map((e, i) => e[0] === "lvl"
    ? { seq: ++seq, ch: "user_property", t: at(D, i), event: "lvl", params: { value: e[1] } }
    : { seq: ++seq, ch: "events", t: at(e[0], i), event: e[1], params: e[2] || {} });
  // Sent twice: the second is a repeat and must change no figure.
  for (let n = 0; n < 2; n++) {
    const r = await fetch(`${base}/collect?device=${device}`, { method: "POST", headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ journal: "journal-" + device, dropped: 0, events: batch }) });
    if (!r.ok) { console.error(`FAIL: the seed batch of ${device} was refused (${r.status})`); process.exit(1); }
  }
}

// --- the page ------------------------------------------------------------------------
const profile = mkdtempSync(join(tmpdir(), "gb-dashboard-chromium-"));
const flags = ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--no-default-browser-check", `--user-data-dir=${profile}`,
  "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", "about:blank"];
if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
chromium = spawn(chromiumPath, flags, { stdio: ["ignore", "ignore", "pipe"] });
const endpoint = await new Promise((ok, ko) => {
  let text = "";
  const timer = setTimeout(() => ko(new Error("chromium did not open its debugging port:\n" + text)), 30000);
  chromium.stderr.on("data", (d) => {
    text += d;
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
    if (m) { clearTimeout(timer); ok(m[1]); }
  });
});
const ws = await MiniWebSocket.connect(endpoint);
let nextId = 1;
const pending = new Map();
ws.onmessage = (e) => {
  const msg = JSON.parse(e.data);
  if (msg.id && pending.has(msg.id)) { const p = pending.get(msg.id); pending.delete(msg.id); msg.error ? p.ko(new Error(msg.error.message)) : p.ok(msg.result); }
};
const send = (method, params = {}, sessionId) => new Promise((ok, ko) => {
  const id = nextId++;
  pending.set(id, { ok, ko });
  ws.send(JSON.stringify(sessionId ? { id, method, params, sessionId } : { id, method, params }));
});
const { targetId } = await send("Target.createTarget", { url: "about:blank" });
const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
const page = (m, p) => send(m, p, sessionId);
const evaluate = async (expression) => {
  const r = await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
  return r.result.value;
};
// Polls `expression` until it is true; a page still loading (its script throws) counts as not yet.
const waitFor = async (expression, ms) => {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
    try { if (await evaluate(expression)) return true; } catch {}
  }
  return false;
};
await page("Emulation.setDeviceMetricsOverride", { width: 1400, height: 1500, deviceScaleFactor: 1, mobile: false });

// Without the token the page shows no figure.
await page("Page.navigate", { url: base + "/" });
await waitFor(`document.getElementById("login")?.hidden === false`, 30000);
check("without a token the page asks for one and draws nothing",
      await evaluate(`[!document.getElementById("login").hidden, document.querySelectorAll("g.bar").length]`), [true, 0]);

await page("Page.navigate", { url: `${base}/#token=${token}` });
await waitFor(`document.body?.dataset.loaded === "yes"`, 30000);
check("the token left the address bar", await evaluate(`location.hash`), "");
const bars = (plot) => evaluate(`[...document.querySelectorAll('[data-plot="${plot}"] g.bar')].map(g => {
  const r = [g.dataset.label, g.dataset.value === "" ? null : Math.round(+g.dataset.value * 1e4) / 1e4];
  if (g.dataset.low !== undefined) r.push(Math.round(+g.dataset.low * 1e4) / 1e4, Math.round(+g.dataset.high * 1e4) / 1e4);
  if (g.dataset.series !== undefined) r.push(g.dataset.series);
  return r; })`);

check("tutorial funnel", await bars("funnel"),
      [["match screen", 4], ["strike", 3], ["run", 2], ["dash", 1], ["first win", 1]]);
check("new and returning players per day", await bars("days"), [
  [`${dayText(D)} new`, 3, "new"], [`${dayText(D)} returning`, 0, "returning"],
  [`${dayText(D + 1)} new`, 0, "new"], [`${dayText(D + 1)} returning`, 2, "returning"],
  [`${dayText(D + 7)} new`, 1, "new"], [`${dayText(D + 7)} returning`, 1, "returning"]]);
// Day 1: p1 and p2 of p1..p3 (p4 is too new); day 7: p1 of the same three. Wilson 95 %.
check("day-1 and day-7 return with their intervals", await bars("retention"),
      [["day 1", 0.6667, 0.2077, 0.9385], ["day 7", 0.3333, 0.0615, 0.7923]]);
// p1 (level 2): 2 won of 3; p2 (level 1): 0 of 1; p3 and p4 played none.
check("win rate by profile level (matches as the series)", await bars("levels"),
      [["level 1", 0, 0, 0.7935, "1"], ["level 2", 0.6667, 0.2077, 0.9385, "3"]]);
check("advert revenue per format and day (impressions as the series)", await bars("ads"),
      [[`${dayText(D)} rewarded`, 0.02, "1"], [`${dayText(D + 1)} interstitial`, 0.01, "1"]]);

const inArm = (arm) => Object.values(arms).filter((a) => a === arm).length;
const armFigure = (figure) => evaluate(`[...document.querySelectorAll('[data-plot="experiment-revive"] svg[data-figure="${figure}"] g.bar')]
  .map(g => [g.dataset.label, g.dataset.value === "" ? null : Math.round(+g.dataset.value * 1e4) / 1e4])`);
check("the experiment's legend counts each arm's players",
      await evaluate(`[...document.querySelectorAll('[data-plot="experiment-revive"] .legend > span')].map(s => s.textContent)`),
      [`control (${inArm("control")} players, share 50.0%)`, `off (${inArm("off")} players, share 50.0%)`]);
const wins = { p1: 2, p2: 0, p3: 0, p4: 0 }, played = { p1: 3, p2: 1, p3: 0, p4: 0 };
const rate = (arm) => {
  const ds = Object.keys(arms).filter((d) => arms[d] === arm);
  const n = ds.reduce((s, d) => s + played[d], 0);
  return n ? Math.round(ds.reduce((s, d) => s + wins[d], 0) / n * 1e4) / 1e4 : null;
};
check("the arms' win rates side by side", await armFigure("winRate"), [["control", rate("control")], ["off", rate("off")]]);
const revenue = { p1: 0.02, p2: 0.01, p3: 0, p4: 0 };
const mean = (arm) => {
  const ds = Object.keys(arms).filter((d) => arms[d] === arm);
  return ds.length ? Math.round(ds.reduce((s, d) => s + revenue[d], 0) / ds.length * 1e4) / 1e4 : null;
};
check("the arms' revenue per player side by side", await armFigure("revenuePerPlayer"),
      [["control", mean("control")], ["off", mean("off")]]);

const shot = await page("Page.captureScreenshot", { format: "png" });
writeFileSync(join(out, "dashboard.png"), Buffer.from(shot.data, "base64"));
ws.close();
rmSync(profile, { recursive: true, force: true });
if (failures) { console.error(`${failures} dashboard check(s) failed`); process.exit(1); }
console.log("dashboard: every plot shows the seeded figures");
process.exit(0);
