// scripts/web-serve on a free port of its own, for the page's checks (of build/web, or dir). Resolves to its
// address, what it has logged (empty when quiet) and stop(), which ends it: to the page,
// the network is gone.
import { spawn } from 'node:child_process';
import path from 'node:path';

export async function serve(root, { quiet = true, dir = path.join(root, 'build/web') } = {}) {
  const env = { ...process.env };
  if (quiet) env.RAILLEAP_WEB_QUIET = '1';
  const server = spawn('python3', [path.join(root, 'scripts/web-serve'), '--port', '0', dir],
    { env });
  let log = '';
  server.stderr.on('data', (d) => { log += d; });
  const address = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (d) => {
      said += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${said}`)));
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
  return { address, log: () => log, stop: () => server.kill() };
}
