// SPDX-License-Identifier: MIT
// Reads 8-bit RGB and RGBA PNGs without interlace (the native capture
// writes RGB, the browser's canvas RGBA), with node's own zlib: the test
// needs no image package.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, rgb: Buffer of width * height * 3, opaque: no alpha below 255 }
function readRgbPng(path) {
  const file = fs.readFileSync(path);
  let offset = 8, width = 0, height = 0, channels = 3;
  const data = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error(path + ': not an 8-bit RGB or RGBA PNG');
    } else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  if (channels === 3) return { width, height, rgb: pixels, opaque: true };
  const rgb = Buffer.alloc(width * height * 3);
  let opaque = true;
  for (let i = 0; i < width * height; i++) {
    pixels.copy(rgb, i * 3, i * 4, i * 4 + 3);
    if (pixels[i * 4 + 3] !== 255) opaque = false;
  }
  return { width, height, rgb, opaque };
}

module.exports = { readRgbPng };
