import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeTransport } from "../testing/fakeTransport";
import { resetStores } from "../testing/resetStores";
import { useChatStore } from "./chat/chatStore";
import { followAccount, useSessionStore } from "./sessionStore";
import type { CloudSessionStatus } from "./types";
import { accountChangedEvent, useAccountChangedEvent } from "./useAccountChangedEvent";
import { useCloudSession } from "./useCloudSession";

const signedOut: CloudSessionStatus = { cloudEnabled: true, authenticated: false, email: null };
const signedIn: CloudSessionStatus = { cloudEnabled: true, authenticated: true, email: "ida@example.test" };

let unfollow = () => {};
afterEach(() => {
  unfollow();
  resetStores();
});

describe("an account change made elsewhere", () => {
  it("moves the frame, the chat and a view mounted before it to the account now in use", async () => {
    unfollow = followAccount();
    const session = { status: signedOut };
    const bridge = installFakeTransport({ get_cloud_session_status: () => session.status });
    const { result } = renderHook(() => {
      useAccountChangedEvent();
      return useCloudSession();
    });
    await waitFor(() => expect(result.current).toMatchObject({ authenticated: false, loading: false }));

    session.status = signedIn;
    act(() => bridge.emit(accountChangedEvent, {}));
    await waitFor(() => expect(result.current).toMatchObject({ authenticated: true, loading: false }));
    expect(useSessionStore.getState().email).toBe("ida@example.test");
    expect(useChatStore.getState().accountScope).toBe("cloud:ida@example.test");

    session.status = signedOut;
    act(() => bridge.emit(accountChangedEvent, {}));
    await waitFor(() => expect(result.current).toMatchObject({ authenticated: false, loading: false }));
    expect(useChatStore.getState().accountScope).toBe("local");
  });

  it("keeps the answer of the last read when two overlap", async () => {
    const answers: ((status: CloudSessionStatus) => void)[] = [];
    installFakeTransport({ get_cloud_session_status: () => new Promise((resolve) => answers.push(resolve)) });
    const first = useSessionStore.getState().recheckSession();
    const second = useSessionStore.getState().recheckSession();
    answers[1](signedOut);
    answers[0](signedIn);
    await Promise.all([first, second]);
    expect(useSessionStore.getState().email).toBeNull();
  });
});
