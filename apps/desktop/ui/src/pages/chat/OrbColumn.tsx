import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import { useOrbAction, useOrbState, type OrbState } from "../../client/voice/orbState";
import { useMicStore, useVoiceActionsStore } from "../../client/voice/voiceStores";
import { OrbGlow } from "../../components/OrbGlow";
import { VoiceControls } from "../../components/voice/VoiceControls";
import { VoiceOrb } from "../../components/VoiceOrb";
import { useColumnFit } from "./useColumnFit";
import { VoiceStatePill } from "./VoiceStatePill";

// "sag „Mirevast“" only while the wake word's listener runs, not while it is merely switched on.
function statusKey(orbState: OrbState, wakeHeard: boolean): string | null {
  if (orbState === "idle") return wakeHeard ? "status.idleWake" : "status.idle";
  return `status.${orbState}`;
}

// The orb's smallest size by the window: below it the orb gives no more height to the voice
// buttons, and the column scrolls instead.
export const smallestOrb = 190;

// Where the local model server usually listens; another one is set up only for tests.
const localModelAddress = "http://127.0.0.1:11434";

// The centre: the orb, what the voice side does right now, and the voice buttons. `size` is the
// orb's size by the window; a narrower column, beside the open history, makes it smaller, and a
// lower one too, so that the buttons below it keep whole and the column need not scroll (which
// would cut the glow off at its edges).
export function OrbColumn({ size, historyOpen }: { size: number; historyOpen: boolean }) {
  const { t } = useTranslation("chat");
  const { orbState, orbLevel } = useOrbState();
  const onActivate = useOrbAction(orbState);
  const transcript = useMicStore((s) => s.liveTranscript);
  const wakeHeard = useVoiceActionsStore((s) => s.wakeStatus?.state === "listening");
  const localSttAvailable = useVoiceActionsStore((s) => s.localSttAvailable);
  const chatError = useChatStore((s) => s.errorMessage);
  const errorKind = useChatStore((s) => s.errorKind);
  const key = statusKey(orbState, wakeHeard);
  const { column, content, give, width, height, squeezed } = useColumnFit<HTMLDivElement, HTMLDivElement, HTMLDivElement>();
  const orbSize = Math.min(size, width, Math.max(smallestOrb, height));

  return (
    <div ref={column} className={squeezed ? "mv-chat__centre mv-chat__centre--squeezed" : "mv-chat__centre"}>
      <div ref={content} className="mv-chat__stack">
        <div ref={give} className="mv-chat__orb">
          <OrbGlow size={orbSize * 2.3} />
          <VoiceOrb state={orbState} level={orbLevel} size={orbSize} onActivate={onActivate} />
        </div>
        {/* What went wrong with the microphone stands under the voice buttons (VoiceNotice),
            which the status of the orb's error state points to. */}
        <p className="mv-chat__status" aria-live="polite">
          {transcript ? `„${transcript}“` : key && t(key)}
        </p>
        <VoiceStatePill />
        {/* The failure's text stands in the answers' stream beside; here what to do about it. */}
        {!historyOpen && chatError && errorKind === "local_unavailable" && (
          <div className="mv-chat__error-help" role="status">
            <p>{t("errorHelp.localServer", { address: localModelAddress })}</p>
          </div>
        )}
        <VoiceControls />
        <p className="mv-chat__hint">{t(localSttAvailable === false ? "hint.withoutLocalModel" : "hint.withLocalModel")}</p>
      </div>
    </div>
  );
}
