import { useEffect, useState } from "react";
import { api } from "../../client/api";
import { isTourDone, markTourDone } from "./onboardingFlags";

export type TourState = "asking" | "due" | "done";

// Whether the product tour is due: done neither in the browser view's storage nor on the
// profile. The storage belongs to the page's origin, so a served page that comes back on another
// port starts with none; the profile keeps the flag as well. While the profile is asked neither
// the tour nor what follows it stands; a failed answer counts as not done.
export function useTourDue(): { state: TourState; finished: () => void } {
  const [state, setState] = useState<TourState>(() => (isTourDone() ? "done" : "asking"));

  useEffect(() => {
    if (state !== "asking") return;
    let live = true;
    api.getProductTourDone().then(
      (done) => {
        if (!live) return;
        if (done) markTourDone();
        setState(done ? "done" : "due");
      },
      () => live && setState("due"),
    );
    return () => {
      live = false;
    };
  }, [state]);

  return { state, finished: () => setState("done") };
}
