// The page in a real browser: Debian's Chromium, headless, driven by
// playwright-core, the site served from localhost by a server this test
// starts and stops. The page's clock is a fake one the test moves, so that
// keys land between the same two ticks on every run.
//   node browser.mjs SITE NATIVE_BUILD ACCESSIBILITY_DIR [TEST...]
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';
import { readPng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = resolve(here, '../..');
const [siteArg, nativeArg, treesArg, ...only] = process.argv.slice(2);
const site = resolve(siteArg);
const native = resolve(nativeArg);
const sim = join(native, 'rollumo-sim');
const trees = resolve(treesArg);
const PERIOD = 15.625; // ms per tick
const SCREENS = ['frmstart', 'frmhelp', 'frmgame', 'frmgameover'];

function which(name) {
  for (const dir of (process.env.PATH ?? '').split(':')) if (dir && existsSync(join(dir, name))) return join(dir, name);
  return null;
}

// --- the browser ------------------------------------------------------------

const profile = mkdtempSync(join(tmpdir(), 'rollumo-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const executablePath = which('chromium') ?? which('chromium-browser');
if (!executablePath) {
  console.error('browser.mjs: no chromium on PATH (./dev.sh installs it)');
  process.exit(1);
}
const { server, url: base } = await serve(site);
const launch = (dir) => chromium.launchPersistentContext(dir, {
  executablePath, headless: true, args, viewport: { width: 1400, height: 900 }, acceptDownloads: true,
});
const context = await launch(profile);
// A fake clock holds for every page of its context: pages on the real
// clock have a browser of their own, started when first asked for.
let realContext = null;
async function realClockContext() {
  realContext ??= await launch(join(profile, 'real'));
  return realContext;
}

// A page with the fake clock (or the real one), the fixtures served, and
// every console message and page error kept.
async function openPage(query = '', { realClock = false } = {}) {
  const page = await (realClock ? await realClockContext() : context).newPage();
  await page.setViewportSize({ width: 1400, height: 900 });
  page.notes = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') page.notes.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.notes.push(`page error: ${e.message}`));
  await page.route('**/fixtures/**', (route) => {
    const name = new URL(route.request().url()).pathname.replace(/^.*\/fixtures\//, '');
    const fixtures = globalThis.fixtures ?? {};
    if (name in fixtures) return route.fulfill({ body: fixtures[name], contentType: 'text/plain' });
    return route.fulfill({ status: 404, body: 'not found' });
  });
  // Paused from the start: the page's frames come only as the test moves
  // the clock, however long loading takes.
  if (!realClock) {
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(10_000);
  }
  await page.goto(base + query);
  await page.waitForSelector('html[data-ready]');
  return page;
}
globalThis.fixtures = {};

// Moves the page's clock on by `ms`, frame by frame.
async function run(page, ms) {
  await page.clock.runFor(ms);
}

function win(page, screen) {
  return page.locator(`section.window[data-screen="${screen}"]`);
}

// Easy, then Play!, clicked as a player does.
async function playEasy(page) {
  const start = win(page, 'frmstart');
  await start.locator('[data-control="opt(0)"] input').click();
  await start.locator('[data-control="cmdplay"]').click();
}

function nativeRun(script, extra = []) {
  const r = spawnSync(sim, [...extra, '-'], { input: script, encoding: 'utf8', maxBuffer: 1 << 28 });
  return { out: r.stdout, err: r.stderr, code: r.status };
}

// The state rollumo-sim dumps after a script.
function stateAfter(script) {
  const out = nativeRun(`${script}\ndump\n`).out.trim().split('\n');
  return JSON.parse(out[out.length - 1]);
}

function pixels(twips) {
  return Math.floor(twips / 15 + 0.5);
}

// --- the tests ----------------------------------------------------------------

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const reach = {
  frmstart: { script: '', act: async () => {} },
  frmhelp: { script: 'click frmstart.cmdhelp', act: async (page) => win(page, 'frmstart').locator('[data-control="cmdhelp"]').click() },
  frmgame: {
    script: 'click frmstart.opt(0)\nclick frmstart.cmdplay',
    act: playEasy,
  },
};

// Every control's box on every screen, in CSS pixels at scale 1, against
// the layout's twips as rollumo-sim has them: both edges rounded.
for (const screen of SCREENS) {
  test(`boxes of ${screen}`, async () => {
    let page;
    let script;
    if (screen === 'frmgameover') {
      script = readFileSync(join(trees, 'frmgameover.sim'), 'utf8');
      globalThis.fixtures['boxes.sim'] = script;
      page = await openPage('?replay=fixtures/boxes.sim&speed=0');
      await run(page, 50);
    } else {
      page = await openPage();
      script = reach[screen].script;
      await reach[screen].act(page);
    }
    const state = stateAfter(script);
    const boxes = await win(page, screen).evaluate((w) => {
      const out = {};
      for (const el of w.querySelectorAll('[data-control]')) {
        if (el.hidden || el.closest('[hidden]')) continue;
        const parent = el.parentElement;
        const p = parent.getBoundingClientRect();
        const r = el.getBoundingClientRect();
        out[el.dataset.control] = [r.left - p.left, r.top - p.top, r.width, r.height];
      }
      return out;
    });
    const wrong = [];
    let count = 0;
    for (const [name, got] of Object.entries(boxes)) {
      const key = (p) => state[`${screen}.${name}.${p}`];
      if (key('Left') === undefined) continue;
      const [L, T, W, H] = ['Left', 'Top', 'Width', 'Height'].map(key);
      const want = [pixels(L), pixels(T), pixels(L + W) - pixels(L), pixels(T + H) - pixels(T)];
      ++count;
      if (got.some((v, i) => Math.abs(v - want[i]) > 0.01)) wrong.push(`${name}: ${got} instead of ${want}`);
    }
    if (count < 4) wrong.push(`only ${count} controls compared`);
    return { page, wrong };
  });
}

// The route's keys and clicks as real browser events, its ticks as time
// on the page's clock: each event lands between the same two ticks as in
// the route. The clock runs at 8 times the game's pace.
const KEYS = { 37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight', 40: 'ArrowDown' };
test('the Easy route with real keys at speed 8', async () => {
  const route = readFileSync(join(site, 'routes/easy.sim'), 'utf8').split('\n');
  const page = await openPage();
  const wrong = [];
  let ticks = 0; // since Play!
  let t0 = null;
  const speed = 8;
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  for (const line of route) {
    const words = line.trim().split(/\s+/);
    if (line.startsWith('#') || words[0] === '') continue;
    if (words[0] === 'click') {
      const [screen, control] = words[1].split('.');
      const target = win(page, screen).locator(`[data-control="${control}"]`);
      await (control.startsWith('opt') ? target.locator('input') : target).click();
      if (control === 'cmdplay') t0 = await page.evaluate(() => performance.now());
      continue;
    }
    if (words[0] === 'tick') {
      ticks += Number(words[1] ?? 1);
      continue;
    }
    // Halfway between tick `ticks` and the next, on whole milliseconds.
    const now = await page.evaluate(() => performance.now());
    const at = Math.ceil(t0 + ticks * PERIOD + 1);
    if (at > now) {
      await sleep((at - now) / speed);
      await run(page, at - now);
    }
    if (words[0] === 'keydown') await page.keyboard.down(KEYS[words[1]]);
    else if (words[0] === 'keyup') await page.keyboard.up(KEYS[words[1]]);
  }
  const now = await page.evaluate(() => performance.now());
  await run(page, Math.ceil(t0 + ticks * PERIOD + 1 - now) + 600);
  const rank = await shownText(win(page, 'frmgameover').locator('[data-control="lblrank"]')).catch(() => null);
  if (rank !== 'Delicious') wrong.push(`rank ${JSON.stringify(rank)}, not "Delicious"`);
  const recording = await page.evaluate(() => window.rollumoRecording());
  const checkpoints = recording.split('\n').filter((l) => l.startsWith('# checkpoint '));
  const last = JSON.parse(checkpoints[checkpoints.length - 1].slice('# checkpoint '.length));
  if (last.score !== 100) wrong.push(`score ${last.score}, not 100`);
  if (last['frmgameover.lblwinner.Caption'] === undefined) wrong.push('no winner on the game-over screen');
  return { page, wrong };
});

// Save recording: the download verifies with rollumo-sim --verify.
test('a saved recording verifies', async () => {
  const page = await openPage();
  const start = win(page, 'frmstart');
  await start.locator('[data-control="opt(1)"] input').click();
  await start.locator('[data-control="cmdplay"]').click();
  await page.keyboard.down('ArrowDown');
  await run(page, 700);
  await page.keyboard.up('ArrowDown');
  await run(page, 300);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').click()]);
  const file = join(profile, 'saved.sim');
  await download.saveAs(file);
  const r = spawnSync(sim, ['--verify', file], { encoding: 'utf8' });
  const wrong = [];
  if (r.status !== 0) wrong.push(`--verify exit ${r.status}: ${r.stderr}`);
  if (!/\.sim$/.test(download.suggestedFilename())) wrong.push(`named ${download.suggestedFilename()}`);
  // The page's own verifying says the same.
  await page.locator('#open-verify').setInputFiles(file);
  await page.waitForFunction(() => /--verify/.test(document.getElementById('messages').textContent));
  const said = await page.locator('#messages').textContent();
  if (!said.includes(`exit ${r.status}`)) wrong.push(`the page said ${said}`);
  return { page, wrong };
});

// The keys of the play window reach the game with the codes and modifier
// bits its handlers expect, as the recording of the game shows them.
test('key codes and modifiers', async () => {
  const page = await openPage();
  await playEasy(page);
  const table = [
    ['ArrowLeft', 'keydown 37', 'keyup 37'], ['ArrowUp', 'keydown 38', 'keyup 38'],
    ['ArrowRight', 'keydown 39', 'keyup 39'], ['ArrowDown', 'keydown 40', 'keyup 40'],
    ['Enter', 'keydown 13', 'keyup 13'], [' ', 'keydown 32', 'keyup 32'], ['Escape', 'keydown 27', 'keyup 27'],
    ['Tab', 'keydown 9', 'keyup 9'], ['Shift+ArrowDown', 'keydown 40 shift', 'keyup 40 shift'],
    ['Control+ArrowUp', 'keydown 38 ctrl', 'keyup 38 ctrl'], ['Alt+ArrowLeft', 'keydown 37 alt', 'keyup 37 alt'],
    ['Shift+Alt+ArrowRight', 'keydown 39 shift alt', 'keyup 39 shift alt'],
  ];
  for (const [key] of table) {
    await page.keyboard.press(key);
    await run(page, 20);
  }
  const recording = await page.evaluate(() => window.rollumoRecording());
  // The modifier keys' own presses aside.
  const got = recording.split('\n').filter((l) => /^key(down|up) /.test(l) && !/^key(down|up) 1[678]\b/.test(l));
  const want = table.flatMap(([, down, up]) => [down, up]);
  const wrong = [];
  if (got.join('|') !== want.join('|')) wrong.push(`recorded ${got.join(', ')}`);
  const focused = await page.evaluate(() => document.activeElement.closest('section')?.dataset.screen);
  if (focused !== 'frmgame') wrong.push(`the focus went to ${focused} after Tab`);
  return { page, wrong };
});

// A held key repeats as further key-downs and rolls the ball on; let go,
// the ball stops.
test('a held key', async () => {
  const page = await openPage();
  await playEasy(page);
  const ball = win(page, 'frmgame').locator('[data-control="shpball"]');
  const x0 = (await ball.boundingBox()).x;
  await page.keyboard.down('ArrowRight');
  for (let i = 0; i < 5; ++i) {
    await run(page, 33);
    await page.keyboard.down('ArrowRight'); // the repeats
  }
  await page.keyboard.up('ArrowRight');
  const x1 = (await ball.boundingBox()).x;
  await run(page, 200);
  const x2 = (await ball.boundingBox()).x;
  const wrong = [];
  if (!(x1 > x0)) wrong.push(`the ball did not roll: ${x0} then ${x1}`);
  if (x2 !== x1) wrong.push(`the ball rolled on after the key went up: ${x1} then ${x2}`);
  return { page, wrong };
});

// The ticks the play screen has run, by its own state: its time label
// steps once every 100 of its ticks.
async function playTicks(page) {
  const recording = await page.evaluate(() => window.rollumoRecording());
  const checkpoints = recording.split('\n').filter((l) => l.startsWith('# checkpoint '));
  const state = JSON.parse(checkpoints[checkpoints.length - 1].slice('# checkpoint '.length));
  return 100 * Number(state['frmgame.lbltime.Caption']) + state['frmgame.ticks'];
}

// A tab behind another, or a minimised window, has no frames and its
// timers slow to about one a second, which would leave the game at 4 ticks
// a second; a minimised desktop window keeps its pace, and so does the
// game here. On the real clock, over 3 s behind: at pace 192 ticks, at
// most 12 at that slow rate; at least 64 must have run, which load on the
// machine cannot take it below. Brought back, it goes on.
for (const how of ['behind another tab', 'minimised']) {
  test(`time goes on ${how}`, async () => {
    const page = await openPage('', { realClock: true });
    await playEasy(page);
    const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
    await sleep(300);
    let other = null;
    if (how === 'minimised') {
      const cdp = await page.context().newCDPSession(page);
      const { windowId } = await cdp.send('Browser.getWindowForTarget');
      await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
      page.restore = () => cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
    } else {
      other = await page.context().newPage();
      await other.bringToFront();
    }
    const before = await playTicks(page);
    const beatsBefore = await page.evaluate(() => window.rollumoStats.beats);
    await sleep(3000);
    const hidden = (await playTicks(page)) - before;
    const beats = (await page.evaluate(() => window.rollumoStats.beats)) - beatsBefore;
    const wrong = [];
    if (hidden < 64) wrong.push(`${hidden} ticks in 3 s ${how} (192 at pace)`);
    // Else the browser kept its frames, and this tested nothing.
    if (beats === 0) wrong.push(`the frames went on ${how}`);
    if (other) await other.close();
    else await page.restore();
    await page.bringToFront();
    const back = await playTicks(page);
    await sleep(500);
    if ((await playTicks(page)) - back < 16) wrong.push('the game did not go on when brought back');
    return { page, wrong };
  });
}

// A replay at speed 8 has its ticks 2 ms apart, closer than the frames
// come: on the real clock it keeps near its pace (1024 ticks in 2 s),
// where the frames alone would run one tick each (about 120); at least
// 512 must have run. It still ends where the route does.
test('a replay at speed 8 on the real clock', async () => {
  globalThis.fixtures['fast.sim'] = readFileSync(join(site, 'routes/easy.sim'), 'utf8');
  const page = await openPage('?replay=fixtures/fast.sim&speed=8', { realClock: true });
  await win(page, 'frmgame').waitFor();
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const before = await playTicks(page);
  await sleep(2000);
  const ran = (await playTicks(page)) - before;
  const wrong = [];
  if (ran < 512) wrong.push(`${ran} ticks in 2 s at speed 8 (1024 at pace)`);
  await win(page, 'frmgameover').waitFor({ timeout: 30_000 });
  const rank = await shownText(win(page, 'frmgameover').locator('[data-control="lblrank"]'));
  if (rank !== 'Delicious') wrong.push(`rank ${JSON.stringify(rank)} after the replay`);
  return { page, wrong };
});

// The warning box: Play! with no difficulty; Enter held on Play! does not
// answer it, Enter pressed again does; Escape and Space answer it too.
test('the warning box and its keys', async () => {
  const page = await openPage();
  const wrong = [];
  const box = page.locator('[role="alertdialog"]');
  const play = win(page, 'frmstart').locator('[data-control="cmdplay"]');
  await play.focus();
  await page.keyboard.down('Enter');
  await page.keyboard.down('Enter'); // held: a repeat
  if ((await box.count()) !== 1) wrong.push('no box after Enter on Play!');
  else {
    if ((await box.getAttribute('aria-label')) !== 'Difficulty') wrong.push('the box is not titled Difficulty');
    if (!(await box.textContent()).includes('Please Select A Difficulty')) wrong.push('the box does not say its text');
  }
  await page.keyboard.up('Enter');
  if ((await box.count()) !== 1) wrong.push('a held Enter answered the box');
  for (const key of ['Enter', 'Escape', ' ']) {
    await page.keyboard.press(key);
    if ((await box.count()) !== 0) wrong.push(`${key} did not answer the box`);
    await play.click();
    if ((await box.count()) !== 1) wrong.push(`no box after Play! (${key})`);
  }
  // Meanwhile the start screen is as it was: no game.
  if ((await win(page, 'frmgame').count()) !== 0) wrong.push('a game started');
  return { page, wrong };
});

// Tab takes the focus round the start screen in the layout's order.
test('Tab order', async () => {
  const page = await openPage();
  const wrong = [];
  const want = readFileSync(join(trees, 'focus.expected'), 'utf8').trim().split('\n')
    .map((l) => /"(.*)"/.exec(l)[1]);
  const seen = [];
  for (let i = 0; i < want.length * 2; ++i) {
    seen.push(await page.evaluate(() => {
      const el = document.activeElement;
      return (el.closest('[data-control]') ?? el).textContent.trim();
    }));
    await page.keyboard.press('Tab');
  }
  const round = [...want, ...want];
  if (seen.join('|') !== round.join('|')) wrong.push(`the focus went ${seen.join(', ')}`);
  // F6 goes to the bar and back to the window.
  await page.keyboard.press('F6');
  if ((await page.evaluate(() => document.activeElement.id)) !== 'new-game') wrong.push('F6 did not reach the bar');
  await page.keyboard.press('F6');
  if ((await page.evaluate(() => document.activeElement.closest('section')?.dataset.screen)) !== 'frmstart')
    wrong.push('F6 did not come back to the window');
  return { page, wrong };
});

// The close button of a window does what the window manager's does: it
// unloads that screen; the last one closed ends the program.
test('a window closed by its close button', async () => {
  const page = await openPage();
  const wrong = [];
  await win(page, 'frmstart').locator('[data-control="cmdhelp"]').click();
  await win(page, 'frmhelp').locator('.close').click();
  if ((await win(page, 'frmhelp').count()) !== 0) wrong.push('the help window stayed');
  if ((await win(page, 'frmstart').count()) !== 1) wrong.push('the start window went too');
  await win(page, 'frmstart').locator('.close').click();
  if ((await page.locator('section.window').count()) !== 0) wrong.push('a window stayed after the last close');
  if (!(await page.locator('#messages').textContent()).includes('The game has ended')) wrong.push('the end was not told');
  return { page, wrong };
});

// A bad file is told as rollumo --replay tells it, line by line, in the
// page and in the console, and the game goes on where it would.
test('a bad file to replay', async () => {
  const script = 'click frmstart.nothing\nbogus line\nclick frmstart.opt(0)\nclick frmstart.cmdplay\ntick 5\n';
  globalThis.fixtures['bad.sim'] = script;
  const page = await openPage('?replay=fixtures/bad.sim&speed=0');
  await run(page, 50);
  const wrong = [];
  const want = nativeRun(script).err.trim().split('\n');
  const said = page.notes.splice(0).map((n) => n.replace(/^error: /, ''));
  if (said.join('\n') !== want.join('\n')) wrong.push(`the console said ${JSON.stringify(said)}, not ${JSON.stringify(want)}`);
  const shown = await page.locator('#messages').textContent();
  for (const line of want) if (!shown.includes(line)) wrong.push(`the page does not show ${line}`);
  if ((await win(page, 'frmgame').count()) !== 1) wrong.push('the game did not go on');
  return { page, wrong };
});

// ?ghost=URL races the player against a script's game from each Play!;
// a file of another site is refused.
test('a ghost, and files of the site only', async () => {
  globalThis.fixtures['ghost.sim'] = readFileSync(join(site, 'routes/easy.sim'), 'utf8');
  const page = await openPage('?ghost=fixtures/ghost.sim');
  const wrong = [];
  await playEasy(page);
  await run(page, 300);
  const ghost = win(page, 'frmgame').locator('.ghost');
  if ((await ghost.count()) !== 1) wrong.push('no ghost on the play screen');
  else {
    const a = await ghost.boundingBox();
    await run(page, 300);
    const b = await ghost.boundingBox();
    if (a.x === b.x && a.y === b.y) wrong.push('the ghost did not move');
  }
  const other = await openPage('?replay=http://example.invalid/game.sim');
  const said = await other.locator('#messages').textContent();
  if (!said.includes('is not on this site')) wrong.push(`another site's file: ${said}`);
  if ((await win(other, 'frmstart').count()) !== 1) wrong.push('the game did not go on');
  other.notes.splice(0);
  await other.close();
  return { page, wrong };
});

// A file opened by the bar's pickers or dropped on the windows (plain:
// replayed, with Alt: raced as a ghost, with Shift: verified) does what
// the desktop's --replay, --ghost and rollumo-sim --verify do with it.
{
  const route = readFileSync(join(site, 'routes/easy.sim'), 'utf8');
  const files = {
    'easy.sim': route,
    // A checkpoint that the game does not reach: the verdict names its line.
    'bad.sim': route.replace('"score":10,', '"score":11,'),
    'bad_lines.sim': readFileSync(join(source, 'tests/scripts/bad_lines.sim'), 'utf8'),
  };
  // What rollumo-sim --verify NAME says of each, named as the page names it.
  const verdicts = {};
  const work = mkdtempSync(join(tmpdir(), 'rollumo-files-'));
  for (const [name, text] of Object.entries(files)) {
    execFileSync('sh', ['-c', 'cat > "$0"', join(work, name)], { input: text });
    const r = spawnSync(sim, ['--verify', name], { cwd: work, encoding: 'utf8' });
    verdicts[name] = { code: r.status, err: r.stderr.trim().split('\n').filter((l) => l !== '') };
  }
  rmSync(work, { recursive: true, force: true });
  const pickers = { replay: '#open-replay', ghost: '#open-ghost', verify: '#open-verify' };
  const dropKeys = { replay: {}, ghost: { altKey: true }, verify: { shiftKey: true } };
  const table = [
    ['replay', 'easy.sim'], ['replay', 'bad_lines.sim'], ['ghost', 'easy.sim'], ['verify', 'easy.sim'], ['verify', 'bad.sim'],
  ];
  for (const how of ['picked', 'dropped']) {
    for (const [mode, name] of table) {
      test(`${name} ${how} to ${mode}`, async () => {
        const page = await openPage('?speed=0');
        const wrong = [];
        if (how === 'picked') {
          await page.locator(pickers[mode]).setInputFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(files[name]) });
        } else {
          const data = await page.evaluateHandle(([text, file]) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([text], file, { type: 'text/plain' }));
            return transfer;
          }, [files[name], name]);
          await page.dispatchEvent('#desktop', 'dragover', { dataTransfer: data });
          await page.dispatchEvent('#desktop', 'drop', { dataTransfer: data, ...dropKeys[mode] });
          if (await page.locator('#desktop.dropping').count()) wrong.push('the drop left the drop mark');
        }
        await run(page, 50);
        const said = await page.locator('#messages').textContent();
        const errors = page.notes.splice(0).map((n) => n.replace(/^error: /, ''));
        if (mode === 'verify') {
          const { code, err } = verdicts[name];
          const head = `rollumo-sim --verify ${name}: exit ${code}`;
          if (!said.includes(head)) wrong.push(`the page did not say "${head}": ${said}`);
          const want = code === 0 ? [] : [head, ...err];
          for (const line of err) if (!said.split('\n').includes(line)) wrong.push(`the page did not say "${line}"`);
          if (errors.join('\n') !== want.join('\n')) wrong.push(`the console said ${JSON.stringify(errors)}, not ${JSON.stringify(want)}`);
          if (code === 0 ? err.length !== 0 : err.length !== 1) wrong.push(`rollumo-sim --verify said ${JSON.stringify(err)}`);
          // Verifying leaves the game where it was.
          if ((await win(page, 'frmstart').count()) !== 1) wrong.push('the start window went');
        } else if (mode === 'replay') {
          // The route wins; the bad lines are told as rollumo --replay tells them.
          const want = name === 'easy.sim' ? [] : nativeRun(files[name]).err.trim().split('\n');
          if (errors.join('\n') !== want.join('\n')) wrong.push(`the console said ${JSON.stringify(errors)}, not ${JSON.stringify(want)}`);
          if (name === 'easy.sim') {
            const rank = await shownText(win(page, 'frmgameover').locator('[data-control="lblrank"]')).catch(() => null);
            if (rank !== 'Delicious') wrong.push(`rank ${JSON.stringify(rank)} after the replay`);
          } else if ((await page.locator('section.window').count()) === 0) wrong.push('no window after the replay');
        } else {
          if (errors.length) wrong.push(`the console said ${JSON.stringify(errors)}`);
          await playEasy(page);
          await run(page, 300);
          if ((await win(page, 'frmgame').locator('.ghost').count()) !== 1) wrong.push('no ghost on the play screen');
        }
        return { page, wrong };
      });
    }
  }
}

// ?scale=F draws every window at F times its size; at a device pixel
// ratio of 2 the page is drawn at twice as many pixels, not scaled up.
test('scale and device pixel ratio', async () => {
  const wrong = [];
  const page = await openPage('?scale=2');
  const box = await win(page, 'frmstart').locator('.client').boundingBox();
  if (box.width !== 2 * 555 || box.height !== 2 * 383) wrong.push(`at scale 2 the client is ${box.width}x${box.height}`);
  const bad = await openPage('?scale=9');
  if (!(await bad.locator('#messages').textContent()).includes('rollumo: --scale 9: the factor must be from 0.5 to 4'))
    wrong.push('scale 9 was not refused as the desktop refuses it');
  bad.notes.splice(0);
  await bad.close();
  // At ratio 2, Frame1's left edge (x 40 at scale 1): its etched lines, dark
  // then light, one CSS pixel each, are two whole device pixels each, not a
  // blur between them.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1400, height: 900, deviceScaleFactor: 2, mobile: false });
  await page.goto(base);
  await page.waitForSelector('html[data-ready]');
  const clip = await win(page, 'frmstart').locator('.client').boundingBox();
  const ratio = await page.evaluate(() => devicePixelRatio);
  if (ratio !== 2) wrong.push(`the device pixel ratio is ${ratio}`);
  const { data } = await cdp.send('Page.captureScreenshot', { format: 'png', clip: { ...clip, scale: 1 } });
  const shot = readPng(Buffer.from(data, 'base64'));
  if (shot.width !== 2 * 555) wrong.push(`at ratio 2 the picture is ${shot.width} pixels wide`);
  const y = 2 * 200;
  const row = [];
  for (let x = 2 * 38; x < 2 * 44; ++x) row.push(shot.rgba[(y * shot.width + x) * 4]);
  const count = (v) => row.filter((r) => r === v).length;
  if (count(255) !== 2 || count(128) !== 2 || count(0) !== row.length - 4) wrong.push(`Frame1's edge at ratio 2: ${row.join(' ')}`);
  return { page, wrong };
});

// What a label shows the eye: a value read with its caption keeps the
// caption for screen readers only.
function shownText(label) {
  return label.evaluate((el) => (el.querySelector('[aria-hidden="true"]') ?? el).textContent);
}

// The accessibility tree of each window, as the AT-SPI test reads the
// desktop's: the roles in the browser's words.
function expectedTree(file) {
  const lines = readFileSync(file, 'utf8').trimEnd().split('\n');
  const out = [];
  for (const line of lines) {
    const indent = line.length - line.trimStart().length;
    const m = /^(\s*)([a-z ]+?) "(.*?)"(.*)$/.exec(line);
    const [, , role, name, rest] = m;
    const checked = rest.includes('[checked]') ? ' [checked]' : '';
    const pad = ' '.repeat(indent);
    const roles = { frame: 'dialog', alert: 'alertdialog', panel: 'group', 'push button': 'button', 'radio button': 'radio', image: 'img' };
    if (role === 'label') out.push(`${pad}- paragraph: ${name.replace(/\s+/g, ' ').trim()}`);
    else out.push(`${pad}- ${roles[role]}${name ? ` "${name}"` : ''}${checked}`);
  }
  return out;
}

function normalise(snapshot) {
  // Containers are shown with a colon; text nodes of a button repeat its name.
  return snapshot.split('\n').map((l) => l.replace(/:$/, '').replace(/^(\s*- \w+): "(.*)"$/, '$1: $2').replace(/\s+$/, ''))
    .filter((l) => l.trim() !== '');
}

for (const name of ['frmstart', 'frmhelp', 'frmgame', 'frmgameover', 'frmgameover_win', 'warning']) {
  test(`accessibility tree of ${name}`, async () => {
    const scriptName = name === 'frmgameover_win' ? null : name;
    let script;
    // The whole Easy game, up to its last line, which quits.
    if (name === 'frmgameover_win')
      script = readFileSync(join(source, 'tests/scripts/full_game_easy.sim'), 'utf8').trimEnd().split('\n').slice(0, -1).join('\n');
    else script = readFileSync(join(trees, `${scriptName}.sim`), 'utf8');
    globalThis.fixtures['tree.sim'] = script;
    const page = await openPage(`?replay=fixtures/tree.sim&speed=${name === 'warning' ? '0.000001' : '0'}`);
    await run(page, 50);
    const screen = name === 'warning' ? null : name.replace('_win', '');
    const target = screen ? win(page, screen) : page.locator('[role="alertdialog"]');
    const wrong = [];
    if ((await target.count()) !== 1) {
      wrong.push('no such window');
      return { page, wrong };
    }
    const got = normalise(await target.ariaSnapshot());
    const want = expectedTree(join(trees, `${name}.tree`));
    if (got.join('\n') !== want.join('\n')) wrong.push(`tree:\n${got.join('\n')}\nexpected:\n${want.join('\n')}`);
    return { page, wrong };
  });
}

// The score, lives, level and rank are announced as they change, politely;
// the time is not.
test('changes announced', async () => {
  const page = await openPage();
  const wrong = [];
  const live = page.locator('#announcer');
  if ((await live.getAttribute('aria-live')) !== 'polite') wrong.push('the live region is not polite');
  await playEasy(page);
  const said = [];
  await page.exposeFunction('heard', (t) => said.push(t));
  await live.evaluate((el) => new MutationObserver(() => el.textContent && window.heard(el.textContent))
    .observe(el, { childList: true, characterData: true, subtree: true }));
  await run(page, 3000);
  // Each value with its caption, as the desktop's screen readers hear it.
  if (said.length === 0 || said.some((t) => !/^(Score: |Lives: |Level )\d+$/.test(t)))
    wrong.push(`announced: ${JSON.stringify(said)}`);
  if (said.some((t) => t.startsWith('Time'))) wrong.push(`the time was announced: ${JSON.stringify(said)}`);
  return { page, wrong };
});

// Each screen's picture beside the desktop's, drawn offscreen by Qt, at
// 1x. Fonts are rendered by two engines (Chromium's Skia, Qt's FreeType
// raster) with different hinting and antialiasing, so text edges differ:
// a pixel counts as differing when a channel is off by more than 48, and
// at most 3% of the window's pixels may differ. A misplaced or miscoloured
// control differs in far more.
const TOLERANCE = 0.03;
const game = join(native, 'app/rollumo');
if (existsSync(game)) {
  const easy = readFileSync(join(source, 'tests/scripts/full_game_easy.sim'), 'utf8').split('\n');
  const docs = (n) => readFileSync(join(source, `docs/scripts/${n}.sim`), 'utf8');
  const scripts = {
    frmstart: docs('frmstart'),
    frmhelp: docs('frmhelp'),
    frmgame: `${easy.slice(0, easy.findIndex((l) => l.startsWith('# Wait at the back of the pocket'))).join('\n')}\n${docs('frmgame')}`,
    frmgameover: `${easy.filter((l, i, all) => !(i === all.length - 1 || (i === all.length - 2 && all[all.length - 1] === ''))).join('\n')}\n${docs('frmgameover')}`,
  };
  // A recording made while a replay plays holds the replay's set lines
  // as well as its events, as the desktop's does: the page's recording of
  // each script, run to the program's end, is the desktop's line for line
  // (the header apart, which names the date and the options).
  const body = (recording) => recording.split('\n').filter((l) => !/^# (recorded by|date:|options:)/.test(l));
  for (const name of ['door_and_squares', 'difficulty_rows', 'growing_title', 'level_change', 'teleport_and_win']) {
    test(`recording of a replay of ${name}`, async () => {
      let script = readFileSync(join(source, `tests/scripts/${name}.sim`), 'utf8');
      // Each window still open is closed, which ends the program.
      const state = stateAfter(script);
      for (const screen of SCREENS) if (state[`${screen}.state`] !== 'unloaded') script += `\nclose ${screen}\n`;
      const work = mkdtempSync(join(tmpdir(), 'rollumo-recording-'));
      const file = join(work, 'script.sim');
      execFileSync('sh', ['-c', 'cat > "$0"', file], { input: script });
      const runtime = join(work, 'runtime');
      execFileSync('mkdir', ['-m', '700', runtime]);
      const record = join(work, 'desktop.sim');
      const r = spawnSync(game, ['--replay', file, '--speed', '0', '--record', record],
        { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: runtime }, encoding: 'utf8' });
      const wrong = [];
      const desktop = existsSync(record) ? readFileSync(record, 'utf8') : '';
      rmSync(work, { recursive: true, force: true });
      globalThis.fixtures['recorded.sim'] = script;
      const page = await openPage('?replay=fixtures/recorded.sim&speed=0');
      await run(page, 50);
      if (r.status !== 0) wrong.push(`the desktop game's exit ${r.status}: ${r.stderr}`);
      const want = body(desktop);
      const got = body(await page.evaluate(() => window.rollumoRecording()));
      if (!want.some((l) => l.startsWith('set '))) wrong.push('the desktop recorded no set line');
      let at = want.findIndex((l, i) => l !== got[i]);
      if (at < 0 && got.length !== want.length) at = want.length;
      if (at >= 0)
        wrong.push(`line ${at + 4}: ${JSON.stringify((got[at] ?? '').slice(0, 120))}, the desktop's ${JSON.stringify((want[at] ?? '').slice(0, 120))}`);
      return { page, wrong };
    });
  }

  for (const screen of SCREENS) {
    test(`picture of ${screen}`, async () => {
      const work = mkdtempSync(join(tmpdir(), 'rollumo-pictures-'));
      const file = join(work, 'script.sim');
      execFileSync('sh', ['-c', 'cat > "$0"', file], { input: scripts[screen] });
      const runtime = join(work, 'runtime');
      execFileSync('mkdir', ['-m', '700', runtime]);
      spawnSync(game, ['--replay', file, '--speed', '0', '--screenshot', join(work, 'shot')],
        { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: runtime }, encoding: 'utf8' });
      const wrong = [];
      const qtFile = join(work, `shot-${screen}.png`);
      globalThis.fixtures['picture.sim'] = scripts[screen];
      const page = await openPage('?replay=fixtures/picture.sim&speed=0');
      await run(page, 50);
      if (!existsSync(qtFile)) {
        wrong.push('the desktop game made no picture');
        return { page, wrong };
      }
      const qt = readPng(readFileSync(qtFile));
      await page.mouse.move(0, 0);
      const shotFile = await win(page, screen).locator('.client').screenshot();
      if (process.env.ROLLUMO_KEEP_PICTURES) {
        execFileSync('cp', [qtFile, join(process.env.ROLLUMO_KEEP_PICTURES, `${screen}-qt.png`)]);
        execFileSync('sh', ['-c', 'cat > "$0"', join(process.env.ROLLUMO_KEEP_PICTURES, `${screen}-web.png`)], { input: shotFile });
      }
      const shot = readPng(shotFile);
      rmSync(work, { recursive: true, force: true });
      if (qt.width !== shot.width || qt.height !== shot.height) {
        wrong.push(`${shot.width}x${shot.height}, the desktop's ${qt.width}x${qt.height}`);
        return { page, wrong };
      }
      let differing = 0;
      for (let i = 0; i < qt.rgba.length; i += 4)
        if (Math.max(...[0, 1, 2].map((c) => Math.abs(qt.rgba[i + c] - shot.rgba[i + c]))) > 48) ++differing;
      const share = differing / (qt.width * qt.height);
      console.log(`  ${screen}: ${(share * 100).toFixed(2)}% of pixels differ`);
      if (share > TOLERANCE) wrong.push(`${(share * 100).toFixed(2)}% of the pixels differ (at most ${TOLERANCE * 100}%)`);
      return { page, wrong };
    });
  }
}

// --- run ------------------------------------------------------------------------

let failed = 0;
for (const t of tests) {
  if (only.length && !only.some((o) => t.name.includes(o))) continue;
  let wrong = [];
  let page = null;
  try {
    ({ page, wrong } = await t.fn());
  } catch (e) {
    wrong = [`threw: ${e.stack ?? e}`];
  }
  if (page) {
    // No console error or warning in any test.
    wrong.push(...page.notes);
    await page.close();
  }
  if (wrong.length) {
    ++failed;
    console.log(`FAIL ${t.name}\n  ${wrong.join('\n  ')}`);
  } else {
    console.log(`ok   ${t.name}`);
  }
}
await context.close();
if (realContext) await realContext.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log(`${tests.length} tests, ${failed} failed`);
process.exit(failed ? 1 : 0);
