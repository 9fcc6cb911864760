import { Channel } from "./channel";
import { hasWindowShell } from "./transport";

export type ArgumentPart = string | Blob;

// A byte array argument as both bridges send it, the JSON array of its numbers, written ahead
// in slices: JSON.stringify of a large file's bytes would hold the page up for seconds. For the
// serve-mode bridge each slice becomes a blob at once, so that no later step copies the whole
// text in one go; the window's bridge takes the slices one message each, as texts small enough
// to read on its main loop.
export class EncodedBytes {
  constructor(
    readonly parts: readonly ArgumentPart[],
    readonly byteLength: number,
  ) {}
}

const blobSliceBytes = 512 * 1024;
const textSliceBytes = 128 * 1024;

const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

// `onProgress` hears how many bytes are written; an aborted signal rejects with its reason.
export async function encodeBytes(
  bytes: Uint8Array,
  onProgress: (written: number) => void = () => {},
  signal?: AbortSignal,
  asText = hasWindowShell(),
): Promise<EncodedBytes> {
  const part = (text: string): ArgumentPart => (asText ? text : new Blob([text]));
  const sliceBytes = asText ? textSliceBytes : blobSliceBytes;
  const parts: ArgumentPart[] = [];
  for (let start = 0; start < bytes.length; start += sliceBytes) {
    signal?.throwIfAborted();
    const end = Math.min(start + sliceBytes, bytes.length);
    parts.push(part((start > 0 ? "," : "[") + bytes.subarray(start, end).join(",")));
    onProgress(end);
    if (end < bytes.length) await nextTurn();
  }
  parts.push(part(bytes.length > 0 ? "]" : "[]"));
  return new EncodedBytes(parts, bytes.length);
}

// The arguments' JSON text in pieces, in order: a channel is sent as its id and encoded bytes
// as their parts, which are never copied into one text here.
export function argumentParts(args: Record<string, unknown>): ArgumentPart[] {
  const encoded: EncodedBytes[] = [];
  const marker = `\u2063bytes-${Math.random().toString(36).slice(2)}-`;
  const text = JSON.stringify(args, (_key, value: unknown) => {
    if (value instanceof Channel) return value.id;
    if (value instanceof EncodedBytes) return `${marker}${encoded.push(value) - 1}`;
    return value;
  });
  if (encoded.length === 0) return [text];
  const parts: ArgumentPart[] = [];
  const pattern = new RegExp(`"${marker}(\\d+)"`, "g");
  let from = 0;
  for (const match of text.matchAll(pattern)) {
    parts.push(text.slice(from, match.index), ...encoded[Number(match[1])].parts);
    from = match.index + match[0].length;
  }
  parts.push(text.slice(from));
  return parts;
}

// The pieces as one text: the window's bridge takes texts only.
export async function argumentText(parts: readonly ArgumentPart[]): Promise<string> {
  if (parts.every((part) => typeof part === "string")) return parts.join("");
  const texts = await Promise.all(parts.map((part) => (typeof part === "string" ? part : part.text())));
  return texts.join("");
}
