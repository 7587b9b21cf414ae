// The browser and the server of the web tests and the web benchmark (bench/web.mjs): Debian's
// chromium, headless, WebGL2 through SwiftShader, driven by puppeteer-core; the page served from
// a folder by a small server of our own on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files below `dir` (nothing outside it) on 127.0.0.1; resolves to the server.
export function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(root, rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try { return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(); }
  catch (e) { throw new Error('no chromium on PATH (scripts/deps --web installs it)'); }
}

// Starts the browser; `extraArgs` are added to chromium's command line.
export function launch({ extraArgs = [], protocolTimeout = 180e3 } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  // The sandbox cannot start as root; only then is it left off.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args, protocolTimeout });
}
