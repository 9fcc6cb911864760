import { useState } from "react";
import { useAiIdentity } from "../../client/api";
import { errorMessage } from "../../client/errors";
import { bumpDomains } from "../../refresh/domainStore";
import { invitationAnswered, rememberInvitationAnswered } from "./optInStorage";
import { rankingApi } from "./rankingApi";
import { maxNameLength } from "./RankingInvitation";
import type { ProfileChange, RankingMe, RankingVisibility } from "./rankingTypes";
import { blankToNull } from "./useRankingBoard";

interface Typed {
  own: RankingMe | null;
  name?: string;
  country?: string;
}

// The account's ranking profile: the name and country fields, filled from the placement the
// board answered (the name proposed from how the user wants to be addressed while none is
// chosen), saving a change, and the one-time invitation's answer.
export function useRankingProfile(own: RankingMe | null, showSaved: (saved: RankingMe) => void) {
  const proposedName = useAiIdentity().data?.preferredAddress.trim().slice(0, maxNameLength) ?? "";
  const [typed, setTyped] = useState<Typed>({ own: null });
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [answered, setAnswered] = useState(invitationAnswered);
  const [postponed, setPostponed] = useState(false);

  // What was typed holds only for the placement it was typed against; a fresh one refills.
  const edited = typed.own === own ? typed : { own };
  const name = edited.name ?? (own ? (own.alias ?? proposedName) : "");
  const country = edited.country ?? own?.countryCode ?? "";
  const setName = (value: string) => setTyped({ ...edited, name: value });
  const setCountry = (value: string) => setTyped({ ...edited, country: value });

  const save = async (change: ProfileChange) => {
    setSaving(true);
    setSaveError(null);
    try {
      showSaved(await rankingApi.saveProfile(change));
      bumpDomains("ranking");
      return true;
    } catch (failure) {
      setSaveError(errorMessage(failure));
      return false;
    } finally {
      setSaving(false);
    }
  };
  const countryCode = blankToNull(country)?.toUpperCase() ?? null;
  const change = (visibility: RankingVisibility): ProfileChange => ({ alias: blankToNull(name), countryCode, visibility });
  const decide = async (decided: ProfileChange) => {
    if (!(await save(decided))) return;
    rememberInvitationAnswered();
    setAnswered(true);
  };

  return {
    proposedName,
    name,
    setName,
    country,
    setCountry,
    countryCode,
    saving,
    saveError,
    save,
    change,
    decide,
    // Asked once: not after an answer, not for a private or named profile, not again this visit after "later".
    invited: own !== null && own.visibility !== "private" && !own.alias && !answered && !postponed,
    postpone: () => setPostponed(true),
  };
}
