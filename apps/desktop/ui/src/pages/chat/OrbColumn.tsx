import { useTranslation } from "react-i18next";
import { useChatStore } from "../../app/chat/chatStore";
import { useOrbAction, useOrbState, type OrbState } from "../../app/voice/orbState";
import { VoiceControls } from "../../app/voice/VoiceControls";
import { useMicStore, useVoiceActionsStore } from "../../app/voice/voiceStores";
import { OrbGlow } from "../../components/OrbGlow";
import { useResponsiveSize } from "../../components/useResponsiveSize";
import { VoiceOrb } from "../../components/VoiceOrb";
import { useSqueezed } from "./useSqueezed";
import { VoiceStatePill } from "./VoiceStatePill";

function statusKey(orbState: OrbState, wakeEnabled: boolean | null): string | null {
  if (orbState === "idle") return wakeEnabled ? "status.idleWake" : "status.idle";
  return `status.${orbState}`;
}

// The centre: the orb, what the voice side does right now, and the voice buttons.
export function OrbColumn({ historyOpen }: { historyOpen: boolean }) {
  const { t } = useTranslation("chat");
  // Bounded by the height too: the page never grows past the window.
  const size = useResponsiveSize(190, 440, 0.34, 0.4);
  const { orbState, orbLevel } = useOrbState();
  const onActivate = useOrbAction(orbState);
  const micError = useMicStore((s) => s.errorMessage);
  const transcript = useMicStore((s) => s.liveTranscript);
  const wakeEnabled = useVoiceActionsStore((s) => s.wakeEnabled);
  const localSttAvailable = useVoiceActionsStore((s) => s.localSttAvailable);
  const chatError = useChatStore((s) => s.errorMessage);
  const key = statusKey(orbState, wakeEnabled);
  // Scrolling only while squeezed: a scrolling column would cut the glow off at its edges.
  const { column, content, squeezed } = useSqueezed<HTMLDivElement, HTMLDivElement>();

  return (
    <div ref={column} className={squeezed ? "mv-chat__centre mv-chat__centre--squeezed" : "mv-chat__centre"}>
      <div ref={content} className="mv-chat__stack">
        <div className="mv-chat__orb">
          <OrbGlow size={size * 2.3} />
          <VoiceOrb state={orbState} level={orbLevel} size={size} onActivate={onActivate} />
        </div>
        <p className="mv-chat__status" aria-live="polite">
          {micError ? <span className="mv-tone--error">{micError}</span> : transcript ? `„${transcript}“` : key && t(key)}
        </p>
        <VoiceStatePill />
        {!historyOpen && chatError && (
          <p className="mv-alert mv-alert--error" role="alert">
            {chatError}
          </p>
        )}
        <VoiceControls />
        <p className="mv-chat__hint">{t(localSttAvailable === false ? "hint.withoutLocalModel" : "hint.withLocalModel")}</p>
      </div>
    </div>
  );
}
