// SPDX-License-Identifier: MIT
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
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { readRgbPng } = require('./png');

const [pageFolder, escapeCaptures, returnCaptures, mode87Captures] = process.argv.slice(2);
const width = 640, height = 400;
const deadlineMs = 60000;  // generous: a shared, busy machine

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
// The server's open connections are kept so that it can be shut at once
// (the offline check).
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
  const sockets = new Set();
  server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  server.shut = () => new Promise((resolve) => { server.close(resolve); sockets.forEach((socket) => socket.destroy()); });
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

async function untilMainScreen(page, credit = 'Re-created for Linux (emu)') {
  await poll('the main screen', async () => {
    const s = await state(page);
    return s.state === 'running' && s.frames > 0 && s.json && s.json.text[23].includes(credit);
  });
}

async function openAtMainScreen(browser, origin, query, credit) {
  const page = await browser.newPage();
  const started = Date.now();
  await page.goto(origin + '/index.html' + query);
  await untilMainScreen(page, credit);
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

// Until the page has drawn `count` more frames (a static screen is drawn
// again at each blink phase) or the program has ended.
async function framesLater(page, count) {
  const first = (await state(page)).frames;
  await poll(count + ' more frames', async () => {
    const s = await state(page);
    return s.frames >= first + count || s.state === 'ended';
  });
}

const closingPrompt = '何かキーを押してください';
const promptPauseMs = 500;  // the prompt drops the keys of its first half second

// The break's screen: "*Break*" and the closing prompt below it. The
// prompt's pause began before the prompt could be seen, so it is over (on
// the clock) once this returns.
async function expectBreakScreen(page) {
  const json = await poll('"*Break*" and the closing prompt', async () => {
    const s = await state(page);
    const row = s.json ? s.json.text.findIndex((text) => text.startsWith('*Break*')) : -1;
    return row >= 0 && row < 24 && s.json.text[row + 1].startsWith(closingPrompt) && s.json;
  });
  await new Promise((r) => setTimeout(r, promptPauseMs + 100));
  return json;
}

// The prompt answered, again until the program ends: a key that comes while
// a busy machine keeps the prompt's pause from ending is dropped.
async function answerPrompt(page, answer) {
  await poll('the end of the program after the answer', async () => {
    await answer();
    await framesLater(page, 2);
    return (await state(page)).state === 'ended';
  });
}

// The page's end panel after a break: the console's lines, each once (the
// prompt, answered on the canvas, is not asked again there).
async function expectBreakEnd(page) {
  const end = await page.evaluate(() => {
    const box = document.getElementById('console');
    return { status: document.getElementById('status').textContent, shown: !box.hidden, console: box.textContent,
      exitCode: window.tarvenoxPage.exitCode, again: !document.getElementById('again').hidden };
  });
  assert.deepStrictEqual(end, { status: 'ended, exit code 0', shown: true, console: '*Break*',
    exitCode: 0, again: true });
}

// Text through the browser's composition, as an input method gives it: the
// reading, the converted text, then the text committed.
async function compose(page, reading, text) {
  const session = await page.createCDPSession();
  await session.send('Input.imeSetComposition', { text: reading, selectionStart: reading.length, selectionEnd: reading.length });
  await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  await session.send('Input.insertText', { text });
  await session.detach();
}

// Ctrl+Break as the browser reports it: code Pause, key Cancel.
async function ctrlBreak(page) {
  const session = await page.createCDPSession();
  const key = { modifiers: 2, code: 'Pause', key: 'Cancel', windowsVirtualKeyCode: 3 };
  await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await session.detach();
}

// The browser's completed downloads in order, as files named by their ids.
let downloads = null;
async function watchDownloads(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvenox-downloads-'));
  const session = await browser.target().createCDPSession();
  const done = [];
  session.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') done.push(path.join(folder, e.guid)); });
  await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  return { folder, done };
}

// Pixels of a saved PNG that differ from the canvas (all when it is no
// opaque 640 x 400 image).
function pngDiffers(file, canvas) {
  const png = readRgbPng(file);
  if (png.width !== width || png.height !== height || !png.opaque) return width * height;
  return differingPixels(png.rgb, canvas);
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
    // Written as the native report writes it: 100, never 1e+02.
    const raw = s.report.trim().split('\n')[i];
    assert.ok(raw.includes('"shownPercent":' + percent + ','), 'the report line as the native one: ' + raw);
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

// STOP at the main screen's key wait in each of its three forms, each
// answered at the closing prompt in another way.
const stops = [
  { name: 'the STOP button', give: (page) => page.click('#stop'), answer: (page) => compose(page, 'にほん', '日本') },
  { name: 'Pause', give: (page) => page.keyboard.press('Pause'), answer: (page) => page.keyboard.press('a') },
  { name: 'Ctrl+Break', give: ctrlBreak, answer: (page) => page.keyboard.press('Enter') },
];
check('STOP, Pause and Ctrl+Break break at a key wait: "*Break*", the closing prompt, exit code 0 on the end panel', async (browser, origin) => {
  for (const { name, give, answer } of stops) {
    const page = await openAtMainScreen(browser, origin, '');
    await give(page);
    await expectBreakScreen(page).catch((e) => { throw new Error(name + ': ' + e.message); });
    if (name === 'the STOP button') {
      // Composed text reaches the program as Shift-JIS: characters without
      // a form are dropped and give the prompt no key.
      await compose(page, '한', '한😀');
      await framesLater(page, 3);
      assert.strictEqual((await state(page)).state, 'running', 'text without a Shift-JIS form answered the prompt');
    }
    await answerPrompt(page, () => answer(page));
    await expectBreakEnd(page);
    await page.close();
  }
});

check('a STOP given as the timed tests run is taken at the result screen\'s key wait', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '');
  await page.keyboard.press('Enter');
  // The program takes Return at its next wake (it yields for 16 ms at most),
  // then runs the tests without yielding: the click waits for their end.
  await page.evaluate(() => setTimeout(() => document.getElementById('stop').click(), 50));
  const json = await expectBreakScreen(page);
  assert.strictEqual(json.text.filter((row) => row.includes('秒 )')).length, 2, 'the two results');
  assert.ok(json.text.some((row) => row.includes('[ CR ] = 再　実　行')), 'the result screen\'s legend');
  await answerPrompt(page, () => page.keyboard.press('Escape'));
  await expectBreakEnd(page);
  await page.close();
});

check('PrintScreen and the PNG button each save one PNG of the canvas', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '');
  await expectCanvas(page, path.join(escapeCaptures, '0001.png'));
  const first = downloads.done.length;
  await page.keyboard.press('PrintScreen');
  await poll('the PNG from PrintScreen', async () => downloads.done.length > first);
  assert.strictEqual(pngDiffers(downloads.done[first], await canvasRgb(page)), 0, 'pixels of the PNG unlike the canvas');
  // The button on another screen: its PNG is the second in all.
  await page.click('#stop');
  await expectBreakScreen(page);
  await framesLater(page, 1);
  const shown = await canvasRgb(page);
  await page.click('#png');
  await poll('the PNG of the break screen', async () => downloads.done.slice(first + 1).some((file) => pngDiffers(file, shown) === 0));
  assert.strictEqual(downloads.done.length, first + 2, 'PNGs saved by one PrintScreen and one click');
  await page.close();
});

check('the panel explains the page; its check boxes give the canvas of ?tail= and go into the address', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '');
  const panel = await page.$eval('#panel', (e) => e.innerText);
  for (const words of ['Return', 'Escape', 'STOP', 'Ctrl+Break', 'PrintScreen', '演算回数', '演算時間', '基準値', '結果',
    '三角関数', '平方根', 'software x87', 'emu', 'TARVENOX_REPORT', 'Download', 'PNG', '/L', '/8', 'offline'])
    assert.ok(panel.includes(words), 'the panel names ' + words);
  assert.ok(await page.$eval('#touch-keys', (e) => e.hidden), 'no touch buttons without a touch screen');
  // Each box restarts the program with its tail, as the address would.
  const boxes = [['#option-8', '/8', path.join(mode87Captures, '0001.png')], ['#option-l', '/L', null], ['#option-l', null, path.join(escapeCaptures, '0001.png')]];
  for (const [box, tail, capture] of boxes) {
    await Promise.all([page.waitForNavigation(), page.click(box)]);
    await untilMainScreen(page);
    const query = new URL(page.url()).searchParams;
    assert.strictEqual(query.get('tail'), tail, 'the address after ' + box);
    const checked = await page.evaluate(() => [document.getElementById('option-l').checked, document.getElementById('option-8').checked]);
    assert.deepStrictEqual(checked, [tail === '/L', tail === '/8'], 'the boxes after ' + box);
    if (capture) {
      await expectCanvas(page, capture);
    } else {
      const byAddress = await openAtMainScreen(browser, origin, '?tail=%2FL');
      await framesLater(byAddress, 2);
      await framesLater(page, 2);
      assert.strictEqual(differingPixels(await canvasRgb(page), await canvasRgb(byAddress)), 0, 'the /L box against ?tail=/L');
      await byAddress.close();
    }
  }
  // The pace's control the same way.
  await Promise.all([page.waitForNavigation(), page.select('#pace', 'reference')]);
  await untilMainScreen(page, 'Re-created (emu, paced)');
  assert.strictEqual(new URL(page.url()).searchParams.get('pace'), 'reference');
  await page.close();
});

check('the canvas takes the largest whole scale that fits, centred, again on each resize', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '');
  for (const [width, height, scale] of [[700, 500, 1], [1920, 1080, 2], [2800, 1700, 3]]) {
    await page.setViewport({ width, height });
    const shown = await poll(`scale ${scale} at ${width} x ${height}`, async () => {
      const s = await page.evaluate(() => {
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const stage = document.getElementById('stage').getBoundingClientRect();
        return { scale: window.tarvenoxPage.scale, canvas: [canvas.left, canvas.top, canvas.width, canvas.height],
          stage: [stage.left, stage.width], rendering: getComputedStyle(document.getElementById('screen')).imageRendering };
      });
      return s.scale === scale && s;
    });
    const [left, top, w, h] = shown.canvas;
    assert.deepStrictEqual([w, h], [640 * scale, 400 * scale], 'the canvas in whole screen pixels');
    assert.strictEqual(shown.rendering, 'pixelated');
    assert.ok(Math.abs(left + w / 2 - (shown.stage[0] + shown.stage[1] / 2)) <= 1, 'centred in its column');
    if (scale > 1) assert.ok(left >= 0 && top >= 0 && left + w <= width && top + h <= height, 'within the viewport');
  }
  await page.close();
});

check('on a touch screen, buttons for Return, Escape and STOP', async (browser, origin) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768, hasTouch: true });
  await page.goto(origin + '/index.html');
  await untilMainScreen(page);
  assert.ok(!(await page.$eval('#touch-keys', (e) => e.hidden)), 'the touch buttons shown');
  await page.tap('#touch-return');
  await poll('the result screen', async () => {
    const s = await state(page);
    return s.json && s.json.text[23].includes('再') && s.report.split('\n').filter(Boolean).length === 2;
  });
  await page.tap('#touch-escape');
  await poll('the end of the program', async () => (await state(page)).state === 'ended');
  assert.strictEqual((await state(page)).exitCode, 0);
  await page.tap('#again');
  await untilMainScreen(page);
  await page.tap('#touch-stop');
  await expectBreakScreen(page);
  await page.close();
});

check('offline: once loaded, the page reloads and runs with its server gone', async (browser) => {
  const server = await serve(pageFolder);
  const origin = 'http://127.0.0.1:' + server.address().port;
  const page = await openAtMainScreen(browser, origin, '');
  await poll('the service worker in control', async () => page.evaluate(() => !!window.tarvenoxPage.offlineReady && !!navigator.serviceWorker.controller));
  const caches = await page.evaluate(() => caches.keys());
  assert.ok(caches.length === 1 && /^tarvenox-\d+\.\d+-[0-9a-f]{16}$/.test(caches[0]), 'one cache named by the build: ' + caches);
  // Offline twice over: the browser's network off, and nothing to answer.
  await page.setOfflineMode(true);
  await server.shut();
  await page.reload();
  await untilMainScreen(page);
  await expectCanvas(page, path.join(escapeCaptures, '0001.png'));
  await page.keyboard.press('Enter');
  await poll('the result screen', async () => {
    const s = await state(page);
    return s.json && s.json.text[23].includes('再') && s.report.split('\n').filter(Boolean).length === 2;
  });
  await page.keyboard.press('Escape');
  await poll('the end of the program', async () => (await state(page)).state === 'ended');
  assert.strictEqual((await state(page)).exitCode, 0);
  await page.setOfflineMode(false);
  await page.close();
});

// The count column of the sine or square-root row, as a number (NaN: blank).
const countOf = (json, row) => parseInt(columnsOf(json.text[row]).slice(27, 34).join(''), 10);

check('?pace=2: the counter climbs through two seconds a test, the report marks the lines paced', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '?pace=2', 'Re-created (emu, paced)');
  assert.strictEqual(await page.$eval('#pace', (e) => e.value), '2');
  await page.keyboard.press('Enter');
  const seen = [[], []];
  // The sine row's count cells as the canvas shows them: drawn while the loop sleeps.
  const drawn = new Set();
  const countCells = () => page.evaluate(() =>
    Array.from(document.getElementById('screen').getContext('2d').getImageData(27 * 8, 5 * 16, 7 * 8, 16).data).join());
  const s = await poll('the paced result screen', async () => {
    const now = await state(page);
    if (!now.json) return false;
    [5, 7].forEach((row, i) => { const c = countOf(now.json, row); if (c > 0 && c < 30000 && !seen[i].includes(c)) seen[i].push(c); });
    if (!now.report) drawn.add(await countCells());
    return now.json.text[23].includes('再') && now.report.split('\n').filter(Boolean).length === 2 && now;
  });
  seen.forEach((counts, i) => assert.ok(counts.length >= 3, `test ${i + 1}: counts seen on the way: ${counts}`));
  assert.ok(drawn.size >= 3, `the canvas showed ${drawn.size} different counts in the sine test`);
  s.report.trim().split('\n').map((line) => JSON.parse(line)).forEach((report) => {
    assert.strictEqual(report.paced, true);
    assert.strictEqual(report.paceSeconds, 2);
    assert.ok(report.workNanoseconds > 0 && report.workNanoseconds < report.loopNanoseconds / 2, 'the work without the sleeps');
    assert.ok(report.loopNanoseconds >= 2e9, 'the loop lasts the pace');
    // One step of the clock (a hundredth as near as a single comes at that
    // time of day: at most .015625): never less, and no more whenever the
    // last sleep woke in time.
    const step = 0.015625 + 1e-6;
    assert.ok(report.elapsedSeconds >= 2 - step, 'elapsed ' + report.elapsedSeconds);
    if (report.nanoseconds < 2e9 + 5e6) assert.ok(report.elapsedSeconds <= 2 + step, 'elapsed ' + report.elapsedSeconds);
  });
  await page.keyboard.press('Escape');
  await poll('the end of the program', async () => (await state(page)).state === 'ended');
  await page.close();
});

check('STOP during a paced test breaks at once, with no result', async (browser, origin) => {
  const page = await openAtMainScreen(browser, origin, '?pace=reference', 'Re-created (emu, paced)');
  await page.keyboard.press('Enter');
  await poll('the sine test under way', async () => {
    const s = await state(page);
    return s.json && countOf(s.json, 5) > 0;
  });
  await page.click('#stop');
  const json = await expectBreakScreen(page);
  assert.strictEqual(json.text.filter((row) => row.includes('秒 )')).length, 0, 'no result shown');
  assert.ok(countOf(json, 5) < 30000, 'broken inside the sine test');
  await answerPrompt(page, () => page.keyboard.press('Escape'));
  await expectBreakEnd(page);
  assert.strictEqual((await state(page)).report, '', 'no report line');
  await page.close();
});

(async () => {
  const server = await serve(pageFolder);
  const origin = 'http://127.0.0.1:' + server.address().port;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--no-first-run', '--disable-gpu', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  downloads = await watchDownloads(browser);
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
  fs.rmSync(downloads.folder, { recursive: true, force: true });
  console.log(failed ? failed + ' of ' + checks.length + ' page checks failed' : 'all ' + checks.length + ' page checks passed');
  process.exit(failed ? 1 : 0);
})();
