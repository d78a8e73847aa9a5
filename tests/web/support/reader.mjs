// A blind player's desk: a private X server, a D-Bus session with its accessibility bus, a real
// speech-dispatcher whose output writes every text and its language to a file
// (tests/support/speechd.sh), and Debian's Orca with the settings of a user who never opened its
// preferences (a fresh HOME), on a French system. The keys are the X server's own (xdotool),
// so that they pass through the reader before the browser, as a player's do.
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { startDisplay } from '../../../tools/web/display.mjs';
import { scale, sleep, within } from '../../../tools/web/within.mjs';

const run = promisify(execFile);
const repo = new URL('../../../', import.meta.url).pathname;
const speechd = join(repo, 'tests/support/speechd.sh');

// Starts a program and gives back what it prints, line by line, until `ready` says enough.
function started(command, args, options, ready = () => true) {
  const child = spawn(command, args, { ...options, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const done = new Promise((resolve, reject) => {
    const look = (chunk) => {
      out += chunk;
      const answer = ready(out);
      if (answer) resolve(answer);
    };
    child.stdout.on('data', look);
    child.stderr.on('data', (chunk) => { out += chunk; });
    child.on('exit', (code) => reject(new Error(`${command} ended with ${code}: ${out}`)));
    child.on('error', reject);
  });
  // Ending it on purpose is no failure, unless someone waits for it still.
  done.catch(() => {});
  return { child, done, output: () => out };
}

export async function startReader() {
  const dir = mkdtempSync(join(tmpdir(), 'tavrin-reader-'));
  const children = [];
  const display = await startDisplay();
  const stop = async () => {
    // Orca first, by its namespace's first process: unshare ignores SIGTERM while it waits, and
    // SIGKILL on it ends Orca too (--kill-child). Each waited for, so that nothing outlives the test.
    for (const child of children.reverse()) {
      if (child.exitCode !== null || child.signalCode !== null) continue;
      const gone = new Promise((resolve) => child.once('exit', resolve));
      child.kill(child.spawnargs[0] === 'unshare' ? 'SIGKILL' : 'SIGTERM');
      await within(10000, `ending ${child.spawnargs[0]}`, gone).catch(() => child.kill('SIGKILL'));
    }
    await run('bash', [speechd, 'stop', join(dir, 'speech')]).catch(() => {});
    await display.stop();
    if (!process.env.TAVRIN_READER_KEEP) rmSync(dir, { recursive: true, force: true });
  };
  try {
    for (const sub of ['home', 'config', 'data', 'cache', 'runtime', 'locale']) mkdirSync(join(dir, sub), { mode: 0o700 });
    // The French locale, made from Debian's `locales` for these programs alone (LOCPATH).
    await within(60000, 'making the French locale',
      run('localedef', ['-i', 'fr_FR', '-f', 'UTF-8', join(dir, 'locale/fr_FR.UTF-8')]));
    const env = {
      ...process.env,
      DISPLAY: display.name,
      HOME: join(dir, 'home'),
      XDG_CONFIG_HOME: join(dir, 'config'),
      XDG_DATA_HOME: join(dir, 'data'),
      XDG_CACHE_HOME: join(dir, 'cache'),
      XDG_RUNTIME_DIR: join(dir, 'runtime'),
      // A French player's system: Orca speaks its own words, and chooses its voice, by it.
      LANG: 'fr_FR.UTF-8',
      LOCPATH: join(dir, 'locale'),
    };
    delete env.LANGUAGE;
    delete env.LC_CTYPE;
    delete env.LC_ALL;
    delete env.NO_AT_BRIDGE;
    const bus = started('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env },
      (text) => text.includes('\n') && text.trim().split('\n')[0]);
    children.push(bus.child);
    env.DBUS_SESSION_BUS_ADDRESS = await within(10000, 'starting a D-Bus session', bus.done);
    const launcher = started('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], { env });
    children.push(launcher.child);
    const { stdout } = await within(60000, 'starting speech-dispatcher',
      run('bash', [speechd, 'start', join(dir, 'speech')], { env: process.env }));
    env.SPEECHD_ADDRESS = stdout.trim().replace(/^SPEECHD_ADDRESS=/, '');
    // The accessibility bus answers before Orca asks for it.
    await waitUntil('the accessibility bus', async () => {
      const { stdout: address } = await run('dbus-send', ['--session', '--print-reply', '--dest=org.a11y.Bus',
        '/org/a11y/bus', 'org.a11y.Bus.GetAddress'], { env }).catch(() => ({ stdout: '' }));
      return address.includes('unix:');
    }, 30000);
    // Orca refuses to start beside another Orca of the same user (a player's own, another
    // test's), which its --replace would kill: in a process namespace of its own it sees none.
    const orca = started('unshare', ['--user', '--map-root-user', '--pid', '--fork', '--mount-proc',
      '--kill-child', 'orca', '--debug-file', join(dir, 'orca.debug')], { env });
    children.push(orca.child);
    const reader = new Reader(dir, env, display, stop, orca);
    // As a desktop does when the player turns the screen reader on: the browsers started then
    // open their accessibility trees.
    await run('dbus-send', ['--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
      'org.freedesktop.DBus.Properties.Set', 'string:org.a11y.Status', 'string:ScreenReaderEnabled',
      'variant:boolean:true'], { env });
    // Orca says itself when it is ready for keys.
    await reader.waitForText('Orca starting', (line) => line.length > 0, 60000, 0);
    return reader;
  } catch (error) {
    await stop();
    throw error;
  }
}

async function waitUntil(what, test, ms) {
  ms *= scale;
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const answer = await test();
    if (answer) return answer;
    await sleep(50);
  }
  throw new Error(`not seen within ${ms} ms: ${what}`);
}

class Reader {
  constructor(dir, env, display, stop, orca) {
    Object.assign(this, { dir, env, display, stop, orca });
  }

  // What reached the synthesizer, oldest first: { language, text } each.
  spoken() {
    const text = readFileSync(join(this.dir, 'speech/spoken.txt'), 'utf8');
    return text.split('\n').filter((line) => line && !line.endsWith('\tspeechd.sh ready'))
      .map((line) => {
        const tab = line.indexOf('\t');
        return { language: line.slice(0, tab), text: line.slice(tab + 1) };
      });
  }

  // Waits for a text after the first `from` spoken, that `test` accepts; gives back its index.
  async waitForText(what, test, ms = 20000, from = 0) {
    return waitUntil(`${what} spoken (heard: ${JSON.stringify(this.spoken().slice(from).map((s) => s.text))})`,
      () => {
        const index = this.spoken().findIndex((line, i) => i >= from && test(line.text));
        return index >= 0 ? index + 1 : 0;
      }, ms).then((next) => next - 1);
  }

  // A key as the X server sends it: xdotool's names (Tab, shift+Tab, Down, Return, space).
  async key(name) {
    await run('xdotool', ['key', name], { env: this.env });
  }

  // How many times the browser told Orca that its page had loaded (Orca's log).
  loadsCompleted() {
    return this.debugLog().match(/EVENT MANAGER: document:load-complete for \[document web/g)?.length ?? 0;
  }

  async waitForLoads(count, ms = 30000) {
    await waitUntil(`${count} page loads told to Orca (told: ${this.loadsCompleted()})`,
      () => this.loadsCompleted() >= count, ms);
  }

  // Orca's own log.
  debugLog() {
    try {
      return readFileSync(join(this.dir, 'orca.debug'), 'utf8');
    } catch {
      return '';
    }
  }
}
