import { SettingsGroup } from "../SettingsGroup";
import { NewsCard } from "./NewsCard";
import { TradingViewCard } from "./TradingViewCard";
import "./integrations.css";

// The connections to outside services; so far the trading group.
export function IntegrationsCategory() {
  return (
    <SettingsGroup id="trading">
      <NewsCard />
      <TradingViewCard />
    </SettingsGroup>
  );
}
