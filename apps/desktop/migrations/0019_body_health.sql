-- Everything but the date is optional, so "not measured" stays distinct from zero. Masses are
-- grams, shares basis points.
CREATE TABLE body_metrics (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  measured_on TEXT NOT NULL,
  weight_grams INTEGER CHECK (weight_grams IS NULL OR weight_grams > 0),
  body_fat_bp INTEGER CHECK (body_fat_bp IS NULL OR (body_fat_bp >= 0 AND body_fat_bp <= 10000)),
  muscle_mass_grams INTEGER CHECK (muscle_mass_grams IS NULL OR muscle_mass_grams > 0),
  note TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  -- A second reading on the same day corrects the first.
  UNIQUE (organization_id, measured_on)
);

CREATE INDEX idx_body_metrics_org_date ON body_metrics (organization_id, measured_on DESC);

-- Current targets: one row, replaced rather than appended.
CREATE TABLE body_goals (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  target_weight_grams INTEGER CHECK (target_weight_grams IS NULL OR target_weight_grams > 0),
  target_body_fat_bp INTEGER CHECK (target_body_fat_bp IS NULL OR (target_body_fat_bp >= 0 AND target_body_fat_bp <= 10000)),
  daily_calorie_target INTEGER CHECK (daily_calorie_target IS NULL OR daily_calorie_target > 0),
  daily_protein_target_g INTEGER CHECK (daily_protein_target_g IS NULL OR daily_protein_target_g > 0),
  -- Off until the user asks the assistant to prompt for meals.
  calorie_prompts_enabled INTEGER NOT NULL DEFAULT 0 CHECK (calorie_prompts_enabled IN (0, 1)),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE nutrition_entries (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  consumed_on TEXT NOT NULL,
  description TEXT NOT NULL,
  calories INTEGER NOT NULL CHECK (calories >= 0),
  protein_g INTEGER NOT NULL DEFAULT 0 CHECK (protein_g >= 0),
  carbs_g INTEGER NOT NULL DEFAULT 0 CHECK (carbs_g >= 0),
  fat_g INTEGER NOT NULL DEFAULT 0 CHECK (fat_g >= 0),
  estimated INTEGER NOT NULL DEFAULT 1 CHECK (estimated IN (0, 1)),
  source TEXT NOT NULL DEFAULT 'manual' CHECK (source IN ('manual', 'voice', 'assistant')),
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_nutrition_org_date ON nutrition_entries (organization_id, consumed_on DESC);
