export type ModuleAccent = "commerce" | "trading" | "networking" | "payouts" | "banking";

export interface ModuleColour {
  primary: string;
  secondary: string | null;
  glow: string;
  fill: string;
}

export const moduleColours: Record<ModuleAccent, ModuleColour> = {
  commerce: { primary: "#ff4fd1", secondary: "#ff8fc6", glow: "#ff4fd159", fill: "#ff4fd114" },
  trading: { primary: "#ff00ff", secondary: null, glow: "#ff00ff59", fill: "#8a00ff14" },
  networking: { primary: "#8a4cff", secondary: "#6a3bff", glow: "#8a4cff59", fill: "#8a4cff14" },
  payouts: { primary: "#b07cff", secondary: "#8a5cff", glow: "#b07cff59", fill: "#b07cff14" },
  banking: { primary: "#f04fb0", secondary: "#ff7fcb", glow: "#f04fb059", fill: "#f04fb014" },
};
