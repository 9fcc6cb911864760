import { lazy, Suspense } from "react";
import { useTranslation } from "react-i18next";
import { AssistantCategory } from "./assistant/AssistantCategory";
import { AutomationCard } from "./automation/AutomationCard";
import { CalendarSubscriptionsCard } from "./calendar/CalendarSubscriptionsCard";
import type { CategoryId } from "./categories";
import { CloudCard } from "./cloud/CloudCard";
import { BackupCard } from "./data/BackupCard";
import { GeneralCard } from "./general/GeneralCard";
import { IntegrationsCategory } from "./integrations/IntegrationsCategory";
import { UpdateCard } from "./general/UpdateCard";
import { GoalsCard } from "./goals/GoalsCard";
import { MemorySection } from "./memory/MemorySection";
import { MentorCard } from "./mentor/MentorCard";
import { PrivacyCard } from "./privacy/PrivacyCard";
import { ProgramAccessCard } from "./programs/ProgramAccessCard";
import { ProgramAuditCard } from "./programs/ProgramAuditCard";
import { DiagnosticsCard } from "./security/DiagnosticsCard";
import { SettingsGroup } from "./SettingsGroup";
import { VoiceCategory } from "./voice/VoiceCategory";

// The console is loaded only when an operator opens it.
const AdminSection = lazy(() => import("./admin/AdminSection").then((m) => ({ default: m.AdminSection })));

function Cards({ id }: { id: CategoryId }) {
  const { t } = useTranslation("settings");
  switch (id) {
    case "general":
      return (
        <>
          <SettingsGroup id="general">
            <GeneralCard />
          </SettingsGroup>
          <SettingsGroup id="goals">
            <GoalsCard />
            <MentorCard />
          </SettingsGroup>
          <SettingsGroup id="automation">
            <AutomationCard />
          </SettingsGroup>
        </>
      );
    case "assistant":
      return <AssistantCategory />;
    case "voice":
      return <VoiceCategory />;
    case "integrations":
      return <IntegrationsCategory />;
    case "calendar":
      return (
        <SettingsGroup id="calendar">
          <CalendarSubscriptionsCard />
        </SettingsGroup>
      );
    case "programs":
      return (
        <SettingsGroup id="programs">
          <ProgramAccessCard />
          <ProgramAuditCard />
        </SettingsGroup>
      );
    case "privacy":
      return (
        <>
          <SettingsGroup id="memory">
            <MemorySection />
          </SettingsGroup>
          <SettingsGroup id="privacy">
            <PrivacyCard />
          </SettingsGroup>
        </>
      );
    case "security":
      return (
        <SettingsGroup id="security">
          <DiagnosticsCard />
        </SettingsGroup>
      );
    case "data":
      return (
        <SettingsGroup id="backup">
          <BackupCard />
        </SettingsGroup>
      );
    case "cloud":
      return (
        <SettingsGroup id="cloud">
          <CloudCard />
        </SettingsGroup>
      );
    case "admin":
      return (
        <Suspense fallback={<p className="mv-settings-muted">{t("loading")}</p>}>
          <AdminSection />
        </Suspense>
      );
    case "about":
      return (
        <SettingsGroup id="updates">
          <UpdateCard />
        </SettingsGroup>
      );
  }
}

// The cards of one category, built when it is opened and dropped when another is chosen.
export function CategoryCards({ id }: { id: CategoryId }) {
  const { t } = useTranslation("settingsPage");
  return (
    <section className="mv-settings__content" aria-labelledby="mv-settings-category">
      <header className="mv-settings__content-head">
        <h2 id="mv-settings-category">{t(`categories.${id}.label`)}</h2>
        <p>{t(`categories.${id}.hint`)}</p>
      </header>
      <Cards key={id} id={id} />
    </section>
  );
}
