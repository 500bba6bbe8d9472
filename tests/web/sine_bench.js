// SPDX-License-Identifier: MIT
// The software sine pass in chromium against the native program's NO87 sine
// pass, in alternating rounds of one sitting (a benchmark, not a test):
//   node sine_bench.js PAGE_FOLDER NATIVE_PROGRAM [ROUNDS] [OTHER_PAGE_FOLDER...]
// Both sides are timed the same way: the program's own report, its sine
// loop's nanoseconds (loopNanoseconds, the clock read just around the timed
// loop) over its 15,001 passes. Each round loads the page in a browser of
// its own (no compiled code is kept from an earlier load) and runs the
// measurement four times: the first run is what a visitor's first Return
// gives, the median of the other three the round's figure; then the native
// program does the same four runs in one process. Before each run the
// side's thread spins half a second, so that neither side is timed on a
// processor that has just woken.
// The page is served cross-origin isolated, so its clock moves in steps of
// microseconds, not the 100 us it has otherwise.
// NATIVE_CPUS: a taskset list for the native program (pin chromium by
// starting this under taskset). Prints each round, then for each page the
// medians of the rounds and their ratio (goal: <= 1.35), the best of each
// side and theirs, and the median first run.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const puppeteer = require('puppeteer-core');

const [pageFolder, nativeProgram, roundsText, ...otherFolders] = process.argv.slice(2);
const rounds = Number(roundsText || 5);
const folders = [pageFolder, ...otherFolders];
const spinMs = 500;
// Runs after the first in each load and each native process; their median is the round's figure.
const warmRuns = 3;
const deadlineMs = 60000;

// The sine loop of each measurement run in a report, nanoseconds a pass.
function sineLoops(reportText) {
  const lines = reportText.trim().split('\n').map((l) => JSON.parse(l)).filter((l) => l.test === 'sine');
  for (const line of lines) {
    if (line.mode !== 'software' || line.passes !== 15001) throw new Error('not the software unit\'s 15,001 passes: ' + JSON.stringify(line));
  }
  return lines.map((l) => l.loopNanoseconds / l.passes);
}

function nativeRuns() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvenox-bench-'));
  const report = path.join(folder, 'report.jsonl');
  const spin = `timeout ${spinMs / 1000} sh -c 'while :; do :; done'; exec "$0"`;
  const command = process.env.NATIVE_CPUS ? ['taskset', '-c', process.env.NATIVE_CPUS, 'sh', '-c', spin, nativeProgram]
    : ['sh', '-c', spin, nativeProgram];
  execFileSync(command[0], command.slice(1), { input: '\r\r'.repeat(1 + warmRuns) + '\x1b', env: { ...process.env, NO87: '1', TARVENOX_DISPLAY: 'none', TARVENOX_REPORT: report }, stdio: ['pipe', 'ignore', 'inherit'] });
  const runs = sineLoops(fs.readFileSync(report, 'utf8'));
  fs.rmSync(folder, { recursive: true });
  return runs;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
function serve(folder) {
  const server = http.createServer((request, response) => {
    const file = path.join(folder, path.normalize(new URL(request.url, 'http://x').pathname));
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Spins the page's own thread, then gives the program Return at once.
async function spinAndReturn(page) {
  await page.evaluate((ms) => {
    const end = performance.now() + ms;
    while (performance.now() < end) { /* spin */ }
    document.getElementById('keys').dispatchEvent(new KeyboardEvent('keydown', { code: 'Enter', key: 'Enter', bubbles: true }));
  }, spinMs);
}

async function pageRuns(server) {
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-gpu'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.tarvenoxPage.frames > 0 && window.tarvenoxPage.state === 'running', { timeout: deadlineMs });
  const isolated = await page.evaluate(() => {
    let step = Infinity;
    for (let i = 0; i < 20; i++) {
      const t0 = performance.now();
      let t1;
      do t1 = performance.now(); while (t1 === t0);
      step = Math.min(step, t1 - t0);
    }
    return { isolated: window.crossOriginIsolated, stepUs: step * 1000 };
  });
  for (let run = 1; run <= 1 + warmRuns; run++) {
    if (run > 1) {
      // Return after a run: the main screen again, where the next Return starts one.
      const frames = await page.evaluate(() => window.tarvenoxPage.frames);
      await page.evaluate(() => document.getElementById('keys').dispatchEvent(new KeyboardEvent('keydown', { code: 'Enter', key: 'Enter', bubbles: true })));
      await page.waitForFunction((f) => window.tarvenoxPage.frames > f, { timeout: deadlineMs }, frames);
      await new Promise((r) => setTimeout(r, 100));
    }
    await spinAndReturn(page);
    await page.waitForFunction((n) => window.tarvenoxPage.report.trim().split('\n').filter((l) => l).length === n, { timeout: deadlineMs }, 2 * run);
  }
  const runs = sineLoops(await page.evaluate(() => window.tarvenoxPage.report));
  await browser.close();
  return { runs, ...isolated };
}

const median = (list) => {
  const s = [...list].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

(async () => {
  const servers = await Promise.all(folders.map(serve));
  const first = folders.map(() => []), warm = folders.map(() => []), native = [];
  let clock = null;
  // Each round takes the sides in a turned order, so that no side always
  // follows the same one.
  const sides = [-1, ...folders.keys()];
  for (let round = 1; round <= rounds; round++) {
    const cells = [];
    let nativeSine = 0;
    for (let i = 0; i < sides.length; i++) {
      const f = sides[(i + round - 1) % sides.length];
      if (f < 0) {
        nativeSine = median(nativeRuns().slice(1));
        continue;
      }
      const result = await pageRuns(servers[f]);
      if (!result.isolated) throw new Error('the page is not cross-origin isolated: its clock is coarse');
      clock = result.stepUs;
      first[f].push(result.runs[0]);
      warm[f].push(median(result.runs.slice(1)));
    }
    native.push(nativeSine);
    for (let f = 0; f < folders.length; f++) {
      const page = warm[f][round - 1];
      cells.push(`${path.basename(path.resolve(folders[f], '..'))}: chromium ${page.toFixed(1)} ns (first run ${first[f][round - 1].toFixed(0)} ns) ratio ${(page / nativeSine).toFixed(2)}`);
    }
    console.log(`round ${round}: native ${nativeSine.toFixed(1)} ns; ${cells.join('; ')}`);
  }
  servers.forEach((s) => s.close());
  console.log(`the page's clock: steps of ${clock.toFixed(1)} us (${(clock * 1000 / 15001).toFixed(2)} ns a pass over a loop)`);
  // The median of the rounds, and beside it the best: on a shared machine a
  // whole process now and then runs slower, which the best leaves out.
  const nat = median(native), natBest = Math.min(...native);
  for (let f = 0; f < folders.length; f++) {
    const page = median(warm[f]), best = Math.min(...warm[f]), firstRun = median(first[f]);
    console.log(`${folders[f]}: sine pass, software unit, ${rounds} rounds: chromium ${page.toFixed(1)} ns, native ${nat.toFixed(1)} ns, ratio ${(page / nat).toFixed(2)} (goal <= 1.35); best of each ${best.toFixed(1)} / ${natBest.toFixed(1)} ns, ratio ${(best / natBest).toFixed(2)}; first run ${firstRun.toFixed(0)} ns (${(firstRun / nat).toFixed(2)} x native)`);
  }
})().catch((error) => { console.error(error); process.exit(1); });
