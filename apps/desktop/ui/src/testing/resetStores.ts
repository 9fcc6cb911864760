import { useIdentityStore } from "../client/identityStore";
import { useKeyringState } from "../client/keyringState";
import { useSessionStore } from "../client/sessionStore";
import { useIncomeLevelStore } from "../client/useMonthlyIncomeLevel";
import { useCloudAwayStore } from "../refresh/cloudAway";
import { useDomainStore } from "../refresh/domainStore";

const domainStart = useDomainStore.getState();
const sessionStart = useSessionStore.getState();
const identityStart = useIdentityStore.getState();
const incomeLevelStart = useIncomeLevelStore.getState();
const cloudAwayStart = useCloudAwayStore.getState();
const keyringStateStart = useKeyringState.getState();

export function resetStores(): void {
  useDomainStore.setState(domainStart, true);
  useSessionStore.setState(sessionStart, true);
  useIdentityStore.setState(identityStart, true);
  useIncomeLevelStore.setState(incomeLevelStart, true);
  useCloudAwayStore.setState(cloudAwayStart, true);
  useKeyringState.setState(keyringStateStart, true);
}
