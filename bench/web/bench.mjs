// The page's measures in headless Chromium, on the real clock:
//   - pace: ticks per second over SECONDS (default 60) of an Easy game,
//     and over SECONDS (at most 20) of it behind another tab;
//   - work per tick batch: the main thread's time in each frame that ran
//     ticks (the module's work and the page's DOM updates, not the
//     browser's own style, layout and paint), median and 99th percentile,
//     over an Easy game played with real keys, and over the Easy demo;
//   - size: what the page loads, gzipped, fonts apart;
//   - first frame: from navigation to the start screen's first frame;
//   - CPU: Chromium's processes, all of them, as % of one core while the
//     demo plays (with --cpu SECONDS, that alone, for cpu_beside_desktop.sh).
//   node bench/web/bench.mjs SITE [SECONDS] | node bench/web/bench.mjs SITE --cpu SECONDS
import { readFileSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../../web/serve.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const [siteArg, ...rest] = process.argv.slice(2);
const site = resolve(siteArg);
const cpuOnly = rest[0] === '--cpu';
const seconds = Number(cpuOnly ? rest[1] ?? 18 : rest[0] ?? 60);

const { server, url } = await serve(site);
const profile = mkdtempSync(join(tmpdir(), 'rollumo-bench-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', headless: true, args });
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Every process below the browser's, by /proc.
function tree(root) {
  const children = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch { /* gone */ }
  }
  const all = [];
  const walk = (p) => { all.push(p); for (const c of children.get(p) ?? []) walk(c); };
  walk(root);
  return all;
}
function cpuTicks(pids) {
  let sum = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      sum += Number(f[11]) + Number(f[12]);
    } catch { /* gone */ }
  }
  return sum;
}
const browserPid = (() => {
  // The browser process: the chromium child of this node process.
  const mine = tree(process.pid).filter((p) => p !== process.pid);
  return mine[0];
})();
const hz = 100; // clock ticks per second of /proc's times on Linux

async function cpuWhileDemo(secs) {
  const page = await context.newPage();
  await page.goto(`${url}?demo=easy`);
  await page.waitForSelector('section.window[data-screen="frmgame"]');
  await sleep(1000);
  const pids = tree(browserPid);
  const c0 = cpuTicks(pids);
  const t0 = performance.now();
  await sleep(secs * 1000);
  const c1 = cpuTicks(tree(browserPid));
  const t1 = performance.now();
  await page.close();
  return ((c1 - c0) / hz) / ((t1 - t0) / 1000) * 100;
}

if (cpuOnly) {
  const cpu = await cpuWhileDemo(seconds);
  console.log(`chromium (all processes), demo at Easy: ${cpu.toFixed(1)}% of one core over ${seconds} s`);
} else {
  // Size.
  const loaded = ['index.html', 'style.css', 'page.js', 'rollumo.js', 'windows.js', 'keys.js', 'message_box.js', 'beat.js',
    'rollumo-core.js', 'rollumo-core.wasm'];
  let gz = 0;
  for (const f of loaded) gz += gzipSync(readFileSync(join(site, f)), { level: 9 }).length;
  console.log(`size: ${(gz / 1024).toFixed(1)} KiB gzipped (wasm, JavaScript, CSS, HTML; fonts apart)`);

  // First frame, five times.
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.rollumoStats && window.rollumoStats.firstFrame !== null);
    firsts.push(await page.evaluate(() => window.rollumoStats.firstFrame));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame of the start screen: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms after navigation (median ${firsts[2].toFixed(0)})`);

  // Pace.
  {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
    await page.locator('[data-control="opt(0)"] input').click();
    await page.locator('[data-control="cmdplay"]').click();
    await sleep(1000);
    const a = await page.evaluate(() => [performance.now(), window.rollumoStats.ticks, window.rollumoStats.dropped]);
    await sleep(seconds * 1000);
    const b = await page.evaluate(() => [performance.now(), window.rollumoStats.ticks, window.rollumoStats.dropped]);
    const pace = (b[1] - a[1]) / ((b[0] - a[0]) / 1000);
    console.log(`pace: ${pace.toFixed(2)} ticks/s over ${((b[0] - a[0]) / 1000).toFixed(1)} s of an Easy game (${b[2] - a[2]} dropped)`);
    // The same game behind another tab, where the page has no frames.
    const other = await context.newPage();
    await other.bringToFront();
    const c = await page.evaluate(() => [performance.now(), window.rollumoStats.ticks, window.rollumoStats.dropped]);
    await sleep(Math.min(seconds, 20) * 1000);
    const d = await page.evaluate(() => [performance.now(), window.rollumoStats.ticks, window.rollumoStats.dropped]);
    const hidden = (d[1] - c[1]) / ((d[0] - c[0]) / 1000);
    console.log(`pace behind another tab: ${hidden.toFixed(2)} ticks/s over ${((d[0] - c[0]) / 1000).toFixed(1)} s (${d[2] - c[2]} dropped)`);
    await other.close();
    await page.close();
  }

  // Work per tick batch over an Easy game played with the route's keys on
  // the real clock (real time drifts the keys off the route's ticks, so
  // the game may go its own way: it is a played game either way).
  {
    const route = readFileSync(join(site, 'routes/easy.sim'), 'utf8').split('\n');
    const KEYS = { 37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight', 40: 'ArrowDown' };
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
    await page.locator('[data-control="opt(0)"] input').click();
    await page.locator('[data-control="cmdplay"]').click();
    const t0 = performance.now();
    const before = await page.evaluate(() => window.rollumoStats.batches.length);
    let ticks = 0;
    for (const line of route) {
      const [word, arg] = line.trim().split(/\s+/);
      if (line.startsWith('#') || !word || word === 'click') continue;
      if (word === 'tick') {
        ticks += Number(arg ?? 1);
        continue;
      }
      const wait = t0 + ticks * 15.625 + 4 - performance.now();
      if (wait > 0) await sleep(wait);
      if (word === 'keydown') await page.keyboard.down(KEYS[arg]);
      else await page.keyboard.up(KEYS[arg]);
      if ((await page.locator('section.window[data-screen="frmgame"]').count()) === 0) break;
    }
    await sleep(500);
    const batches = (await page.evaluate(() => window.rollumoStats.batches.slice())).slice(before);
    batches.sort((a, b) => a - b);
    const at = (q) => batches[Math.min(batches.length - 1, Math.floor(q * batches.length))];
    console.log(`work per tick batch over a played Easy game (${batches.length} batches): median ${at(0.5).toFixed(3)} ms, p99 ${at(0.99).toFixed(3)} ms, max ${batches[batches.length - 1].toFixed(3)} ms`);
    await page.close();
  }

  // The same over the Easy demo, which a script drives.
  {
    const page = await context.newPage();
    await page.goto(`${url}?demo=easy`);
    await page.waitForSelector('section.window[data-screen="frmgameover"]', { timeout: 60000 });
    const batches = await page.evaluate(() => window.rollumoStats.batches.slice());
    batches.sort((a, b) => a - b);
    const at = (q) => batches[Math.min(batches.length - 1, Math.floor(q * batches.length))];
    console.log(`work per tick batch over the Easy demo (${batches.length} batches): median ${at(0.5).toFixed(3)} ms, p99 ${at(0.99).toFixed(3)} ms, max ${batches[batches.length - 1].toFixed(3)} ms`);
    await page.close();
  }

  const cpu = await cpuWhileDemo(18);
  console.log(`CPU: chromium (all processes), demo at Easy: ${cpu.toFixed(1)}% of one core over 18 s`);
}
await context.close();
server.close();
rmSync(profile, { recursive: true, force: true });
