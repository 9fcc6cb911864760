import { SettingsGroup } from "../SettingsGroup";
import { SpeechOutputCard } from "./SpeechOutputCard";
import { VoiceInputCard } from "./VoiceInputCard";
import { WakeWordCard } from "./WakeWordCard";

export function VoiceCategory() {
  return (
    <>
      <SettingsGroup id="speech">
        <VoiceInputCard />
        <SpeechOutputCard />
      </SettingsGroup>
      <SettingsGroup id="wakeWord">
        <WakeWordCard />
      </SettingsGroup>
    </>
  );
}
