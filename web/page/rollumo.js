// The game's WebAssembly module behind one small interface, for the page
// and for Node.js alike: run a script as rollumo-sim does, or play a game
// whose every call answers with the list of what changed in its windows.
import createRollumoCore from './rollumo-core.js';

// Compiled as it downloads in a browser, read from disk in Node.js.
async function instantiate(base, imports) {
  const url = new URL('rollumo-core.wasm', base);
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return WebAssembly.instantiate(await readFile(url), imports);
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`rollumo: cannot load ${url}: ${response.status} ${response.statusText}`);
  return WebAssembly.instantiateStreaming(response, imports);
}

export async function loadRollumo(base = import.meta.url) {
  let fail;
  const failure = new Promise((_, reject) => {
    fail = reject;
  });
  const core = await Promise.race([failure, createRollumoCore({
    instantiateWasm(imports, receive) {
      instantiate(base, imports).then((result) => receive(result.instance), fail);
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  })]);
  return new Rollumo(core);
}

const encoder = new TextEncoder();

export class Rollumo {
  constructor(core) {
    this.core = core;
    this.playText = null;
    this.play = null;
  }

  // Calls `fn` with each text as a pointer and byte length in the
  // module's memory, freed after.
  withTexts(texts, fn) {
    const held = texts.map((text) => {
      const bytes = typeof text === 'string' ? encoder.encode(text) : text;
      const at = this.core._malloc(bytes.length + 1);
      this.core.HEAPU8.set(bytes, at);
      this.core.HEAPU8[at + bytes.length] = 0;
      return [at, bytes.length];
    });
    try {
      return fn(...held);
    } finally {
      for (const [at] of held) this.core._free(at);
    }
  }

  text(pointer) {
    return this.core.UTF8ToString(pointer);
  }

  // A run of moves comes as numbers beside the text: its op gets them as
  // `moves`, four a move (screen, control, x, y).
  changes(pointer) {
    const text = this.text(pointer);
    let changes;
    if (text === this.playText) {
      // Most frames of play say the same in the same words (a run of
      // moves and the ticks run): the parse is kept, each op copied.
      changes = this.play.map((change) => ({ ...change }));
    } else {
      changes = JSON.parse(text);
      if (changes.every((change) => change.op === 'moves' || change.op === 'ticks')) {
        this.playText = text;
        this.play = changes.map((change) => ({ ...change }));
      }
    }
    for (const change of changes) {
      if (change.op !== 'moves') continue;
      const at = (this.core._rollumo_moves() >> 2) + 4 * change.from;
      change.moves = this.core.HEAP32.slice(at, at + 4 * change.n);
    }
    return changes;
  }

  // As `rollumo-sim NAME` (or `rollumo-sim --verify NAME`) runs a file that
  // holds `script`: { stdout, stderr, exitCode }.
  runScript(script, { name = '-', verify = false } = {}) {
    return this.withTexts([script, name], ([text, length], [namePtr]) => {
      const stdout = this.text(this.core._rollumo_run_script(text, length, namePtr, verify ? 1 : 0));
      return { stdout, stderr: this.text(this.core._rollumo_script_err()), exitCode: this.core._rollumo_script_exit() };
    });
  }

  // A new game: the program starts and shows its start screen. `options`
  // is what its recording's header names. Each call below returns the
  // changes: [{op: 'open' | 'show' | 'close' | 'set' | 'moves' | 'box' |
  // 'unbox' | 'ghost' | 'ticks' | 'refused' | 'messages' | 'end' | 'fatal',
  // ...}].
  start(options, nowMs) {
    return this.withTexts([options], ([at]) => this.changes(this.core._rollumo_start(at, nowMs)));
  }
  frame(nowMs) {
    return this.changes(this.core._rollumo_frame(nowMs));
  }
  click(screen, control, nowMs) {
    return this.changes(this.core._rollumo_click(screen, control, nowMs));
  }
  key(screen, down, code, shift, nowMs) {
    return this.changes(this.core._rollumo_key(screen, down ? 1 : 0, code, shift, nowMs));
  }
  close(screen, nowMs) {
    return this.changes(this.core._rollumo_close(screen, nowMs));
  }
  boxClosed(nowMs) {
    return this.changes(this.core._rollumo_box_closed(nowMs));
  }
  // Plays a script in the windows at `speed` (0: as fast as frames allow);
  // then the player takes over.
  replay(script, speed) {
    return this.withTexts([script], ([text, length]) => this.changes(this.core._rollumo_replay(text, length, speed)));
  }
  replaying() {
    return this.core._rollumo_replaying() !== 0;
  }
  ghost(script) {
    return this.withTexts([script], ([text, length]) => this.changes(this.core._rollumo_ghost(text, length)));
  }
  // The step of the timers' grid in milliseconds (a tick of the game's
  // timer comes every step).
  tickStepMs() {
    return this.core._rollumo_tick_step_ms();
  }
  // The game so far, as a script rollumo-sim --verify passes.
  recording() {
    return this.text(this.core._rollumo_recording());
  }
}
