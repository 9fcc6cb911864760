import { useLayoutEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Outlet, useLocation } from "react-router";
import { useAssistantName, useIdentityStore } from "../client/identityStore";
import type { AiIdentity } from "../client/types";
import { useAccountChangedEvent } from "../client/useAccountChangedEvent";
import { useMonthlyIncomeLevel } from "../client/useMonthlyIncomeLevel";
import { AmbientBackground } from "../components/AmbientBackground";
import { isEntryActive, type PageDefinition } from "../navigation/pageDefinition";
import { useCloudReachableEvent } from "../refresh/cloudAway";
import { useDomainChangedEvent } from "../refresh/useDomainChangedEvent";
import { BottomNav } from "./BottomNav";
import { useF11, useFullscreen } from "./fullscreen";
import { FullscreenButton } from "./FullscreenButton";
import { AiSetupWizard } from "./onboarding/AiSetupWizard";
import { ProductTour } from "./onboarding/ProductTour";
import { useSetupWizardDue } from "./onboarding/useSetupWizardDue";
import { useTourDue } from "./onboarding/useTourDue";
import { Sidebar } from "./Sidebar";
import { CommandBar } from "./status/CommandBar";
import { ModuleSwitcher } from "./status/ModuleSwitcher";
import { NotificationBell } from "./status/NotificationBell";
import { StatusIsland } from "./status/StatusIsland";
import { useFrameState } from "./status/useFrameState";
import { useVoiceOrchestrator } from "./voice/useVoiceOrchestrator";

export function AppLayout({ entries }: { entries: readonly PageDefinition[] }) {
  const { pathname } = useLocation();
  const main = useRef<HTMLElement>(null);
  // The scroll box outlives the pages in it: a page opens at its top, not where the last one was
  // left (a scene further down would otherwise wait off screen for its context).
  useLayoutEffect(() => {
    if (main.current) main.current.scrollTop = 0;
  }, [pathname]);
  const { fullscreen, toggle } = useFullscreen();
  const tour = useTourDue();
  const wizard = useSetupWizardDue();
  useF11(toggle);
  useDomainChangedEvent();
  useAccountChangedEvent();
  useCloudReachableEvent();
  useVoiceOrchestrator();
  const frame = useFrameState();
  const level = useMonthlyIncomeLevel();
  const assistantName = useAssistantName();
  const { t } = useTranslation("shell");
  const activeEntry = pathname === "/" ? undefined : entries.find((entry) => isEntryActive(entry.path, pathname));

  const identitySaved = (identity: AiIdentity) => {
    useIdentityStore.getState().setIdentity(identity);
    wizard.close();
  };

  return (
    <div className="mv-frame">
      <AmbientBackground />
      <Sidebar entries={entries} />
      <StatusIsland
        status={frame.status}
        assistantName={assistantName}
        processes={frame.processes}
        level={level}
        activeModuleLabel={activeEntry ? t(activeEntry.labelKey) : null}
        notificationCount={frame.notifications.length}
        connection={frame.connection}
      />
      <ModuleSwitcher entries={entries} />
      <div className="mv-frame__tools">
        <CommandBar entries={entries} />
        <NotificationBell notifications={frame.notifications} />
      </div>
      <main className="mv-main" ref={main}>
        {/* Keyed by path: every navigation mounts the page afresh and replays its entrance. */}
        <div key={pathname} className="mv-page">
          <Outlet />
        </div>
      </main>
      <BottomNav entries={entries} />
      <FullscreenButton fullscreen={fullscreen} onToggle={toggle} />
      {tour.state === "due" && <ProductTour onFinished={tour.finished} />}
      {tour.state === "done" && wizard.due && <AiSetupWizard onSaved={identitySaved} />}
    </div>
  );
}
