import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Button } from "../../components/Button";
import { settingsPath } from "../../navigation/pageDefinitions";

// Signed out, no invoice can be issued: numbers, documents and payments live in the cloud
// account. Says so and leads to the sign-in.
export function SignedOutNotice() {
  const { t } = useTranslation("invoices");
  const navigate = useNavigate();
  return (
    <div className="mv-invoice-signed-out">
      <p className="mv-invoice-signed-out__title">{t("signedOut.title")}</p>
      <p>{t("signedOut.body")}</p>
      <Button variant="primary" onClick={() => navigate(settingsPath, { state: { category: "cloud" } })}>
        {t("signedOut.signIn")}
      </Button>
    </div>
  );
}
