/*
 * Holds the dashboard as one string literal: markup, styles and the script that fills them. On
 * opening, the script looks for a token in the address fragment, then in sessionStorage, and
 * either loads the figures or shows the token form. load fetches api/figures with the token as a
 * bearer header and hands the JSON to draw, which builds a section per plot through section,
 * legend and bars. The keys draw reads are the ones ComputeFigures writes in Figures.cpp, so a key
 * renamed on one side has to be renamed on the other too.
 */
#include "server/DashboardPage.h"

namespace gb::server {

// The token reaches load by three routes: the start-up code, the form's submit and the hashchange
// listener. The listener is needed because changing only the fragment of an open page does not
// reload it; replaceState, which then removes the fragment, fires no hashchange, so the two do not
// loop. A 401 drops the stored token and shows the form again, while another failure status is
// only written into the header line. The path api/figures is relative, so it resolves against the
// address the page was opened at.
std::string_view DashboardPage() {
    // bars gives each item a row 22 pixels high and leaves 420 - 130 - 130 = 160 pixels for the
    // bar at the default left margin. With max 1, a rate of 0.5 is 80 pixels wide and runs from x
    // = 130 to 210. Without max the scale ends at the largest value or upper bound, with a floor
    // of 1e-9 so that all-zero items do not divide by zero. A null rate, sent when nobody
    // qualifies, prints as a dash with a zero-width bar, and a null low leaves out the interval
    // line.
    static constexpr std::string_view kPage = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Gillblade back office</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 0; background: #0d1b2a; color: #e0e6ee; }
header { padding: 12px 20px; background: #1b263b; display: flex; gap: 16px; align-items: baseline; }
h1 { font-size: 18px; margin: 0; } h2 { font-size: 15px; margin: 0 0 8px; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(460px, 1fr)); gap: 16px; padding: 16px 20px; }
section { background: #1b263b; border-radius: 8px; padding: 12px 14px; }
.note { color: #9fb0c3; font-size: 12px; } .error { color: #ff8a80; }
svg text { fill: #e0e6ee; font-size: 11px; } .legend span { margin-right: 12px; }
.sw { display: inline-block; width: 10px; height: 10px; margin-right: 4px; }
#login { padding: 20px; } input { font: inherit; padding: 4px; width: 32em; }
</style></head><body>
<header><h1>Gillblade back office</h1><span id="state" class="note">loading…</span></header>
<div id="login" hidden><p>Operator token (in the server folder's settings.json):</p>
<form id="tokenForm"><input id="tokenInput" type="password" autocomplete="off"> <button>Open</button></form></div>
<main id="plots"></main>
<script>
"use strict";
const COLORS = ["#4cc9f0", "#f72585", "#b5e48c", "#ffb703", "#9d4edd", "#90a955", "#ff6d00", "#48cae4"];
const pct = v => v == null ? "–" : (100 * v).toFixed(1) + "%";
const money = v => v == null ? "–" : "$" + v.toFixed(4);
function el(tag, attrs, parent) {
  const ns = ["svg", "rect", "line", "text", "g"].includes(tag) ? "http://www.w3.org/2000/svg" : null;
  const e = ns ? document.createElementNS(ns, tag) : document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) if (k === "text") e.textContent = v; else e.setAttribute(k, v);
  if (parent) parent.appendChild(e);
  return e;
}
function section(id, title, note) {
  const s = el("section", {"data-plot": id}, document.getElementById("plots"));
  el("h2", {text: title}, s);
  if (note) el("div", {class: "note", text: note}, s);
  return s;
}
// Horizontal bars. items: {label, value, text, low, high, series}; `max`: the scale's end.
function bars(parent, items, opts) {
  opts = opts || {};
  const rowH = 22, left = opts.left || 130, width = 420;
  const svg = el("svg", {width: width + 40, height: Math.max(1, items.length) * rowH + 6}, parent);
  const max = opts.max || Math.max(1e-9, ...items.map(i => Math.max(i.value || 0, i.high || 0)));
  const scale = v => (width - left - 130) * Math.max(0, v) / max;
  items.forEach((it, n) => {
    const y = n * rowH + 3;
    const g = el("g", {class: "bar", "data-label": it.label, "data-value": it.value == null ? "" : it.value}, svg);
    if (it.series != null) g.setAttribute("data-series", it.series);
    if (it.low != null) { g.setAttribute("data-low", it.low); g.setAttribute("data-high", it.high); }
    el("text", {x: 0, y: y + 14, text: it.label}, g);
    el("rect", {x: left, y: y + 3, height: rowH - 8, width: scale(it.value || 0), fill: it.color || COLORS[0]}, g);
    if (it.low != null) {
      el("line", {x1: left + scale(it.low), x2: left + scale(it.high), y1: y + rowH / 2, y2: y + rowH / 2,
                  stroke: "#fff", "stroke-width": 1.5}, g);
      for (const v of [it.low, it.high])
        el("line", {x1: left + scale(v), x2: left + scale(v), y1: y + 6, y2: y + rowH - 6, stroke: "#fff"}, g);
    }
    el("text", {x: left + scale(Math.max(it.value || 0, it.high || 0)) + 6, y: y + 14, text: it.text}, g);
  });
  return svg;
}
function legend(parent, names) {
  const d = el("div", {class: "legend"}, parent);
  names.forEach((n, i) => { const s = el("span", {}, d); el("span", {class: "sw", style: "background:" + COLORS[i % COLORS.length]}, s); s.append(n); });
}
function draw(f) {
  const plots = document.getElementById("plots");
  plots.textContent = "";
  document.getElementById("state").textContent = f.players + " players · last day " + (f.lastDay || "–");

  const funnel = section("funnel", "Tutorial funnel", "players reaching each step");
  const top = f.funnel.length ? f.funnel[0].players : 0;
  bars(funnel, f.funnel.map(s => ({label: s.step, value: s.players, text: s.players + (top ? " (" + pct(s.players / top) + ")" : "")})));

  const days = section("days", "New and returning players per day");
  legend(days, ["new", "returning"]);
  bars(days, f.days.flatMap(d => [
    {label: d.day + " new", value: d.new, text: String(d.new), series: "new", color: COLORS[0]},
    {label: d.day + " returning", value: d.returning, text: String(d.returning), series: "returning", color: COLORS[1]}]));

  const ret = section("retention", "Day-1 and day-7 return", "share of the players old enough, 95% interval");
  bars(ret, [["day 1", f.retention.d1], ["day 7", f.retention.d7]].map(([l, s]) =>
    ({label: l, value: s.rate, low: s.low, high: s.high, text: pct(s.rate) + " of " + s.n})), {max: 1});

  const lv = section("levels", "Matches and win rate by profile level");
  legend(lv, ["win rate (95% interval)"]);
  bars(lv, f.levels.map(l => ({label: "level " + l.level, value: l.winRate.rate, low: l.winRate.low, high: l.winRate.high,
    text: pct(l.winRate.rate) + " of " + l.matches + " matches", series: l.matches})), {max: 1});

  const ads = section("ads", "Advert impressions and revenue per format and day");
  const formats = [...new Set(f.ads.map(a => a.format))];
  legend(ads, formats);
  bars(ads, f.ads.map(a => ({label: a.day + " " + a.format, value: a.revenue, series: a.impressions,
    text: a.impressions + " imp. · " + money(a.revenue), color: COLORS[formats.indexOf(a.format) % COLORS.length]})));

  for (const ex of f.experiments) {
    const s = section("experiment-" + ex.name, "Experiment " + ex.name, "arms side by side, 95% intervals");
    legend(s, ex.arms.map(a => a.name + " (" + a.players + " players, share " + pct(a.share) + ")"));
    const figures = [["d1", "day-1 return", true], ["d7", "day-7 return", true], ["tutorial", "tutorial done", true],
                     ["winRate", "win rate", true], ["revenuePerPlayer", "revenue / player", false]];
    for (const [key, title, isShare] of figures) {
      el("div", {class: "note", text: title}, s);
      const svg = bars(s, ex.arms.map((a, i) => {
        const v = a[key], value = isShare ? v.rate : v.mean;
        return {label: a.name, value: value, low: v.low, high: v.high, series: key, color: COLORS[i % COLORS.length],
                text: isShare ? pct(value) + " of " + v.n : money(value) + " (" + v.n + " players)"};
      }), isShare ? {max: 1} : {});
      svg.setAttribute("data-figure", key);
    }
  }
  document.body.setAttribute("data-loaded", "yes");
}
async function load(token) {
  const r = await fetch("api/figures", {headers: {Authorization: "Bearer " + token}});
  if (r.status === 401) { sessionStorage.removeItem("gbToken"); return ask("That token was refused."); }
  if (!r.ok) { document.getElementById("state").textContent = "figures not available (" + r.status + ")"; return; }
  draw(await r.json());
}
function ask(why) {
  document.getElementById("login").hidden = false;
  document.getElementById("state").textContent = why || "";
}
document.getElementById("tokenForm").addEventListener("submit", e => {
  e.preventDefault();
  const t = document.getElementById("tokenInput").value.trim();
  sessionStorage.setItem("gbToken", t);
  document.getElementById("login").hidden = true;
  load(t);
});
// The token from the fragment, which then leaves the address bar (and the history).
function tokenFromAddress() {
  const m = location.hash.match(/token=([^&]+)/);
  if (!m) return false;
  sessionStorage.setItem("gbToken", decodeURIComponent(m[1]));
  history.replaceState(null, "", location.pathname);
  return true;
}
window.addEventListener("hashchange", () => {
  if (!tokenFromAddress()) return;
  document.getElementById("login").hidden = true;
  load(sessionStorage.getItem("gbToken"));
});
tokenFromAddress();
const token = sessionStorage.getItem("gbToken");
if (token) load(token); else ask();
</script></body></html>
)html";
    // The view points into a literal with static storage, so it stays valid for the whole run and
    // callers need not copy it. The text starts right at the doctype, as nothing stands between
    // the opening delimiter and it, and it ends at the first closing parenthesis followed by html
    // and a quote, so that sequence must not appear inside the page. draw empties the plots before
    // filling them, which lets a second load replace the first, and it sets data-loaded last,
    // after the plots of that first load are in place.
    return kPage;
}

}  // namespace gb::server
