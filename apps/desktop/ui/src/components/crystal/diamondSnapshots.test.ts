import { beforeEach, describe, expect, it } from "vitest";
import { growthProgress } from "../growthLevels";
import { cachedPictures, nextToCapture, shortestPicture, snapshotEntries, snapshotKey, useSnapshotStore } from "./diamondSnapshots";

const start = useSnapshotStore.getState();
const picture = (n: number) => `data:image/png;base64,${String(n).padEnd(shortestPicture, "A")}`;
const state = () => useSnapshotStore.getState();

beforeEach(() => useSnapshotStore.setState(start, true));

describe("crystal snapshots", () => {
  it("keys a progress by its stage and its share of the level in thousandths", () => {
    expect(snapshotKey(growthProgress(175_000))).toBe("2:500");
    expect(snapshotKey(growthProgress(99_999))).toBe("1:1000");
    expect(snapshotKey(growthProgress(30_000_000))).toBe("11:max");
    const entries = snapshotEntries([growthProgress(0), growthProgress(1), growthProgress(100_000), growthProgress(0)]);
    expect(entries.map((entry) => entry.key)).toEqual(["1:0", "2:0"]);
  });

  it("retries a key whose picture came back short once, then gives it up", () => {
    const entries = snapshotEntries([growthProgress(0), growthProgress(100_000)]);
    state().record("1:0", "data:image/png;base64,");
    expect(nextToCapture(entries, state().pictures, state().failures)?.key).toBe("1:0");
    state().record("1:0", "x".repeat(shortestPicture - 1));
    expect(nextToCapture(entries, state().pictures, state().failures)?.key).toBe("2:0");
    state().record("2:0", picture(2));
    expect(nextToCapture(entries, state().pictures, state().failures)).toBeUndefined();
    expect(state().pictures.has("1:0")).toBe(false);
  });

  it("keeps at most 240 pictures, dropping the oldest first", () => {
    for (let n = 0; n <= cachedPictures; n += 1) state().record(`k${n}`, picture(n));
    expect(state().pictures.size).toBe(cachedPictures);
    expect(state().pictures.has("k0")).toBe(false);
    // A picture taken again counts as new.
    state().record("k1", picture(1));
    state().record("k999", picture(999));
    expect(state().pictures.has("k1")).toBe(true);
    expect(state().pictures.has("k2")).toBe(false);
  });

  it("lets one list capture at a time", () => {
    const growth = {};
    const ranking = {};
    state().takeTurn(growth);
    state().takeTurn(ranking);
    expect(state().capturer).toBe(growth);
    state().giveUpTurn(ranking);
    expect(state().capturer).toBe(growth);
    state().giveUpTurn(growth);
    state().takeTurn(ranking);
    expect(state().capturer).toBe(ranking);
  });
});
