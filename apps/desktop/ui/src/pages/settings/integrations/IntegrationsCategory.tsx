import { SettingsGroup } from "../SettingsGroup";
import { EmailCard } from "./EmailCard";
import { MarketDataCard } from "./MarketDataCard";
import { NewsCard } from "./NewsCard";
import { ShopCard } from "./ShopCard";
import { SocialCard } from "./SocialCard";
import { TradingViewCard } from "./TradingViewCard";
import "./integrations.css";

// The connections to outside services: the shop, the social accounts, the trading group and the
// e-mail service.
export function IntegrationsCategory() {
  return (
    <>
      <SettingsGroup id="commerce">
        <ShopCard />
      </SettingsGroup>
      <SettingsGroup id="social">
        <SocialCard platform="instagram" />
        <SocialCard platform="tiktok" />
      </SettingsGroup>
      <SettingsGroup id="trading">
        <NewsCard />
        <MarketDataCard />
        <TradingViewCard />
      </SettingsGroup>
      <SettingsGroup id="email">
        <EmailCard />
      </SettingsGroup>
    </>
  );
}
