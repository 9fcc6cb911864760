import { useCallback, useRef } from "react";
import { useDomainStore } from "./domainStore";

export type RequestCheck = () => boolean;

// Each call begins a request; its check stays true while no later request of this view began
// and the account is still the one the request was made for.
export function useRequestGuard(): () => RequestCheck {
  const latest = useRef(0);
  return useCallback(() => {
    const ticket = ++latest.current;
    const epoch = useDomainStore.getState().accountEpoch;
    return () => ticket === latest.current && epoch === useDomainStore.getState().accountEpoch;
  }, []);
}
