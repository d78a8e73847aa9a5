// How busy a page's main thread is, in every engine: the CPU time of the main thread of the
// busiest content process this node process started, read from /proc, over the wall time (a
// proxy that counts the thread's own work in the kernel too). For the benchmarks and the tests,
// which check it as a share, never as a time.
import { readFileSync, readdirSync } from 'node:fs';
import { sleep } from './within.mjs';

// The processes this process started, and theirs, with their command lines.
export function descendants(root = process.pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const visit = (pid) => (children.get(pid) ?? []).forEach((child) => { found.push(child); visit(child); });
  visit(root);
  return found.map((pid) => {
    try {
      return { pid, command: readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ') };
    } catch {
      return null;
    }
  }).filter(Boolean);
}

// Where each engine runs a page's scripts.
export const contentProcess = {
  chromium: (command) => command.includes('--type=renderer'),
  firefox: (command) => command.includes('-contentproc') && / tab( |$)/.test(command),
  webkit: (command) => /WebKitWebProcess/.test(command),
};

// Clock ticks of a process's main thread (its first: the thread id is the process id).
function mainThreadTicks(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);  // utime, stime
  } catch {
    return NaN;
  }
}
const TICKS_PER_SECOND = 100;

// The busy share of the busiest content process's main thread of `engine` during ms.
export async function mainThreadShare(engine, ms) {
  const pids = descendants().filter(({ command }) => contentProcess[engine](command)).map(({ pid }) => pid);
  const before = pids.map(mainThreadTicks);
  const started = performance.now();
  await sleep(ms);
  const now = pids.map(mainThreadTicks);
  const wall = (performance.now() - started) / 1000;
  return Math.max(0, ...now.map((t, i) => (t - before[i]) / TICKS_PER_SECOND / wall).filter(Number.isFinite));
}
