import { useProviderSettings } from "../../../client/api";
import type { ProviderSettings } from "../../../client/types";
import { settingsApi } from "../api";
import { SettingsGroup } from "../SettingsGroup";
import { useOptimisticSetting } from "../useOptimisticSetting";
import { LocalAiCard } from "./LocalAiCard";
import { PersonaCard } from "./PersonaCard";
import { PrimaryAiCard } from "./PrimaryAiCard";
import { ProviderKeyCard } from "./ProviderKeyCard";

// The primary AI choice and the local model choice both save the whole provider settings, so
// they share one copy: neither writes back a value the other has just changed.
export function AssistantCategory() {
  const providers = useOptimisticSetting<ProviderSettings>(useProviderSettings(), settingsApi.saveProviderSettings);

  return (
    <>
      <SettingsGroup id="primaryAi">
        <PrimaryAiCard setting={providers} />
      </SettingsGroup>
      <SettingsGroup id="persona">
        <PersonaCard />
      </SettingsGroup>
      <SettingsGroup id="cloudAi">
        <ProviderKeyCard provider="anthropic" active={providers.value?.activeProvider === "anthropic"} />
        <ProviderKeyCard provider="openai" active={providers.value?.activeProvider === "openai"} />
      </SettingsGroup>
      <SettingsGroup id="localAi">
        <LocalAiCard setting={providers} />
      </SettingsGroup>
    </>
  );
}
