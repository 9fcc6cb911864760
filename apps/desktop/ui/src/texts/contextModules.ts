import i18n from "i18next";

// The modules an answer can draw on, named as the chat's context chips name them; the brain
// page's active path uses the same names.
export const contextModules = new Set(["payouts", "banking", "trading", "networking", "goals", "memory", "documents", "brain", "market", "invoices"]);

export const contextModuleLabel = (module: string) =>
  contextModules.has(module) ? i18n.t(`contextModules.${module}`, { ns: "shell" }) : module;
