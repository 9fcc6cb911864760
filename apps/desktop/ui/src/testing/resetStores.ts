import { useIncomeLevelStore } from "../app/growth/useMonthlyIncomeLevel";
import { useIdentityStore } from "../app/identityStore";
import { useSessionStore } from "../app/sessionStore";
import { useDomainStore } from "../refresh/domainStore";

const domainStart = useDomainStore.getState();
const sessionStart = useSessionStore.getState();
const identityStart = useIdentityStore.getState();
const incomeLevelStart = useIncomeLevelStore.getState();

export function resetStores(): void {
  useDomainStore.setState(domainStart, true);
  useSessionStore.setState(sessionStart, true);
  useIdentityStore.setState(identityStart, true);
  useIncomeLevelStore.setState(incomeLevelStart, true);
}
