import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { resetStores } from "../testing/resetStores";
import { cloudReachableEvent, useCloudAwayStore, useCloudReachableEvent } from "./cloudAway";
import { bumpDomains, useDomainStore } from "./domainStore";
import { useDomainQuery } from "./useDomainQuery";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  resetStores();
});

const flush = () => act(async () => {});
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

// A read whose answers the test hands out one by one, in any order.
function pendingReads<T>() {
  const waiting: { resolve: (value: T) => void; reject: (error: unknown) => void }[] = [];
  const read = vi.fn(() => new Promise<T>((resolve, reject) => waiting.push({ resolve, reject })));
  return { read, waiting };
}

describe("useDomainQuery", () => {
  it("keeps the last answer through a failed read, shows its error and reads again until it answers", async () => {
    const read = vi.fn<() => Promise<string[]>>().mockResolvedValueOnce(["März"]).mockRejectedValueOnce({ message: "Datenbankfehler." }).mockResolvedValue(["April"]);
    const { result } = renderHook(() => useDomainQuery("banking", read));
    expect(result.current).toMatchObject({ data: null, error: null, loading: true });
    await flush();
    expect(result.current).toMatchObject({ data: ["März"], error: null, loading: false });

    await act(async () => bumpDomains("banking"));
    expect(result.current).toMatchObject({ data: ["März"], error: "Datenbankfehler." });
    await advance(2000);
    expect(read).toHaveBeenCalledTimes(3);
    expect(result.current).toMatchObject({ data: ["April"], error: null });
    act(() => result.current.set(["Mai"]));
    expect(result.current.data).toEqual(["Mai"]);
  });

  it("drops an answer overtaken by a later read or meant for the account before", async () => {
    const { read, waiting } = pendingReads<string>();
    const { result } = renderHook(() => useDomainQuery("payouts", read));
    await flush();
    let second: Promise<boolean> = Promise.resolve(false);
    act(() => void (second = result.current.reload()));
    await act(async () => waiting[1].resolve("neu"));
    expect(result.current).toMatchObject({ data: "neu", pending: false });
    await act(async () => waiting[0].resolve("alt"));
    expect(await second).toBe(true);
    expect(result.current.data).toBe("neu");

    await act(async () => useDomainStore.getState().setAccount("b@example.de"));
    await act(async () => useDomainStore.getState().setAccount("c@example.de"));
    expect(result.current.pending).toBe(true);
    await act(async () => waiting[2].reject(new Error("fremd")));
    await act(async () => waiting[3].resolve("für c"));
    expect(result.current).toMatchObject({ data: "für c", error: null });
  });

  it("waits without a read and reads once one is given", async () => {
    const read = vi.fn(async () => 7);
    const { result, rerender } = renderHook(({ ready }) => useDomainQuery("growth", ready ? read : null), { initialProps: { ready: false } });
    await flush();
    expect(read).not.toHaveBeenCalled();
    expect(result.current.loading).toBe(true);
    rerender({ ready: true });
    await flush();
    expect(result.current).toMatchObject({ data: 7, loading: false });
  });

  it("leaves a failed read alone without retries until the view reads again", async () => {
    const read = vi.fn<() => Promise<number>>().mockRejectedValueOnce({ message: "Datenbankfehler." }).mockResolvedValue(3);
    const { result } = renderHook(() => useDomainQuery("memory", read, { retry: false }));
    await flush();
    await advance(60000);
    expect(read).toHaveBeenCalledTimes(1);
    expect(result.current).toMatchObject({ data: null, error: "Datenbankfehler.", loading: false });
    await act(async () => void (await result.current.reload()));
    expect(result.current).toMatchObject({ data: 3, error: null });
  });

  it("says the cloud is away while a read cannot reach it, and has every view read once it answers", async () => {
    const unreachable = { message: "Cloud nicht erreichbar. Bitte versuche es später erneut." };
    const payouts = vi.fn<() => Promise<number>>().mockRejectedValueOnce(unreachable).mockResolvedValue(1);
    const calendar = vi.fn(async () => 2);
    renderHook(() => [useDomainQuery("payouts", payouts), useDomainQuery("calendar", calendar)]);
    await flush();
    expect(useCloudAwayStore.getState().away).toBe(true);
    expect(calendar).toHaveBeenCalledTimes(1);
    // Answering again, the payouts bring the other views along.
    await advance(2000);
    expect(useCloudAwayStore.getState().away).toBe(false);
    expect(calendar).toHaveBeenCalledTimes(2);
    // A view that fails for another reason says nothing of the cloud.
    await act(async () => bumpDomains("payouts"));
    payouts.mockRejectedValueOnce({ message: "Datenbankfehler." });
    await act(async () => bumpDomains("payouts"));
    expect(useCloudAwayStore.getState().away).toBe(false);
  });

  it("takes the back end's word that the cloud answers again", async () => {
    const bridge = installFakeTransport();
    renderHook(() => useCloudReachableEvent());
    const before = useDomainStore.getState().revisions.banking;
    act(() => bridge.emit(cloudReachableEvent, {}));
    expect(useDomainStore.getState().revisions.banking).toBe(before);
    act(() => useCloudAwayStore.setState({ away: true }));
    act(() => bridge.emit(cloudReachableEvent, {}));
    expect(useCloudAwayStore.getState()).toMatchObject({ away: false });
    expect(useDomainStore.getState().revisions.banking).toBe(before + 1);
  });
});
