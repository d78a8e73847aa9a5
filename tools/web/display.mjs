// A private X server for the engines that draw WebGL only in a window: headless Firefox has no
// WebGL here, and WebKitGTK has no headless mode. The server picks a free display itself
// (-displayfd), so browsers started side by side never share one.
import { spawn } from 'node:child_process';
import { within } from './within.mjs';

export async function startDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-noreset', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = await within(10000, 'starting Xvfb', new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    server.on('error', reject);
  }));
  // Without its X server, whatever browser ran in it ends too, even one its driver left behind:
  // the server goes when this process does, however it ends (a test run out of time is killed).
  const stopAtExit = () => server.kill();
  process.once('exit', stopAtExit);
  spawn('sh', ['-c', 'while kill -0 "$0" 2>/dev/null; do sleep 1; done; kill "$1" 2>/dev/null',
    String(process.pid), String(server.pid)], { stdio: 'ignore', detached: true }).unref();
  return {
    name: `:${number}`,
    stop: () => new Promise((resolve) => {
      process.off('exit', stopAtExit);
      if (server.exitCode !== null) return resolve();
      server.once('exit', () => resolve());
      server.kill();
    }),
  };
}
