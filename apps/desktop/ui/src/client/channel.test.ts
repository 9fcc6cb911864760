import { describe, expect, it, vi } from "vitest";
import { Channel } from "./channel";

describe("Channel", () => {
  it("hands messages over in index order", () => {
    const seen: string[] = [];
    const channel = new Channel<string>((m) => seen.push(m));
    channel.receive(0, "a");
    channel.receive(2, "c");
    expect(seen).toEqual(["a"]);
    channel.receive(1, "b");
    expect(seen).toEqual(["a", "b", "c"]);
  });

  it("is released once everything up to the end marker arrived", () => {
    const seen: number[] = [];
    const channel = new Channel<number>((m) => seen.push(m));
    const released = vi.fn();
    channel.onRelease = released;
    channel.receive(1, 1);
    channel.end(1);
    expect(released).not.toHaveBeenCalled();
    channel.receive(0, 0);
    expect(released).toHaveBeenCalledOnce();
    channel.receive(2, 2);
    expect(seen).toEqual([0, 1]);
  });

  it("gives every channel its own id", () => {
    expect(new Channel(() => {}).id).not.toBe(new Channel(() => {}).id);
  });
});
