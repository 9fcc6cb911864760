import { LineIcon } from "../components/LineIcon";

// The pages' icons, each drawn once: the navigation and the pages' own headers show these.

export const homeIcon = (
  <LineIcon>
    <path d="M4 11l8-7 8 7" />
    <path d="M6 9.5V20h12V9.5M10 20v-5h4v5" />
  </LineIcon>
);

export const chatIcon = (
  <LineIcon>
    <path d="M21 12a8 8 0 0 1-11.6 7.1L4 20l1-4.4A8 8 0 1 1 21 12z" />
  </LineIcon>
);

// Growth and the ranking share this icon.
export const growthIcon = (
  <LineIcon>
    <path d="M3 17l6-6 4 4 8-8" />
    <path d="M15 7h6v6" />
  </LineIcon>
);

// Commerce: the globe its customers are placed on.
export const globeIcon = (
  <LineIcon>
    <circle cx="12" cy="12" r="8.5" />
    <path d="M3.5 12h17M12 3.5c2.5 2.4 3.8 5.2 3.8 8.5s-1.3 6.1-3.8 8.5c-2.5-2.4-3.8-5.2-3.8-8.5s1.3-6.1 3.8-8.5z" />
  </LineIcon>
);

// Payouts: the rings of this month against the last.
export const ringsIcon = (
  <LineIcon>
    <circle cx="12" cy="12" r="8.5" />
    <circle cx="12" cy="12" r="5" strokeDasharray="2 2.5" />
    <circle cx="12" cy="12" r="1.5" />
  </LineIcon>
);

// Banking and invoices share this icon.
export const ledgerIcon = (
  <LineIcon>
    <rect x="3" y="5" width="18" height="14" rx="2" />
    <path d="M3 10h18M7 15h4" />
  </LineIcon>
);

// Trading: a price line's pulse.
export const pulseIcon = (
  <LineIcon>
    <path d="M3 12h4l3-7 4 14 3-7h4" />
  </LineIcon>
);

// Networking: three linked people.
export const peopleIcon = (
  <LineIcon>
    <circle cx="12" cy="6" r="2.5" />
    <circle cx="5.5" cy="17" r="2.5" />
    <circle cx="18.5" cy="17" r="2.5" />
    <path d="M10.8 8.2l-4 6.6M13.2 8.2l4 6.6M8 17h8" />
  </LineIcon>
);

export const calendarIcon = (
  <LineIcon>
    <rect x="3" y="5" width="18" height="16" rx="2" />
    <path d="M3 10h18M8 3v4M16 3v4" />
  </LineIcon>
);

// Coding: angle brackets around a slash.
export const codeIcon = (
  <LineIcon>
    <path d="M8 8l-4 4 4 4M16 8l4 4-4 4M13.5 6l-3 12" />
  </LineIcon>
);

export const gearIcon = (
  <LineIcon>
    <circle cx="12" cy="12" r="3" />
    <path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z" />
  </LineIcon>
);
