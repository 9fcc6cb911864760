import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { resetStores } from "../testing/resetStores";
import { useDomainStore } from "./domainStore";
import { domainChangedEvent, domainsOfEvent, useDomainChangedEvent } from "./useDomainChangedEvent";

afterEach(resetStores);

describe("domainsOfEvent", () => {
  it.each([
    [{ domains: ["banking", "growth"] }, ["banking", "growth"]],
    [{ domain: "payouts" }, ["payouts"]],
    [{ domains: ["invoices"], domain: "payouts" }, ["invoices"]],
    [{ domains: ["unknown", "memory"] }, ["memory"]],
    [{ domain: "unknown" }, []],
    [{}, []],
    [null, []],
    ["banking", []],
  ])("%j names %j", (payload, domains) => expect(domainsOfEvent(payload)).toEqual(domains));
});

describe("useDomainChangedEvent", () => {
  it("bumps the named domains while the frame is mounted", () => {
    const bridge = installFakeTransport();
    const { unmount } = renderHook(() => useDomainChangedEvent());
    act(() => bridge.emit(domainChangedEvent, { domains: ["banking", "growth"] }));
    expect(useDomainStore.getState().revisions).toMatchObject({ banking: 1, growth: 1, payouts: 0 });
    unmount();
    expect(bridge.listenerCount(domainChangedEvent)).toBe(0);
  });
});
