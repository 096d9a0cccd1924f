// Every golden script, and the four solver routes, run in the WebAssembly
// build and by the native rollumo-sim: the same output, error lines and
// exit code, byte for byte, plain and verified.
//   node differential.mjs SITE NATIVE_SIM SCRIPTS_DIR
import { execFileSync, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, sim, scripts] = process.argv.slice(2).map((p) => resolve(p));
const { loadRollumo } = await import(pathToFileURL(join(site, 'rollumo.js')));
const rollumo = await loadRollumo(pathToFileURL(join(site, 'rollumo.js')));

function native(args) {
  const r = spawnSync(sim, args, { encoding: 'buffer', maxBuffer: 1 << 28 });
  return { stdout: r.stdout.toString('utf8'), stderr: r.stderr.toString('utf8'), exitCode: r.status };
}

const cases = readdirSync(scripts).filter((f) => f.endsWith('.sim')).sort()
  .map((f) => ({ name: f, path: join(scripts, f), text: readFileSync(join(scripts, f)) }));
for (const word of ['easy', 'medium', 'hard', 'impossible']) {
  const route = execFileSync(sim, ['--solve', word, '--no-timing'], { maxBuffer: 1 << 28 });
  cases.push({ name: `route ${word}`, path: `${word}.sim`, text: route, route: true });
}

let failures = 0;
for (const c of cases) {
  for (const verify of [false, true]) {
    const args = verify ? ['--verify', c.path] : [c.path];
    let want;
    if (c.route) {
      const r = spawnSync(sim, verify ? ['--verify', '-'] : ['-'], { input: c.text, encoding: 'buffer' });
      want = { stdout: r.stdout.toString('utf8'), stderr: r.stderr.toString('utf8'), exitCode: r.status };
    } else {
      want = native(args);
    }
    const got = rollumo.runScript(new Uint8Array(c.text), { name: c.route ? '-' : c.path, verify });
    const same = got.stdout === want.stdout && got.stderr === want.stderr && got.exitCode === want.exitCode;
    if (!same) {
      ++failures;
      console.log(`FAIL ${c.name}${verify ? ' --verify' : ''}`);
      for (const part of ['exitCode', 'stdout', 'stderr'])
        if (got[part] !== want[part])
          console.log(`  ${part}: wasm ${JSON.stringify(got[part]).slice(0, 400)}\n  native ${JSON.stringify(want[part]).slice(0, 400)}`);
    }
  }
  if (c.route) {
    // A route wins: its game ends on the winner's screen with its score.
    const got = rollumo.runScript(new Uint8Array(c.text) , { name: '-' });
    console.log(`${c.name}: exit ${got.exitCode}, ${c.text.length} bytes`);
  }
}
console.log(`${cases.length} scripts, ${failures} differences`);
process.exit(failures ? 1 : 0);
