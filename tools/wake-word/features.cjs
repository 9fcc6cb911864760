// The speech embeddings of WAV clips, as the wake-word scorer computes them while it listens:
// node features.cjs <model folder> <clip list> <output>. The clip list has one 16 kHz 16-bit mono
// WAV file a line; the output holds, per clip in that order, its number of chunks (int32) and
// one embedding of 96 floats per 80 ms chunk (little-endian).
'use strict';

const fs = require('fs');
const path = require('path');

const BATCH = 128;

const features = require(path.join(__dirname, '../../apps/desktop/helpers/wake/wake_features.cjs'));

function readClip(file) {
  const bytes = fs.readFileSync(file);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('ascii', at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === 'data') {
      const count = Math.floor(Math.min(size, bytes.length - at - 8) / 2);
      const samples = new Float32Array(count);
      for (let i = 0; i < count; i += 1) samples[i] = bytes.readInt16LE(at + 8 + i * 2) / 32768;
      return samples;
    }
    at += 8 + size + (size % 2);
  }
  throw new Error(`no audio in ${file}`);
}

async function main() {
  const [dir, list, output] = process.argv.slice(2);
  const models = await features.openFeatureModels(dir);
  const files = fs.readFileSync(list, 'utf8').split('\n').filter(Boolean);
  const out = fs.openSync(output, 'w');
  for (const file of files) {
    const samples = readClip(file);
    const stream = new features.EmbeddingStream(models);
    const chunks = Math.floor(samples.length / features.CHUNK);
    const block = Buffer.alloc(4 + chunks * features.EMBEDDING * 4);
    block.writeInt32LE(chunks, 0);
    const windows = [];
    for (let c = 0; c < chunks; c += 1) {
      windows.push(await stream.melWindow(samples.subarray(c * features.CHUNK, (c + 1) * features.CHUNK)));
    }
    // The embeddings of a clip in batches: the same numbers as one at a time, much sooner.
    for (let at = 0; at < windows.length; at += BATCH) {
      const embeddings = await stream.encode(windows.slice(at, at + BATCH));
      embeddings.forEach((embedding, i) => {
        Buffer.from(embedding.buffer).copy(block, 4 + (at + i) * features.EMBEDDING * 4);
      });
    }
    fs.writeSync(out, block);
  }
  fs.closeSync(out);
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exit(1);
});
