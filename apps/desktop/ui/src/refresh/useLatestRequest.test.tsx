import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { resetStores } from "../testing/resetStores";
import { useDomainStore } from "./domainStore";
import { useLatestRequest } from "./useLatestRequest";

afterEach(resetStores);

// A request the test settles when it likes.
function pending<T>() {
  let settle: { resolve: (value: T) => void; reject: (error: unknown) => void } = { resolve: () => {}, reject: () => {} };
  const promise = new Promise<T>((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

describe("useLatestRequest", () => {
  it("answers only the latest request, and none after a drop or for the account before", async () => {
    const { result } = renderHook(() => useLatestRequest());
    const answered = vi.fn();
    const failed = vi.fn();
    const [first, second, dropped, otherAccount] = [pending<string>(), pending<string>(), pending<string>(), pending<string>()];

    const runs = [result.current.start(first.promise, answered, failed), result.current.start(second.promise, answered, failed)];
    second.reject(new Error("Zeitüberschreitung"));
    first.resolve("alt");
    await act(() => Promise.all(runs));
    expect(answered).not.toHaveBeenCalled();
    expect(failed).toHaveBeenCalledWith(new Error("Zeitüberschreitung"));

    const afterDrop = result.current.start(dropped.promise, answered, failed);
    result.current.drop();
    dropped.resolve("zu spät");
    const afterSwitch = result.current.start(otherAccount.promise, answered, failed);
    act(() => useDomainStore.getState().setAccount("b@example.de"));
    otherAccount.resolve("fremd");
    await act(() => Promise.all([afterDrop, afterSwitch]));
    expect(answered).not.toHaveBeenCalled();
    expect(failed).toHaveBeenCalledTimes(1);

    await act(() => result.current.start(Promise.resolve("neu"), answered, failed));
    expect(answered).toHaveBeenCalledWith("neu");
  });
});
