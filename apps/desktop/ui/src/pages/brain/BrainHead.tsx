import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { useOrbState } from "../../client/voice/orbState";
import { Badge } from "../../components/Badge";
import { VoiceOrb } from "../../components/VoiceOrb";
import { contextModuleLabel } from "../../texts/contextModules";
import { activePathModules } from "./activePath";

// The page's head: the small orb on the shared orb state (thinking while an active path
// exists and the orb would otherwise rest), the title with the cloud badge, the subtitle and
// the modules of the newest answer. The orb holds still once settled: the page idles.
export function BrainHead() {
  const { t } = useTranslation("brain");
  const { orbState, orbLevel } = useOrbState();
  const session = useCloudSession();
  const context = useChatStore((s) => s.contextByMessageId);
  const modules = activePathModules(context);
  const shown = orbState === "idle" && modules.length > 0 ? "thinking" : orbState;

  return (
    <div className="mv-brain__intro">
      <VoiceOrb state={shown} level={orbLevel} size={56} holdWhenSettled />
      <div className="mv-brain__heading">
        <div className="mv-brain__title-row">
          <h1 className="mv-brain__title">{t("title")}</h1>
          {isCloudActive(session) && <Badge tone="accent">{t("cloudActive")}</Badge>}
        </div>
        <p className="mv-brain__subtitle">{t("subtitle")}</p>
        {modules.length > 0 && <p className="mv-brain__path">{t("activePath", { modules: modules.map(contextModuleLabel).join(" → ") })}</p>}
      </div>
    </div>
  );
}
