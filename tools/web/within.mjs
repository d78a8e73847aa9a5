// A browser step that does not finish in time fails with its name, instead of hanging the run.
// TAVRIN_TIMEOUT_SCALE stretches every such limit on a slow machine.
export const scale = Number(process.env.TAVRIN_TIMEOUT_SCALE ?? 1) || 1;

export function within(ms, what, promise) {
  ms *= scale;
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One step of a test whose steps share a page: the first that fails names itself and ends the
// test.
export async function step(name, body) {
  try {
    await body();
  } catch (error) {
    error.message = `${name}: ${error.message}`;
    throw error;
  }
}
