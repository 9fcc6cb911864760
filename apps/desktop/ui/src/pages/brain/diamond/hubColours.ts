// Each hub's pair of colours in the brain view: the primary for the hub's own point and label,
// the secondary for its entries. Hubs the table does not know take the violet pair.
export interface HubColour {
  primary: string;
  secondary: string;
}

const table: Record<string, HubColour> = {
  commerce: { primary: "#FF4FD1", secondary: "#FF9BE3" },
  trading: { primary: "#FF00FF", secondary: "#FF8CFF" },
  banking: { primary: "#F04FB0", secondary: "#FF9AD2" },
  networking: { primary: "#8A4CFF", secondary: "#B894FF" },
  payouts: { primary: "#B07CFF", secondary: "#D6BDFF" },
  invoices: { primary: "#9D5CFF", secondary: "#C9A8FF" },
  goals: { primary: "#FFB347", secondary: "#FFD59A" },
  memory: { primary: "#5CC8FF", secondary: "#A8E2FF" },
  knowledge: { primary: "#C084FC", secondary: "#E2C6FE" },
  organization: { primary: "#E879F9", secondary: "#F5C2FC" },
  identity: { primary: "#F472B6", secondary: "#FBC1DD" },
  preferences: { primary: "#A78BFA", secondary: "#D3C6FD" },
  projects: { primary: "#38BDF8", secondary: "#A3DDFB" },
  people: { primary: "#FB7185", secondary: "#FDB9C2" },
  relationships: { primary: "#F5D0FF", secondary: "#FBE8FF" },
  calendar: { primary: "#34D399", secondary: "#9BE9CB" },
  apps: { primary: "#818CF8", secondary: "#C0C5FB" },
  automations: { primary: "#22D3EE", secondary: "#97EAF6" },
  assets: { primary: "#FACC15", secondary: "#FCE68A" },
  patterns: { primary: "#D946EF", secondary: "#ECA3F7" },
  hypotheses: { primary: "#FDA4AF", secondary: "#FED2D7" },
  history: { primary: "#94A3B8", secondary: "#CBD2DC" },
};

const violet: HubColour = { primary: "#8B5CF6", secondary: "#C4B5FD" };

export function hubColour(hub: string): HubColour {
  return Object.hasOwn(table, hub) ? table[hub] : violet;
}
