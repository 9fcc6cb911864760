import { useEffect, useState } from "react";
import { RouterProvider } from "react-router";
import { api } from "../client/api";
import { useSessionStore } from "../client/sessionStore";
import { applySettingsLanguage } from "../texts/language";
import { BootSplash } from "./BootSplash";
import { ErrorBoundary } from "./errors/ErrorBoundary";
import { KeyringWaitNotice } from "./KeyringWaitNotice";
import { reportClientError } from "./errors/reportClientError";
import { isWelcomeShown } from "./onboarding/onboardingFlags";
import { WelcomeSplash } from "./onboarding/WelcomeSplash";

type Router = Parameters<typeof RouterProvider>[0]["router"];

function Boot({ router }: { router: Router }) {
  const booted = useSessionStore((s) => s.booted);
  // Read once: a reload of the view in the same run shows no splash.
  const [splashDue, setSplashDue] = useState(() => !isWelcomeShown());
  useEffect(() => {
    void useSessionStore.getState().checkBootStatus();
  }, []);
  if (!booted) return <BootSplash />;
  return (
    <>
      <RouterProvider router={router} />
      {splashDue && <WelcomeSplash onClosed={() => setSplashDue(false)} />}
    </>
  );
}

// The language saved in the settings wins over the one stored in the view; a failure changes
// nothing.
function useSettingsLanguage(): void {
  useEffect(() => {
    api.getGeneralSettings().then(
      (settings) => applySettingsLanguage(settings.language),
      () => {},
    );
  }, []);
}

export function AppRoot({ router }: { router: Router }) {
  useSettingsLanguage();
  return (
    <ErrorBoundary scope="app" label="Mirevast" onError={reportClientError}>
      <Boot router={router} />
      <KeyringWaitNotice />
    </ErrorBoundary>
  );
}
