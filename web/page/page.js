// SPDX-License-Identifier: MIT
// The page around the program: draws its frames into the canvas at a whole
// scale, passes the keyboard (and on a touch screen its buttons) on, shows
// the end and the report, runs it again, restarts it with the options of the
// panel, and keeps the page's files for offline use (service-worker.js).
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const image = context.createImageData(640, 400);
  const keys = document.getElementById('keys');
  const status = document.getElementById('status');
  const consoleBox = document.getElementById('console');
  const reportBox = document.getElementById('report');
  const download = document.getElementById('download');
  const again = document.getElementById('again');
  const reportPath = '/tarvenox-report.jsonl';

  // What the page's checks read.
  const page = window.tarvenoxPage = { state: 'loading', exitCode: null, frames: 0, firstFrameMs: null, console: [], report: '', scale: 0 };
  let program = null;
  const stage = document.getElementById('stage');
  const screenBox = document.getElementById('screen-box');
  const touchKeys = document.getElementById('touch-keys');
  const optionL = document.getElementById('option-l');
  const option8 = document.getElementById('option-8');
  const paceChoice = document.getElementById('pace');

  // The largest whole number of device pixels per screen pixel that fits the
  // screen's column across and the viewport's height below the screen's top
  // less its buttons; at least one.
  function fitScale() {
    const ratio = window.devicePixelRatio || 1;
    const top = screenBox.getBoundingClientRect().top + scrollY;
    const below = stage.getBoundingClientRect().height - screenBox.getBoundingClientRect().height;
    const width = stage.clientWidth * ratio, height = (innerHeight - top - below - 8) * ratio;
    const scale = Math.max(1, Math.floor(Math.min(width / 640, height / 400)));
    canvas.style.width = 640 * scale / ratio + 'px';
    canvas.style.height = 400 * scale / ratio + 'px';
    page.scale = scale;
  }

  const address = new URLSearchParams(location.search);
  // ?tail=/8 : the command tail exactly as typed (UTF-8; the program turns it into Shift-JIS).
  function commandTail() {
    const tail = address.get('tail');
    return tail ? [tail] : [];
  }

  // The panel's options from the address; a change restarts the program with
  // the new address, which the browser keeps in place of the old one.
  function showOptions() {
    const tail = (address.get('tail') || '').trim().toUpperCase();
    optionL.checked = tail === '/L';
    option8.checked = tail === '/8';
    const pace = address.get('pace') || '';
    if (![...paceChoice.options].some((o) => o.value === pace))
      paceChoice.add(new Option(/^[0-9.]+$/.test(pace) ? pace + ' s a test' : pace, pace));
    paceChoice.value = pace;
  }

  function restartWith(name, value) {
    const changed = new URLSearchParams(location.search);
    if (value) changed.set(name, value); else changed.delete(name);
    const query = changed.toString().replace(/%2F/gi, '/');
    location.replace(location.pathname + (query ? '?' + query : ''));
  }

  // The program takes one option of the two.
  function optionChanged(box, other, tail) {
    if (box.checked) other.checked = false;
    restartWith('tail', box.checked ? tail : '');
  }

  function readReport() {
    if (!program || !program.FS) return;
    try {
      const text = program.FS.readFile(reportPath, { encoding: 'utf8' });
      if (text !== page.report) {
        page.report = text;
        reportBox.textContent = text;
        download.disabled = text.length === 0;
      }
    } catch (e) { /* no report yet */ }
  }

  function finished(code) {
    readReport();
    page.exitCode = code;
    page.state = 'ended';
    status.textContent = 'ended, exit code ' + code;
    consoleBox.textContent = page.console.join('\n');
    consoleBox.hidden = page.console.length === 0;
    again.hidden = false;
  }

  function start() {
    page.state = 'starting';
    page.exitCode = null;
    page.console = [];
    page.report = '';
    reportBox.textContent = '';
    download.disabled = true;
    consoleBox.hidden = true;
    again.hidden = true;
    status.textContent = 'running';
    const config = {
      arguments: commandTail(),
      // TARVENOX_PACE for the program (web/main.cpp).
      tarvenoxPace: address.get('pace') || '',
      print: (line) => page.console.push(line),
      printErr: (line) => page.console.push(line),
      tarvenoxDraw: (rgba) => {
        image.data.set(rgba);
        context.putImageData(image, 0, 0);
        page.frames++;
        if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
      },
      onRuntimeInitialized: () => { page.state = 'running'; },
      onExit: (code) => finished(code),
      onAbort: (what) => finished('aborted (' + what + ')'),
    };
    program = config;
    createTarvenox(config);
    keys.focus();
  }

  // The program's functions are called directly while it sleeps (ccall
  // would wait for the sleep to end); strings go in as UTF-8 copies.
  function call(name, ...values) {
    if (page.state !== 'running') return undefined;
    const copies = values.map((v) => {
      if (typeof v !== 'string') return v;
      const size = program.lengthBytesUTF8(v) + 1;
      const place = program._malloc(size);
      program.stringToUTF8(v, place, size);
      return place;
    });
    const result = program['_' + name](...copies);
    values.forEach((v, i) => { if (typeof v === 'string') program._free(copies[i]); });
    return result;
  }

  function sendText(text) { call('tarvenoxPageText', text); }

  function savePng() {
    canvas.toBlob((blob) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'tarvenox-screen.png';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
  }

  let printScreenDown = false;
  keys.addEventListener('keydown', (e) => {
    if (e.isComposing || e.keyCode === 229) return;  // the browser's text input has it
    if (e.code === 'PrintScreen') {
      e.preventDefault();
      if (!printScreenDown) savePng();
      printScreenDown = true;
      return;
    }
    // A character of its own comes as text (the input event), unless Ctrl
    // makes it a control code (Ctrl with Alt is AltGr).
    const character = [...e.key].length === 1;
    if (character && !e.metaKey && !(e.ctrlKey && !e.altKey)) return;
    if (e.ctrlKey && ['KeyC', 'KeyV', 'KeyX'].includes(e.code) && e.shiftKey) return;
    e.preventDefault();
    call('tarvenoxPageKey', e.code, e.key, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0);
  });
  // PrintScreen often reaches a page only as it is let go. One PNG a press:
  // the keydown's, or the keyup's when no keydown came; repeats save none.
  keys.addEventListener('keyup', (e) => {
    if (e.code !== 'PrintScreen') return;
    e.preventDefault();
    if (!printScreenDown) savePng();
    printScreenDown = false;
  });
  keys.addEventListener('blur', () => { printScreenDown = false; });
  keys.addEventListener('input', (e) => {
    if (!e.isComposing && e.data && e.inputType === 'insertText') sendText(e.data);
    if (!e.isComposing) keys.value = '';
  });
  keys.addEventListener('compositionend', (e) => {
    if (e.data) sendText(e.data);
    keys.value = '';
  });
  canvas.addEventListener('mousedown', (e) => { e.preventDefault(); keys.focus(); });
  document.getElementById('stop').addEventListener('click', () => { call('tarvenoxPageStop'); keys.focus(); });
  // A touch screen has no Return, Escape or Pause key: buttons for them.
  if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) touchKeys.hidden = false;
  const touchKey = (code) => () => call('tarvenoxPageKey', code, code, 0, 0, 0);
  document.getElementById('touch-return').addEventListener('click', touchKey('Enter'));
  document.getElementById('touch-escape').addEventListener('click', touchKey('Escape'));
  document.getElementById('touch-stop').addEventListener('click', () => call('tarvenoxPageStop'));
  optionL.addEventListener('change', () => optionChanged(optionL, option8, '/L'));
  option8.addEventListener('change', () => optionChanged(option8, optionL, '/8'));
  paceChoice.addEventListener('change', () => restartWith('pace', paceChoice.value));
  document.getElementById('png').addEventListener('click', savePng);
  again.addEventListener('click', start);
  download.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([page.report], { type: 'application/x-ndjson' }));
    link.download = 'tarvenox-report.jsonl';
    link.click();
  });
  addEventListener('resize', fitScale);
  setInterval(readReport, 250);
  page.screenJson = () => (page.state === 'running' ? JSON.parse(program.UTF8ToString(call('tarvenoxPageScreenJson'))) : null);
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').then(
      () => navigator.serviceWorker.ready.then(() => { page.offlineReady = true; }),
      (error) => { page.offlineError = String(error); });
  }
  showOptions();
  fitScale();
  start();
})();
