// The page: loads the module, starts the game and drives it. The browser's
// frames are its clock (64 ticks a second on the desktop's grid, kept by
// the web host; a worker's beat when they stop), its keys and clicks go
// to the windows that have them, and what the command line does on the
// desktop is here in the bar and the address: ?demo=easy,
// ?replay=URL&speed=S, ?ghost=URL, ?scale=F.
import { loadRollumo } from './rollumo.js';
import { Desktop } from './windows.js';
import { virtualKeyCode, shiftMask, steers } from './keys.js';
import { showMessageBox } from './message_box.js';

const $ = (id) => document.getElementById(id);
const query = new URLSearchParams(location.search);
const messages = $('messages');

// A message as the desktop prints it, in the page and in the console.
function tell(text, { error = false } = {}) {
  for (const line of text.split('\n').filter((l) => l !== '')) {
    messages.textContent += `${line}\n`;
    messages.scrollTop = messages.scrollHeight;
    if (error) console.error(line);
    else console.info(line);
  }
}

const rollumo = await loadRollumo();
// An event of the player's comes after the ticks due before it: the ticks
// that a frame would have run by now run first, so that a key lands
// between the same two ticks whatever the frames' rhythm.
function event(call) {
  const now = performance.now();
  if (!ended) apply(rollumo.frame(now));
  apply(call(now));
}
const desktop = new Desktop($('desktop'), $('announcer'), {
  click: (screen, control) => event((now) => rollumo.click(screen, control, now)),
  key: (screen, down, code, shift) => event((now) => rollumo.key(screen, down, code, shift, now)),
  close: (screen) => event((now) => rollumo.close(screen, now)),
});

// What the page measures of itself, for the benchmarks and tests: beats
// are the frames the worker's beat ran, with no animation frame to run them.
const stats = { ticks: 0, dropped: 0, batches: [], beats: 0, firstFrame: null, ended: null };
window.rollumoStats = stats;

// The browser's frames stop in a hidden tab or a minimised window (headless
// Chromium stops them with the page still "visible"), and the page's own
// timers slow to about one a second there; a desktop window goes on at its
// pace when minimised or unfocused, and so does the game here: a worker's
// beat, at every step of the timers' grid, runs a frame whenever no
// animation frame has come for two steps. The ticks due are counted on the
// page's clock with the frames' own catch-up rule; nothing is painted.
//
// A replay faster than about 3 times the game's pace has its ticks closer
// than a frame's rhythm can keep (a wake-up more than a few of its periods
// late goes on from then): the beat wakes it at twice its rate, frames or
// not, as the desktop's timer wakes for each of its ticks.
const step = rollumo.tickStepMs();
// From the start: the first frames are not late yet.
let lastAnimationFrame = performance.now();
let fastReplay = false;
const beat = new Worker(new URL('beat.js', import.meta.url));
beat.onmessage = () => {
  if (ended || (!fastReplay && performance.now() - lastAnimationFrame < 2 * step)) return;
  ++stats.beats;
  frame();
};

let box = null;
let ended = false;

function apply(changes) {
  desktop.apply(changes);
  for (const change of changes) {
    switch (change.op) {
      case 'ticks':
        stats.ticks += change.run;
        stats.dropped += change.dropped;
        break;
      case 'box':
        box = showMessageBox(change, desktop.held, () => {
          box = null;
          apply(rollumo.boxClosed(performance.now()));
        });
        break;
      case 'unbox':
        if (box) {
          const b = box;
          box = null;
          b.close();
        }
        break;
      case 'messages':
        tell(change.text, { error: true });
        break;
      case 'end':
        ended = true;
        beat.postMessage(0);
        stats.ended = 0;
        tell('The game has ended. New game starts another.');
        break;
      case 'fatal':
        ended = true;
        beat.postMessage(0);
        stats.ended = 1;
        desktop.removeAll();
        showMessageBox({ text: change.message, title: 'Rollumo', style: 16 }, desktop.held, () => {});
        tell(`rollumo: ${change.message}`, { error: true });
        break;
      default: break;
    }
  }
}

function options() {
  const words = [];
  for (const [key, value] of query) words.push(value === '' ? `--${key}` : `--${key} ${value}`);
  return words.join(' ');
}

function newGame() {
  if (box) {
    const b = box;
    box = null;
    b.close();
  }
  desktop.removeAll();
  ended = false;
  fastReplay = false;
  beat.postMessage(step);
  apply(rollumo.start(options(), performance.now()));
}

// --- the clock: the browser's frames, and the beat when they stop -------

function frame() {
  if (ended) return;
  const start = performance.now();
  const before = stats.ticks;
  apply(rollumo.frame(start));
  if (stats.ticks !== before) stats.batches.push(performance.now() - start);
  if (stats.batches.length > 100000) stats.batches.splice(0, 50000);
  if (fastReplay && !rollumo.replaying()) {
    // The player has taken over.
    fastReplay = false;
    if (!ended) beat.postMessage(step);
  }
}

function onAnimationFrame() {
  lastAnimationFrame = performance.now();
  frame();
  if (stats.firstFrame === null && desktop.windows.size > 0) stats.firstFrame = performance.now();
  requestAnimationFrame(onAnimationFrame);
}

// --- keys ------------------------------------------------------------------

document.addEventListener('keydown', (e) => {
  desktop.held.add(e.code);
  if (box || e.metaKey) return;
  // Tab goes round a window's controls; F6 goes between the bar and the
  // windows, so that the keyboard reaches everything.
  if (e.key === 'F6' && !e.ctrlKey && !e.altKey) {
    e.preventDefault();
    if (desktop.focused()) $('new-game').focus();
    else desktop.focusTop();
    return;
  }
  const entry = desktop.focused();
  if (!entry) return;
  if (!entry.takesKeys) {
    // A key held as this window opened passes its controls by.
    if (entry.heldAtOpen.has(e.code)) e.preventDefault();
    return;
  }
  const code = virtualKeyCode(e);
  if (code === null) return;
  if (steers(code) || code === 32) e.preventDefault();
  desktop.events.key(entry.screen, true, code, shiftMask(e));
}, true);

document.addEventListener('keyup', (e) => {
  desktop.held.delete(e.code);
  for (const entry of desktop.windows.values()) entry.heldAtOpen.delete(e.code);
  if (box) return;
  const entry = desktop.focused();
  if (!entry || !entry.takesKeys) return;
  const code = virtualKeyCode(e);
  if (code === null) return;
  desktop.events.key(entry.screen, false, code, shiftMask(e));
}, true);

// --- scripts: the demo, replays, ghosts, verifying ----------------------------

function speedOf(text) {
  if (text === null) return 1;
  const speed = Number(text);
  if (text.trim() === '' || !Number.isFinite(speed) || (speed !== 0 && (speed < 0.000001 || speed > 1000000))) {
    tell(`rollumo: --speed ${text}: the speed must be 0, or a number from 0.000001 to 1000000`, { error: true });
    return null;
  }
  return speed;
}

async function fetchSameSite(url, option) {
  const target = new URL(url, location.href);
  if (target.origin !== location.origin) throw new Error(`${option}: ${url} is not on this site`);
  const response = await fetch(target);
  if (!response.ok) throw new Error(`cannot read ${url}: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

function replay(bytes, speed) {
  newGame();
  apply(rollumo.replay(bytes, speed));
  if (speed > 3 && rollumo.replaying()) {
    fastReplay = true;
    beat.postMessage(step / speed / 2);
  }
}

async function demo(word, speed) {
  const difficulties = ['easy', 'medium', 'hard', 'impossible'];
  if (!difficulties.includes(word)) {
    tell(`rollumo: --demo: unknown difficulty '${word}' (easy, medium, hard or impossible)`, { error: true });
    return;
  }
  const route = await fetchSameSite(`routes/${word}.sim`, '--demo');
  replay(route, speed);
}

function verify(bytes, name) {
  const { stdout, stderr, exitCode } = rollumo.runScript(bytes, { name, verify: true });
  tell(`rollumo-sim --verify ${name}: exit ${exitCode}`, { error: exitCode !== 0 });
  if (stdout) tell(stdout);
  if (stderr) tell(stderr, { error: exitCode !== 0 });
}

async function openFile(file, mode) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (mode === 'verify') verify(bytes, file.name);
  else if (mode === 'ghost') {
    newGame();
    apply(rollumo.ghost(bytes));
  } else replay(bytes, speedOf(query.get('speed')) ?? 1);
}

function saveRecording() {
  const text = rollumo.recording();
  const stamp = new Date().toISOString().replace(/[-:]/g, '').replace(/\..*/, '').replace('T', '-');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = `rollumo-${stamp}.sim`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
window.rollumoRecording = () => rollumo.recording();

$('new-game').addEventListener('click', newGame);
$('demo').addEventListener('click', () => demo('easy', 1).catch((e) => tell(`rollumo: ${e.message}`, { error: true })));
$('save').addEventListener('click', saveRecording);
for (const [id, mode] of [['open-replay', 'replay'], ['open-ghost', 'ghost'], ['open-verify', 'verify']]) {
  $(id).addEventListener('change', (e) => {
    const [file] = e.target.files;
    if (file) openFile(file, mode);
    e.target.value = '';
  });
}
const area = $('desktop');
area.addEventListener('dragover', (e) => {
  e.preventDefault();
  area.classList.add('dropping');
});
area.addEventListener('dragleave', () => area.classList.remove('dropping'));
area.addEventListener('drop', (e) => {
  e.preventDefault();
  area.classList.remove('dropping');
  const [file] = e.dataTransfer.files;
  if (file) openFile(file, e.shiftKey ? 'verify' : e.altKey ? 'ghost' : 'replay');
});

// --- start ---------------------------------------------------------------------

const scale = query.has('scale') ? Number(query.get('scale')) : 1;
if (!(scale >= 0.5 && scale <= 4)) tell(`rollumo: --scale ${query.get('scale')}: the factor must be from 0.5 to 4`, { error: true });
else desktop.setScale(scale);

newGame();
requestAnimationFrame(onAnimationFrame);

try {
  const speed = speedOf(query.get('speed'));
  if (speed !== null) {
    if (query.has('demo')) await demo(query.get('demo') || 'easy', speed);
    else if (query.has('replay')) {
      const url = query.get('replay');
      replay(await fetchSameSite(url, '--replay'), speed);
    }
    if (query.has('ghost')) apply(rollumo.ghost(await fetchSameSite(query.get('ghost'), '--ghost')));
  }
} catch (e) {
  tell(`rollumo: ${e.message}`, { error: true });
}
document.documentElement.dataset.ready = 'true';
