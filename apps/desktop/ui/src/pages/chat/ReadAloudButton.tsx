import { createContext, useContext } from "react";
import { useTranslation } from "react-i18next";
import type { SpeechOutput } from "../../client/voice/useSpeechOutput";
import { useSpeechStore } from "../../client/voice/voiceStores";
import { LineIcon } from "../../components/LineIcon";

// The page's one speech output, so every bubble reads aloud through the same hook.
export const ReadAloudContext = createContext<Pick<SpeechOutput, "speak" | "stop"> | null>(null);

// Starts or stops speech output of one stored answer.
export function ReadAloudButton({ messageId, text }: { messageId: number; text: string }) {
  const { t } = useTranslation("chat");
  const speech = useContext(ReadAloudContext);
  const reading = useSpeechStore(
    (s) => s.speakingMessageId === messageId && (s.speakState === "synthesizing" || s.speakState === "speaking"),
  );
  if (!speech) return null;
  const label = t(reading ? "readAloud.stop" : "readAloud.start");
  return (
    <button
      type="button"
      className="mv-bubble__read-aloud"
      aria-label={label}
      title={label}
      aria-pressed={reading}
      onClick={() => (reading ? speech.stop() : void speech.speak(messageId, text))}
    >
      <LineIcon size={14}>
        <path d="M4 10v4h4l5 4V6L8 10H4zM16 9a4 4 0 0 1 0 6" />
      </LineIcon>
    </button>
  );
}
