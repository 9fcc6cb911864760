import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { maxNameLength } from "./RankingInvitation";
import type { RankingVisibility } from "./rankingTypes";

const visibilities: RankingVisibility[] = ["public", "anonymous", "private"];

interface Props {
  name: string;
  country: string;
  visibility: RankingVisibility;
  saving: boolean;
  error: string | null;
  onName: (name: string) => void;
  onCountry: (country: string) => void;
  onVisibility: (visibility: RankingVisibility) => void;
  onSave: () => void;
}

export function RankingProfile(props: Props) {
  const { name, country, visibility, saving, error, onName, onCountry, onVisibility, onSave } = props;
  const { t } = useTranslation("ranking");
  return (
    <div className="mv-ranking-profile" data-testid="ranking-profile">
      <h3 className="mv-section-title">{t("profile.title")}</h3>
      <div className="mv-ranking-profile__fields">
        <label className="mv-ranking-field">
          <span>{t("profile.name")}</span>
          <Input value={name} maxLength={maxNameLength} onChange={(event) => onName(event.currentTarget.value)} />
        </label>
        <label className="mv-ranking-field mv-ranking-field--short">
          <span>{t("profile.country")}</span>
          <Input value={country} maxLength={2} placeholder={t("profile.countryPlaceholder")} onChange={(event) => onCountry(event.currentTarget.value)} />
        </label>
      </div>
      <fieldset className="mv-ranking-profile__visibility">
        <legend>{t("profile.visibility")}</legend>
        {visibilities.map((option) => (
          <label key={option}>
            <input type="radio" name="mv-ranking-visibility" checked={visibility === option} disabled={saving} onChange={() => onVisibility(option)} />
            {t(`profile.${option}`)}
          </label>
        ))}
      </fieldset>
      <Button variant="primary" disabled={saving} onClick={onSave}>
        {saving ? t("profile.saving") : t("profile.save")}
      </Button>
      {error && <p className="mv-ranking-error">{error}</p>}
      <p className="mv-ranking-profile__note">{t("profile.note")}</p>
    </div>
  );
}
