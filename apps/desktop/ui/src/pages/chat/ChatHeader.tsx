import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Badge } from "../../components/Badge";
import { LineIcon } from "../../components/LineIcon";
import { ProductMark } from "../../components/ProductMark";
import { settingsPath } from "../../navigation/pageDefinitions";
import { useBackendBadge } from "./useBackendBadge";

interface Props {
  assistantName: string;
  historyOpen: boolean;
  onToggleHistory: () => void;
  trading: boolean;
}

export function ChatHeader({ assistantName, historyOpen, onToggleHistory, trading }: Props) {
  const { t } = useTranslation("chat");
  const navigate = useNavigate();
  const badge = useBackendBadge();
  return (
    <header className="mv-chat__head">
      <span className="mv-chat__name">
        <ProductMark size={22} />
        {assistantName}
      </span>
      <button type="button" className="mv-button mv-button--ghost" aria-expanded={historyOpen} onClick={onToggleHistory}>
        {t(historyOpen ? "header.historyClose" : "header.historyOpen")}
      </button>
      {trading && <Badge tone="accent">{t("header.trading")}</Badge>}
      {badge === "offline" && <Badge tone="error">{t("badge.offline")}</Badge>}
      {badge === "connected" && (
        <Badge tone="success" title={t("badge.connectedTitle")}>
          {t("badge.connected")}
        </Badge>
      )}
      {badge === "local" && <Badge tone="success">{t("badge.local")}</Badge>}
      <button type="button" className="mv-round-button mv-chat__settings" title={t("header.voiceSettings")} aria-label={t("header.voiceSettings")} onClick={() => navigate(settingsPath)}>
        <LineIcon size={18}>
          <circle cx="12" cy="12" r="3" />
          <path d="M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1" />
        </LineIcon>
      </button>
    </header>
  );
}
