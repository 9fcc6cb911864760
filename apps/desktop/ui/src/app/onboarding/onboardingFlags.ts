// The flags of the three greeting overlays in the browser view's storage: the splash once per
// run (session storage), the tour once ever (local storage). A storage that cannot be used
// counts as "not yet shown" and keeps nothing.

export const welcomeShownKey = "mirevast_welcome_shown";
export const tourDoneKey = "mirevast.onboarding-done";

function read(storage: () => Storage, key: string): boolean {
  try {
    return storage().getItem(key) === "1";
  } catch {
    return false;
  }
}

function mark(storage: () => Storage, key: string): void {
  try {
    storage().setItem(key, "1");
  } catch {
    // Shown again next time.
  }
}

export const isWelcomeShown = () => read(() => sessionStorage, welcomeShownKey);
export const markWelcomeShown = () => mark(() => sessionStorage, welcomeShownKey);
export const isTourDone = () => read(() => localStorage, tourDoneKey);
export const markTourDone = () => mark(() => localStorage, tourDoneKey);
