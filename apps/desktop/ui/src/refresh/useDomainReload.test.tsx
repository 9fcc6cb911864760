import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetStores } from "../testing/resetStores";
import { bumpDomains, useDomainStore } from "./domainStore";
import { useDomainReload } from "./useDomainReload";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  resetStores();
});

const flush = () => act(async () => {});
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

describe("useDomainReload", () => {
  it("retries a failing loader after 2, 5, 15, 30 and 30 seconds", async () => {
    const loader = vi.fn(async () => false);
    renderHook(() => useDomainReload("banking", loader));
    await flush();
    expect(loader).toHaveBeenCalledTimes(1);
    for (const [wait, calls] of [[2000, 2], [5000, 3], [15000, 4], [30000, 5], [30000, 6]]) {
      await advance(wait - 1);
      expect(loader).toHaveBeenCalledTimes(calls - 1);
      await advance(1);
      expect(loader).toHaveBeenCalledTimes(calls);
    }
  });

  it("counts a throwing loader as failed and stops once one succeeds", async () => {
    const loader = vi.fn().mockRejectedValueOnce(new Error("x")).mockResolvedValue(undefined);
    renderHook(() => useDomainReload("banking", loader));
    await flush();
    await advance(2000);
    await advance(60000);
    expect(loader).toHaveBeenCalledTimes(2);
  });

  it("starts a new cycle on a bump during a wait, with the first delay again", async () => {
    let failing = true;
    const loader = vi.fn(async () => !failing);
    renderHook(() => useDomainReload("banking", loader));
    await flush();
    await advance(2000 + 5000 + 1000); // inside the third wait
    expect(loader).toHaveBeenCalledTimes(3);
    await act(async () => bumpDomains("banking"));
    expect(loader).toHaveBeenCalledTimes(4);
    failing = false;
    await advance(1999);
    expect(loader).toHaveBeenCalledTimes(4);
    await advance(1);
    expect(loader).toHaveBeenCalledTimes(5);
    await advance(60000); // the wait of the old cycle was cancelled
    expect(loader).toHaveBeenCalledTimes(5);
  });

  it("reloads once when one change names several of its domains", async () => {
    const loader = vi.fn(async () => true);
    renderHook(() => useDomainReload(["banking", "growth"], loader));
    await flush();
    await act(async () => bumpDomains(["banking", "growth"]));
    expect(loader).toHaveBeenCalledTimes(2);
    await act(async () => bumpDomains("payouts"));
    await act(async () => bumpDomains([]));
    expect(loader).toHaveBeenCalledTimes(2);
  });

  it("reloads every view when the account changes, not when it stays", async () => {
    const loader = vi.fn(async () => true);
    renderHook(() => useDomainReload("calendar", loader));
    await flush();
    await act(async () => useDomainStore.getState().setAccount(null));
    expect(loader).toHaveBeenCalledTimes(1);
    await act(async () => useDomainStore.getState().setAccount("a@b.de"));
    expect(loader).toHaveBeenCalledTimes(2);
    expect(useDomainStore.getState().accountEpoch).toBe(1);
  });

  it("ends its cycle when the view goes", async () => {
    const loader = vi.fn(async () => false);
    const { unmount } = renderHook(() => useDomainReload("banking", loader));
    await flush();
    unmount();
    await advance(60000);
    expect(loader).toHaveBeenCalledTimes(1);
  });
});
