import { SettingsGroup } from "../SettingsGroup";
import { NewsCard } from "./NewsCard";
import { SocialCard } from "./SocialCard";
import { TradingViewCard } from "./TradingViewCard";
import "./integrations.css";

// The connections to outside services: the social accounts, then the trading group.
export function IntegrationsCategory() {
  return (
    <>
      <SettingsGroup id="social">
        <SocialCard platform="instagram" />
        <SocialCard platform="tiktok" />
      </SettingsGroup>
      <SettingsGroup id="trading">
        <NewsCard />
        <TradingViewCard />
      </SettingsGroup>
    </>
  );
}
