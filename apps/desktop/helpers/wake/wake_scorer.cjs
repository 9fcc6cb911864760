// Scores a stream of 16 kHz mono audio for the keywords of a model folder: the speech
// embeddings of wake_features.cjs → one keyword head per line of the keywords file
// ("<head>.onnx <threshold> <keyword>"). The wake-word helper writes 32-bit float samples to its
// standard input; it answers "ready" once the models are loaded, then one line
// "detected\t<keyword>\t<score>\t<samples read>" per keyword heard, and ends when its input ends.
'use strict';

const fs = require('fs');
const path = require('path');
const {
  CHUNK, EMBEDDING, HEAD_WINDOW, SETTLING_CHUNKS, EmbeddingStream, openFeatureModels, openModel, ort,
} = require('./wake_features.cjs');

const REFRACTORY_CHUNKS = 25; // 2 s: one utterance of the keyword is one detection

function readKeywords(dir, file) {
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => {
      const [head, threshold, ...words] = line.split(/\s+/);
      const value = Number(threshold);
      if (!head || !(value > 0 && value < 1) || words.length === 0) {
        throw new Error(`keywords line not understood: ${line}`);
      }
      return { model: path.join(dir, head), threshold: value, keyword: words.join(' ') };
    });
}

async function load(dir, keywordsFile) {
  const keywords = readKeywords(dir, keywordsFile);
  if (keywords.length === 0) {
    throw new Error(`no keyword in ${keywordsFile}`);
  }
  return {
    features: await openFeatureModels(dir),
    heads: await Promise.all(keywords.map(async (k) => ({ ...k, session: await openModel(k.model) }))),
  };
}

class Scorer {
  constructor(models) {
    this.stream = new EmbeddingStream(models.features);
    this.heads = models.heads;
    this.embeddings = [];
    this.chunks = 0;
    this.quietUntil = 0;
    this.read = 0;
  }

  async chunk(samples) {
    this.read += samples.length;
    this.chunks += 1;
    this.embeddings.push(await this.stream.push(samples));
    this.embeddings.splice(0, this.embeddings.length - HEAD_WINDOW);
    if (this.embeddings.length < HEAD_WINDOW || this.chunks <= SETTLING_CHUNKS) return;
    const features = new Float32Array(HEAD_WINDOW * EMBEDDING);
    this.embeddings.forEach((e, i) => features.set(e, i * EMBEDDING));
    for (const head of this.heads) {
      const out = await head.session.run({
        [head.session.inputNames[0]]: new ort.Tensor('float32', features, [1, HEAD_WINDOW, EMBEDDING]),
      });
      const score = out[head.session.outputNames[0]].data[0];
      if (score >= head.threshold && this.chunks >= this.quietUntil) {
        this.quietUntil = this.chunks + REFRACTORY_CHUNKS;
        process.stdout.write(`detected\t${head.keyword}\t${score.toFixed(3)}\t${this.read}\n`);
      }
    }
  }
}

async function main() {
  const [dir, keywordsFile] = process.argv.slice(2);
  const scorer = new Scorer(await load(dir, keywordsFile));
  process.stdout.write('ready\n');
  // One read at a time, each scored before the next: the input waits while the models work.
  let pending = Buffer.alloc(0);
  for await (const data of process.stdin) {
    pending = pending.length ? Buffer.concat([pending, data]) : data;
    let at = 0;
    for (; at + CHUNK * 4 <= pending.length; at += CHUNK * 4) {
      const samples = new Float32Array(CHUNK);
      for (let i = 0; i < CHUNK; i += 1) samples[i] = pending.readFloatLE(at + i * 4);
      await scorer.chunk(samples);
    }
    pending = pending.subarray(at);
  }
}

main().catch((error) => {
  process.stderr.write(`${error.message}\n`);
  process.exit(1);
});
