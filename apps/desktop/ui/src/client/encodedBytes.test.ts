// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { Channel } from "./channel";
import { argumentParts, encodeBytes, type ArgumentPart } from "./encodedBytes";

// jsdom's blobs cannot read themselves.
const textOf = (part: ArgumentPart) =>
  typeof part === "string"
    ? Promise.resolve(part)
    : new Promise<string>((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve(String(reader.result));
        reader.readAsText(part);
      });
const parsed = async (parts: ArgumentPart[]) => JSON.parse((await Promise.all(parts.map(textOf))).join("")) as unknown;

describe("bytes written ahead for the bridges", () => {
  it.each([
    ["blobs", false, 512 * 1024],
    ["texts", true, 128 * 1024],
  ])("writes the arguments' JSON with the bytes as their numbers, in slices of %s that report progress", async (_form, asText, slice) => {
    const bytes = Uint8Array.from({ length: 1024 * 1024 + 3 }, (_, at) => at % 256);
    const written: number[] = [];
    const encoded = await encodeBytes(bytes, (count) => written.push(count), undefined, asText);
    expect(written).toEqual([...Array.from({ length: (1024 * 1024) / slice }, (_, at) => (at + 1) * slice), 1024 * 1024 + 3]);
    expect(encoded.parts.every((part) => typeof part === "string")).toBe(asText);

    const channel = new Channel(() => {});
    const parts = argumentParts({ fileName: "Angebot.pdf", bytes: encoded, channel, mimeType: null });
    expect(parts.length).toBeGreaterThan(3);
    expect(await parsed(parts)).toEqual({ fileName: "Angebot.pdf", bytes: Array.from(bytes), channel: channel.id, mimeType: null });
  });

  it.each([
    ["no bytes", new Uint8Array(0), []],
    ["one byte", Uint8Array.of(255), [255]],
  ])("writes %s as a JSON array", async (_what, bytes, expected) => {
    expect(await parsed(argumentParts({ bytes: await encodeBytes(bytes, undefined, undefined, false) }))).toEqual({ bytes: expected });
  });

  it("keeps plain arguments, even a text that looks like the marker, as one JSON text", () => {
    const args = { name: "\u2063bytes-x-0", nested: { list: [1, "zwei"] } };
    expect(argumentParts(args)).toEqual([JSON.stringify(args)]);
  });

  it("stops between slices once the page cancels", async () => {
    const controller = new AbortController();
    const encoding = encodeBytes(new Uint8Array(2 * 1024 * 1024), () => controller.abort(), controller.signal, false);
    await expect(encoding).rejects.toBeDefined();
  });
});
