// The wake word's front end, shared by the scorer and the keyword training in tools/wake-word:
// 16 kHz mono audio, 80 ms at a time → mel spectrogram → one speech embedding
// (encoder.onnx) per chunk. A keyword head scores the latest HEAD_WINDOW embeddings.
'use strict';

const path = require('path');
const ort = require('onnxruntime-node');

const CHUNK = 1280; // 80 ms: one embedding per chunk
const OVERLAP = 480; // the mel window reaches back this far into the chunk before
const MEL_BINS = 32;
const MEL_WINDOW = 76;
const EMBEDDING = 96;
const HEAD_WINDOW = 16;
const SETTLING_CHUNKS = 5; // the first scores come from a half-empty window

const SESSION_OPTIONS = { intraOpNumThreads: 1, interOpNumThreads: 1, executionMode: 'sequential' };

function openModel(file) {
  return ort.InferenceSession.create(file, SESSION_OPTIONS);
}

async function openFeatureModels(dir) {
  return {
    mel: await openModel(path.join(dir, 'melspectrogram.onnx')),
    encoder: await openModel(path.join(dir, 'encoder.onnx')),
  };
}

// One stream of audio: each chunk gives the embedding of the last 760 ms.
class EmbeddingStream {
  constructor(models) {
    this.models = models;
    this.previous = new Float32Array(OVERLAP);
    this.mels = Array.from({ length: MEL_WINDOW }, () => new Float32Array(MEL_BINS).fill(1));
  }

  // The mel window after this chunk; melWindow and encode split push for batches.
  async melWindow(samples) {
    const audio = new Float32Array(OVERLAP + CHUNK);
    audio.set(this.previous, 0);
    audio.set(samples, OVERLAP);
    this.previous = samples.slice(CHUNK - OVERLAP);
    // The models were trained on 16-bit sample values, not on ±1.
    for (let i = 0; i < audio.length; i += 1) audio[i] *= 32767;
    const { mel } = this.models;
    const melOut = await mel.run({ [mel.inputNames[0]]: new ort.Tensor('float32', audio, [1, audio.length]) });
    const frames = melOut[mel.outputNames[0]].data;
    for (let at = 0; at + MEL_BINS <= frames.length; at += MEL_BINS) {
      this.mels.push(frames.slice(at, at + MEL_BINS).map((v) => v / 10 + 2));
    }
    this.mels.splice(0, this.mels.length - MEL_WINDOW);
    const window = new Float32Array(MEL_WINDOW * MEL_BINS);
    this.mels.forEach((frame, i) => window.set(frame, i * MEL_BINS));
    return window;
  }

  // One embedding per mel window.
  async encode(windows) {
    const { encoder } = this.models;
    const batch = new Float32Array(windows.length * MEL_WINDOW * MEL_BINS);
    windows.forEach((window, i) => batch.set(window, i * MEL_WINDOW * MEL_BINS));
    const encoded = await encoder.run({
      [encoder.inputNames[0]]: new ort.Tensor('float32', batch, [windows.length, MEL_WINDOW, MEL_BINS, 1]),
    });
    const data = encoded[encoder.outputNames[0]].data;
    return windows.map((_, i) => Float32Array.from(data.subarray(i * EMBEDDING, (i + 1) * EMBEDDING)));
  }

  async push(samples) {
    const [embedding] = await this.encode([await this.melWindow(samples)]);
    return embedding;
  }
}

module.exports = { CHUNK, EMBEDDING, HEAD_WINDOW, SETTLING_CHUNKS, EmbeddingStream, openFeatureModels, openModel, ort };
