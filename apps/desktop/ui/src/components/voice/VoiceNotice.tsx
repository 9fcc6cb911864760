import { useState } from "react";
import { useLiveVoiceStore } from "../../client/voice/liveVoiceStore";
import { useMicStore } from "../../client/voice/voiceStores";
import { classNames } from "../classNames";

// A message of the voice side as a view shows it: only one set while the view is there (its
// number grew since). One that stood when the view was built arose on another page; the
// notification bell keeps it.
export function usePageMessage(message: string | null, seq: number): string | null {
  const [seqWhenBuilt] = useState(seq);
  return message !== null && seq !== seqWhenBuilt ? message : null;
}

// What went wrong with the microphone or the voice mode, under the voice buttons in a place of
// its own: as wide as the column it stands in, wrapping, never over the conversation.
export function VoiceNotice() {
  const micMessage = usePageMessage(
    useMicStore((s) => s.errorMessage),
    useMicStore((s) => s.messageSeq),
  );
  const micFailed = useMicStore((s) => s.micState === "error");
  const liveError = usePageMessage(
    useLiveVoiceStore((s) => s.state === "ERROR" ? s.errorMessage : null),
    useLiveVoiceStore((s) => s.errorSeq),
  );
  return (
    <div className="mv-voice-notice" role="status">
      {liveError && <p className="mv-voice-notice__line mv-tone--error">{liveError}</p>}
      {micMessage && <p className={classNames("mv-voice-notice__line", micFailed ? "mv-tone--error" : "mv-tone--warning")}>{micMessage}</p>}
    </div>
  );
}
