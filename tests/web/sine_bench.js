// SPDX-License-Identifier: MIT
// The software sine pass in chromium against the native program's NO87 sine
// pass, both read from their reports, measured in the same sitting (a
// benchmark, not a test):
//   node sine_bench.js PAGE_FOLDER NATIVE_PROGRAM [RUNS]
// Prints each side's best nanoseconds a pass and their ratio (goal: <= 1.35).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const puppeteer = require('puppeteer-core');

const [pageFolder, nativeProgram, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);

function nativeSinePass() {
  const report = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tarvenox-bench-')), 'report.jsonl');
  execFileSync(nativeProgram, [], { input: '\r\x1b', env: { ...process.env, NO87: '1', TARVENOX_DISPLAY: 'none', TARVENOX_REPORT: report }, stdio: ['pipe', 'ignore', 'inherit'] });
  const sine = fs.readFileSync(report, 'utf8').trim().split('\n').map((l) => JSON.parse(l)).find((l) => l.test === 'sine');
  fs.rmSync(path.dirname(report), { recursive: true });
  return sine.nanosecondsPerPass;
}

(async () => {
  const server = http.createServer((request, response) => {
    const file = path.join(pageFolder, new URL(request.url, 'http://x').pathname);
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { 'Content-Type': file.endsWith('.wasm') ? 'application/wasm' : file.endsWith('.js') ? 'text/javascript' : 'text/html' });
      response.end(body);
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-gpu'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  const page = await browser.newPage();
  const pagePasses = [], nativePasses = [];
  for (let i = 0; i < runs; i++) {
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction(() => window.tarvenoxPage.frames > 0, { timeout: 60000 });
    await page.focus('#keys');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.tarvenoxPage.report.trim().split('\n').length === 2, { timeout: 60000 });
    const report = await page.evaluate(() => window.tarvenoxPage.report);
    pagePasses.push(report.trim().split('\n').map((l) => JSON.parse(l)).find((l) => l.test === 'sine').nanosecondsPerPass);
    nativePasses.push(nativeSinePass());
  }
  await browser.close();
  server.close();
  const best = (list) => Math.min(...list);
  console.log(`sine pass, software unit: chromium ${best(pagePasses).toFixed(1)} ns, native ${best(nativePasses).toFixed(1)} ns (best of ${runs})`);
  console.log(`ratio ${(best(pagePasses) / best(nativePasses)).toFixed(2)} (goal <= 1.35)`);
})();
