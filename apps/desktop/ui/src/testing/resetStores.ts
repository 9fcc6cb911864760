import { useDomainStore } from "../domains/domainStore";
import { useSessionStore } from "../shell/sessionStore";

const domainStart = useDomainStore.getState();
const sessionStart = useSessionStore.getState();

export function resetStores(): void {
  useDomainStore.setState(domainStart, true);
  useSessionStore.setState(sessionStart, true);
}
