import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Button } from "../../components/Button";
import { settingsPath } from "../../navigation/pageDefinitions";

// Signed out there is no board to ask: the ranking lives in the cloud account. Says so and
// leads to the sign-in.
export function RankingSignedOut() {
  const { t } = useTranslation("ranking");
  const navigate = useNavigate();
  return (
    <div className="mv-ranking-signed-out">
      <p className="mv-ranking-signed-out__title">{t("signedOut.title")}</p>
      <p>{t("signedOut.body")}</p>
      <Button variant="primary" onClick={() => void navigate(settingsPath, { state: { category: "cloud" } })}>
        {t("signedOut.signIn")}
      </Button>
    </div>
  );
}
