import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../testing/resetStores";
import { useDomainStore } from "./domainStore";
import { useRequestGuard } from "./useRequestGuard";

afterEach(resetStores);

describe("useRequestGuard", () => {
  it("lets only the latest request of a view win", () => {
    const { result } = renderHook(() => useRequestGuard());
    const first = result.current();
    const second = result.current();
    expect(second()).toBe(true);
    expect(first()).toBe(false);
  });

  it("drops answers meant for a previous account", () => {
    const { result } = renderHook(() => useRequestGuard());
    const before = result.current();
    act(() => useDomainStore.getState().setAccount("neu@example.de"));
    expect(before()).toBe(false);
    expect(result.current()()).toBe(true);
  });

  it("keeps one guard for the view's life", () => {
    const { result, rerender } = renderHook(() => useRequestGuard());
    const guard = result.current;
    rerender();
    expect(result.current).toBe(guard);
  });
});
