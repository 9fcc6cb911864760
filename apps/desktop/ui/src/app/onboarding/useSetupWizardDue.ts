import { useEffect, useState } from "react";
import { api } from "../../client/api";
import { isSetupSettled } from "../../client/identity";
import { useIdentityStore } from "../../client/identityStore";

// Loads the identity into the store when the frame mounts and answers whether the AI-setup
// wizard is due: only for an identity that loaded and is not settled, once per run.
export function useSetupWizardDue(): { due: boolean; close: () => void } {
  const identity = useIdentityStore((s) => s.identity);
  const [checked, setChecked] = useState(false);
  const [closed, setClosed] = useState(false);

  useEffect(() => {
    let live = true;
    api.getAiIdentity().then(
      (loaded) => live && useIdentityStore.getState().setIdentity(loaded),
      () => live && useIdentityStore.getState().setIdentity(null),
    ).finally(() => live && setChecked(true));
    return () => {
      live = false;
    };
  }, []);

  return { due: checked && !closed && identity !== null && !isSetupSettled(identity), close: () => setClosed(true) };
}
