import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useLocation } from "react-router";
import { hasWindowShell } from "../../client/transport";
import { categoryIds, listedCategories, shownCategory, type CategoryId } from "./categories";
import { CategoryCards } from "./CategoryCards";
import { CategoryList } from "./CategoryList";
import "./settings.css";
import { registerSettingsTexts } from "./texts/registerSettingsTexts";
import { useOperatorCheck } from "./useOperatorCheck";

registerSettingsTexts();

// Another page may open a category by the navigation state {category}.
function useAskedCategory(): CategoryId | null {
  const asked = (useLocation().state as { category?: unknown } | null)?.category;
  return (categoryIds as readonly unknown[]).includes(asked) ? (asked as CategoryId) : null;
}

export function SettingsPage({ initialCategory = "general" }: { initialCategory?: CategoryId }) {
  const { t } = useTranslation("settingsPage");
  const operator = useOperatorCheck();
  const asked = useAskedCategory();
  const [chosen, setChosen] = useState<CategoryId>(asked ?? initialCategory);
  const shown = shownCategory(chosen, operator);
  return (
    <div className="mv-settings">
      <header className="mv-settings__head">
        <h1>{t("title")}</h1>
        <p>{t("intro")}</p>
      </header>
      <div className="mv-settings__body">
        <CategoryList categories={listedCategories(operator === true, hasWindowShell())} current={shown} onChoose={setChosen} />
        <CategoryCards id={shown} />
      </div>
    </div>
  );
}

export function AdminSettingsPage() {
  return <SettingsPage initialCategory="admin" />;
}
