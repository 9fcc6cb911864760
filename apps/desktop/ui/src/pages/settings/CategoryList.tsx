import { useTranslation } from "react-i18next";
import { classNames } from "../../components/classNames";
import type { CategoryId } from "./categories";

// The categories as a column on wide windows and a row of tabs on narrow ones.
export function CategoryList({
  categories,
  current,
  onChoose,
}: {
  categories: readonly CategoryId[];
  current: CategoryId;
  onChoose: (id: CategoryId) => void;
}) {
  const { t } = useTranslation("settingsPage");
  return (
    <nav className="mv-settings__categories" aria-label={t("ariaCategories")}>
      {categories.map((id) => (
        <button
          key={id}
          type="button"
          aria-current={id === current ? "page" : undefined}
          className={classNames("mv-settings__category", id === current && "mv-settings__category--current")}
          onClick={() => onChoose(id)}
        >
          <span className="mv-settings__category-label">{t(`categories.${id}.label`)}</span>
          <span className="mv-settings__category-hint">{t(`categories.${id}.hint`)}</span>
        </button>
      ))}
    </nav>
  );
}
