import { useMemo } from "react";
import { useRequestGuard } from "./useRequestGuard";

export interface LatestRequest {
  // Hands on the request's answer or failure while no later request began, `drop` was not
  // called since, and the account is still the one it was made for.
  start: <T>(request: Promise<T>, onAnswer: (answer: T) => void, onFailure: (failure: unknown) => void) => Promise<void>;
  // Forgets the request under way (the view it was for was closed).
  drop: () => void;
}

// A request the user starts (opening an entry, say) rather than a read the view keeps: of
// several started one after the other only the latest is answered.
export function useLatestRequest(): LatestRequest {
  const guard = useRequestGuard();
  return useMemo(
    () => ({
      start: async (request, onAnswer, onFailure) => {
        const current = guard();
        let answer: Awaited<typeof request>;
        try {
          answer = await request;
        } catch (failure) {
          if (current()) onFailure(failure);
          return;
        }
        if (current()) onAnswer(answer);
      },
      drop: () => void guard(),
    }),
    [guard],
  );
}
