import type { Page } from "playwright-core";
import type { Served } from "./serve";

// A first start's greetings (splash, tour, AI-setup wizard) stand over the frame, and each module
// page's entry splash before the module. Suites about other things pass them by: the splashes
// and the tour count as seen in every document the page loads, and the program's identity is
// saved complete.
export async function markGreetingsSeen(page: Page): Promise<void> {
  await page.addInitScript(() => {
    sessionStorage.setItem("mirevast_welcome_shown", "1");
    localStorage.setItem("mirevast.onboarding-done", "1");
    for (const accent of ["commerce", "trading", "networking", "payouts", "banking"]) {
      sessionStorage.setItem(`mirevast.module-entry-seen.${accent}`, "1");
    }
  });
}

export async function completeIdentity(served: Served): Promise<void> {
  const { body: identity } = await served.invoke("get_ai_identity");
  const complete = { userGender: "female", assistantName: "Mira", voiceId: "female_1", setupCompleted: true };
  const saved = await served.invoke("save_ai_identity", { identity: { ...(identity as object), ...complete } });
  if (saved.status !== 200) throw new Error(`the identity was not saved: ${JSON.stringify(saved.body)}`);
}
