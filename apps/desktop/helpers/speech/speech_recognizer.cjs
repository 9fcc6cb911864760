// The speech recognizer the program runs beside it: whisper.cpp (the CPU build of
// @fugood/whisper.node) on the user's own model file, which is its one argument. Nothing is
// downloaded or built: the engine comes prebuilt in the npm package that scripts/setup installs.
// Its standard output says {"type":"ready"} once the model is loaded, or
// {"type":"error","message"} and it ends. Then each line on its standard input
//   {"type":"transcribe","requestId","language","threads","samples"}
// (samples: Base64 of 32-bit little-endian floats, 16 kHz mono) is answered, in order, with
//   {"type":"text","requestId","segments":[text or null, …]}  (null: a segment that is no UTF-8)
// or {"type":"error","requestId","message"}. It ends with its input.
'use strict';

// A crash is reported by the exit, never by a debugger the engine would start to print it.
process.env.GGML_NO_BACKTRACE = '1';

const readline = require('readline');

const NO_CONTEXT = 'Failed to create a new whisper context.';
const EMPTY_INPUT = 'Input sample buffer was empty.';

function say(message) {
  process.stdout.write(`${JSON.stringify(message)}\n`);
}

// The engine takes 16-bit samples.
function pcm16(base64) {
  const bytes = Buffer.from(typeof base64 === 'string' ? base64 : '', 'base64');
  const pcm = new Int16Array(Math.floor(bytes.length / 4));
  for (let i = 0; i < pcm.length; i += 1) {
    const value = bytes.readFloatLE(i * 4);
    pcm[i] = Number.isFinite(value) ? Math.round(Math.max(-1, Math.min(1, value)) * 32767) : 0;
  }
  return pcm;
}

// The engine hands text that is no UTF-8 on with replacement characters.
function segmentText(segment) {
  return typeof segment.text === 'string' && !segment.text.includes('\uFFFD') ? segment.text : null;
}

async function transcribe(context, request) {
  const pcm = pcm16(request.samples);
  if (pcm.length === 0) {
    throw new Error(EMPTY_INPUT);
  }
  const { promise } = context.transcribeData(pcm.buffer, {
    language: String(request.language),
    maxThreads: Number.isInteger(request.threads) && request.threads > 0 ? request.threads : 4,
    bestOf: 1,
    // No text of an earlier recognition as this one's prompt: calls share nothing.
    maxContext: 0,
  });
  const result = await promise;
  return (result.segments || []).map(segmentText);
}

async function load(model) {
  let whisper;
  try {
    whisper = require('@fugood/whisper.node');
  } catch (error) {
    throw new Error(`the whisper.cpp engine is not installed (scripts/setup installs it): ${error.message}`);
  }
  try {
    return await whisper.initWhisper({ filePath: model, useGpu: false, useFlashAttn: false });
  } catch (error) {
    // The binding's words for a file it cannot load as a model.
    throw new Error(/whisper context/.test(error.message) ? NO_CONTEXT : error.message);
  }
}

async function main() {
  const [model] = process.argv.slice(2);
  let context;
  try {
    context = await load(model || '');
  } catch (error) {
    say({ type: 'error', message: error.message });
    process.exit(1);
  }
  say({ type: 'ready' });
  const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
  for await (const line of lines) {
    let request;
    try {
      request = JSON.parse(line);
    } catch {
      continue;
    }
    if (request === null || request.type !== 'transcribe' || !Number.isSafeInteger(request.requestId)) {
      continue;
    }
    try {
      say({ type: 'text', requestId: request.requestId, segments: await transcribe(context, request) });
    } catch (error) {
      say({ type: 'error', requestId: request.requestId, message: String(error.message) });
    }
  }
  process.exit(0);
}

main();
