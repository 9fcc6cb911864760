import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { EmptyState } from "../components/EmptyState";

// An address that names no page: say so, and offer the way to the chat.
export function NotFoundView() {
  const { t } = useTranslation("shell");
  return (
    <EmptyState
      title={t("notFound.title")}
      body={t("notFound.body")}
      action={
        <Link className="mv-button mv-button--primary" to="/chat">
          {t("notFound.back")}
        </Link>
      }
    />
  );
}
