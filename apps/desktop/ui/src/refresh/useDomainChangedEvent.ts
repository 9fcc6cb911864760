import { useEffect } from "react";
import { listen } from "../client/transport";
import { bumpDomains, domainNames, type DomainName } from "./domainStore";

export const domainChangedEvent = "mirevast://domain-changed";

const isDomainName = (value: unknown): value is DomainName =>
  domainNames.includes(value as DomainName);

export function domainsOfEvent(payload: unknown): DomainName[] {
  if (typeof payload !== "object" || payload === null) return [];
  const { domains, domain } = payload as { domains?: unknown; domain?: unknown };
  const named = domains !== undefined ? domains : domain;
  return (Array.isArray(named) ? named : [named]).filter(isDomainName);
}

// Changes made by the back end (the agent, another device) reload views like our own writes.
export function useDomainChangedEvent(): void {
  useEffect(() => listen(domainChangedEvent, (payload) => bumpDomains(domainsOfEvent(payload))), []);
}
