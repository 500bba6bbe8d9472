// The page in Debian's chromium, headless, served from 127.0.0.1, against
// the native program's headless captures of the same keys (software unit):
//   node page_test.js PAGE_FOLDER ESCAPE_CAPTURES RETURN_CAPTURES MODE87_CAPTURES
// ESCAPE_CAPTURES: Escape at once (0001 the main screen); RETURN_CAPTURES:
// Return, then Escape (0002 the result screen, 0003 the cleared screen);
// MODE87_CAPTURES: the same as the first with /8.
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { readRgbPng } = require('./png');

const [pageFolder, escapeCaptures, returnCaptures, mode87Captures] = process.argv.slice(2);
const width = 640, height = 400;
const deadlineMs = 60000;  // generous: a shared, busy machine

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = path.join(folder, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    const file = name.endsWith('/') ? path.join(name, 'index.html') : name;
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function poll(what, probe) {
  const end = Date.now() + deadlineMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function canvasRgb(page) {
  const data = await page.evaluate(() => {
    const rgba = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 400).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  });
  return Buffer.from(data, 'base64');
}

// Pixels that differ outside the masked rectangles [x0, y0, x1, y1) .
function differingPixels(actual, expected, masks = []) {
  let count = 0;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      if (masks.some(([x0, y0, x1, y1]) => x >= x0 && x < x1 && y >= y0 && y < y1)) continue;
      const i = (y * width + x) * 3;
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) count++;
    }
  return count;
}

// The canvas equal to a capture (blinking dots lit in the capture: polled
// until the canvas shows that phase).
async function expectCanvas(page, capture, masks = []) {
  const expected = readRgbPng(capture).rgb;
  let last = 0;
  await poll(path.basename(capture) + ' on the canvas', async () => (last = differingPixels(await canvasRgb(page), expected, masks)) === 0)
    .catch((e) => { throw new Error(e.message + ' (' + last + ' pixels differ)'); });
  return expected;
}

async function state(page) { return page.evaluate(() => ({ ...window.tarvenoxPage, screenJson: undefined, json: window.tarvenoxPage.screenJson() })); }

async function openAtMainScreen(browser, origin, query) {
  const page = await browser.newPage();
  const started = Date.now();
  await page.goto(origin + '/index.html' + query);
  await poll('the main screen', async () => {
    const s = await state(page);
    return s.frames > 0 && s.json && s.json.text[23].includes('Re-created for Linux (emu)');
  });
  const s = await state(page);
  console.log(`  first frame ${Math.round(s.firstFrameMs)} ms after navigation start (${Date.now() - started} ms wall)`);
  await page.focus('#keys');
  return page;
}

// Columns of a row of the capture's text (double-width characters take two).
function columnsOf(text) {
  const columns = [];
  for (const c of text) {
    const code = c.codePointAt(0);
    columns.push(c);
    if (code >= 0x1100 && !(code >= 0xff61 && code <= 0xff9f) && code !== 0x203e) columns.push('');
  }
  return columns;
}

function expectCellsEqual(actual, expected, timed) {
  for (const key of ['mode', 'cursor', 'cursorVisible']) assert.deepStrictEqual(actual[key], expected[key], key);
  for (const plane of ['text', 'colour', 'flags'])
    for (let row = 0; row < 25; row++) {
      let a = plane === 'text' ? columnsOf(actual[plane][row]) : [...actual[plane][row]];
      let e = plane === 'text' ? columnsOf(expected[plane][row]) : [...expected[plane][row]];
      if (timed[row + 1]) { a = a.slice(0, timed[row + 1] - 1); e = e.slice(0, timed[row + 1] - 1); }
      assert.deepStrictEqual(a.join('|'), e.join('|'), `${plane} of row ${row + 1}`);
    }
}

const checks = [];
function check(name, run) { checks.push({ name, run }); }

check('the main screen equals the native capture pixel for pixel', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '');
  await expectCanvas(page, path.join(escapeCaptures, '0001.png'));
  const json = JSON.parse(fs.readFileSync(path.join(escapeCaptures, '0001.json'), 'utf8'));
  expectCellsEqual((await state(page)).json, json, {});
  await page.close();
});

check('?tail=/8 gives the mode-87 screen', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '?tail=%2F8');
  await expectCanvas(page, path.join(mode87Captures, '0001.png'));
  await page.close();
});

check('Return gives the result screen; Escape clears it and ends with 0; the page runs again', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '');
  await page.keyboard.press('Enter');
  await poll('the result screen', async () => {
    const s = await state(page);
    return s.json && s.json.text[23].includes('再') && s.report.split('\n').filter(Boolean).length === 2;
  });
  const s = await state(page);
  const expected = JSON.parse(fs.readFileSync(path.join(returnCaptures, '0002.json'), 'utf8'));
  // Rows 6 and 8 from column 40 on and the bars follow from the elapsed time.
  const timedFrom = { 6: 40, 8: 40 };
  expectCellsEqual(s.json, expected, timedFrom);
  const bands = [[250, 270], [300, 320]];
  const masks = [[39 * 8, 5 * 16, width, 6 * 16], [39 * 8, 7 * 16, width, 8 * 16],
    ...bands.map(([top, bottom]) => [101, top, width, bottom + 1])];
  const native = await expectCanvas(page, path.join(returnCaptures, '0002.png'), masks);
  const shown = await canvasRgb(page);
  const reports = s.report.trim().split('\n').map((line) => JSON.parse(line));
  reports.forEach((report, i) => {
    const row = columnsOf(s.json.text[[5, 7][i]]);
    const e = report.elapsedSeconds, reference = 22;
    const faster = reference > e, slower = reference < e;
    const percent = faster ? 100 - Math.floor(e / reference * 100) : slower ? Math.floor(reference / e * 100) - 100 : 0;
    assert.strictEqual(report.shownPercent, percent, 'the percentage for ' + e + ' s');
    assert.strictEqual(row.slice(69, 80).join('').trimEnd(), faster ? '秒 ) High' : slower ? '秒 ) low' : '秒 )');
    assert.strictEqual(row.slice(57, 61).join('').trim(), String(percent), 'the percentage shown');
    // The number starts with its sign column; "秒" at column 45 cuts it.
    assert.strictEqual(row.slice(39, 44).join('').trim(), (' ' + report.shown.elapsedSeconds).slice(0, 5).trim(), 'the time shown');
    // The bar: from x = 101 to its end in the case's colour, the graph's own
    // pixels beyond it.
    let barEnd = Math.min(e * 5 + 100, 600);
    if (barEnd < 600 && faster && e < 1) barEnd = 105;
    const y = (bands[i][0] + bands[i][1]) >> 1;
    const at = (image, x) => image.subarray((y * width + x) * 3, (y * width + x) * 3 + 3).toString('hex');
    const barColour = at(native, 102);  // the native run was faster too
    for (let x = 101; x < Math.floor(barEnd); x++) assert.strictEqual(at(shown, x), barColour, `bar ${i + 1} at x=${x}`);
    const beyond = Math.ceil(barEnd) + 1;
    if (beyond < 600) assert.notStrictEqual(at(shown, beyond), barColour, `bar ${i + 1} ends at ${barEnd}`);
  });
  await page.keyboard.press('Escape');
  await poll('the end of the program', async () => (await state(page)).state === 'ended');
  assert.strictEqual((await state(page)).exitCode, 0);
  await expectCanvas(page, path.join(returnCaptures, '0003.png'));
  assert.ok(await page.evaluate(() => !document.getElementById('again').hidden), 'the page offers to run again');
  await page.click('#again');
  await poll('the main screen again', async () => {
    const again = await state(page);
    return again.state === 'running' && again.json && again.json.text[23].includes('Re-created for Linux (emu)');
  });
  await expectCanvas(page, path.join(escapeCaptures, '0001.png'));
  await page.close();
});

(async () => {
  const server = await serve(pageFolder);
  const origin = 'http://127.0.0.1:' + server.address().port;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--no-first-run', '--disable-gpu', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  let failed = 0;
  for (const { name, run } of checks) {
    try {
      await run(browser, origin);
      console.log('ok   ' + name);
    } catch (error) {
      failed++;
      console.log('FAIL ' + name + '\n     ' + (error.stack || error));
    }
  }
  await browser.close();
  server.close();
  console.log(failed ? failed + ' of ' + checks.length + ' page checks failed' : 'all ' + checks.length + ' page checks passed');
  process.exit(failed ? 1 : 0);
})();
