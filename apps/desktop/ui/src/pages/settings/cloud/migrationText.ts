import type { TFunction } from "i18next";
import type { LocalDataFound, MigrationReport } from "../api";

// The found items' lines, each only when present.
export function foundItems(found: LocalDataFound, t: TFunction): string[] {
  return [
    found.confirmedMemoryCount > 0 && t("migration.memories", { count: found.confirmedMemoryCount }),
    found.hasCommunicationProfile && t("migration.profile"),
    found.hasShopConnection && t("migration.shop"),
    found.customerSubscriptionCount > 0 && t("migration.subscriptions", { count: found.customerSubscriptionCount }),
    found.payoutCount > 0 && t("migration.payouts", { count: found.payoutCount }),
    found.leadCount > 0 && t("migration.leads", { count: found.leadCount }),
  ].filter((item): item is string => typeof item === "string");
}

export function hasMigrationFailures(report: MigrationReport): boolean {
  return (
    report.memoriesFailed > 0 || report.customerSubscriptionsFailed > 0 || report.payoutsFailed > 0 || report.leadsFailed > 0
  );
}

// The copy result as one line.
export function migrationSummary(report: MigrationReport, t: TFunction): string {
  return [
    t("migration.resultMemories", { count: report.memoriesMigrated }),
    report.communicationProfileMigrated && t("migration.resultProfile"),
    report.shopConnectionMigrated && t("migration.resultShop"),
    report.customerSubscriptionsMigrated > 0 &&
      t("migration.resultSubscriptions", { count: report.customerSubscriptionsMigrated }),
    report.payoutsMigrated > 0 && t("migration.resultPayouts", { count: report.payoutsMigrated }),
    report.leadsMigrated > 0 && t("migration.resultLeads", { count: report.leadsMigrated }),
    t("migration.resultDone"),
    hasMigrationFailures(report) && t("migration.resultFailures"),
  ]
    .filter((part): part is string => typeof part === "string")
    .join("");
}
