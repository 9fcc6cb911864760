import { useState } from "react";
import { Outlet, useLocation } from "react-router";
import { AmbientBackground } from "../components/AmbientBackground";
import type { AiIdentity } from "../client/types";
import { useDomainChangedEvent } from "../refresh/useDomainChangedEvent";
import { BottomNav } from "./BottomNav";
import { FullscreenButton } from "./FullscreenButton";
import { useF11, useFullscreen } from "./fullscreen";
import { useIdentityStore } from "./identityStore";
import type { NavigationEntry } from "./navigation";
import { AiSetupWizard } from "./onboarding/AiSetupWizard";
import { isTourDone } from "./onboarding/onboardingFlags";
import { ProductTour } from "./onboarding/ProductTour";
import { useSetupWizardDue } from "./onboarding/useSetupWizardDue";
import { Sidebar } from "./Sidebar";

export function AppLayout({ entries }: { entries: readonly NavigationEntry[] }) {
  const { pathname } = useLocation();
  const { fullscreen, toggle } = useFullscreen();
  const [touring, setTouring] = useState(() => !isTourDone());
  const wizard = useSetupWizardDue();
  useF11(toggle);
  useDomainChangedEvent();

  const identitySaved = (identity: AiIdentity) => {
    useIdentityStore.getState().setIdentity(identity);
    wizard.close();
  };

  return (
    <div className="mv-frame">
      <AmbientBackground />
      <Sidebar entries={entries} />
      <main className="mv-main">
        {/* Keyed by path: every navigation mounts the page afresh and replays its entrance. */}
        <div key={pathname} className="mv-page">
          <Outlet />
        </div>
      </main>
      <BottomNav entries={entries} />
      <FullscreenButton fullscreen={fullscreen} onToggle={toggle} />
      {touring ? (
        <ProductTour onFinished={() => setTouring(false)} />
      ) : (
        wizard.due && <AiSetupWizard onSaved={identitySaved} />
      )}
    </div>
  );
}
