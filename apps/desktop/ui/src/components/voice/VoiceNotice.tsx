import { useLiveVoiceStore } from "../../client/voice/liveVoiceStore";
import { usePageVisitStore } from "../../client/voice/pageVisit";
import { useMicStore } from "../../client/voice/voiceStores";
import { classNames } from "../classNames";

// A message of the voice side as a page shows it: only one that arose on this visit of the
// page. An older one arose on another page; the notification bell keeps it.
export function usePageMessage(message: string | null, visit: number): string | null {
  const current = usePageVisitStore((s) => s.visit);
  return message !== null && visit === current ? message : null;
}

// What went wrong with the microphone or the voice mode, under the voice buttons in a place of
// its own: as wide as the column it stands in, wrapping, never over the conversation.
export function VoiceNotice() {
  const micMessage = usePageMessage(
    useMicStore((s) => s.errorMessage),
    useMicStore((s) => s.messageVisit),
  );
  const micFailed = useMicStore((s) => s.micState === "error");
  const liveError = usePageMessage(
    useLiveVoiceStore((s) => s.state === "ERROR" ? s.errorMessage : null),
    useLiveVoiceStore((s) => s.errorVisit),
  );
  return (
    <div className="mv-voice-notice" role="status">
      {liveError && <p className="mv-voice-notice__line mv-tone--error">{liveError}</p>}
      {micMessage && <p className={classNames("mv-voice-notice__line", micFailed ? "mv-tone--error" : "mv-tone--warning")}>{micMessage}</p>}
    </div>
  );
}
