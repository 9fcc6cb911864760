import { SettingsGroup } from "../SettingsGroup";
import { EmailCard } from "./EmailCard";
import { NewsCard } from "./NewsCard";
import { TradingViewCard } from "./TradingViewCard";
import "./integrations.css";

// The connections to outside services: the trading group and the e-mail service.
export function IntegrationsCategory() {
  return (
    <>
      <SettingsGroup id="trading">
        <NewsCard />
        <TradingViewCard />
      </SettingsGroup>
      <SettingsGroup id="email">
        <EmailCard />
      </SettingsGroup>
    </>
  );
}
