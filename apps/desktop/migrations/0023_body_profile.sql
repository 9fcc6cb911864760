-- One row: the stable facts behind the body figure and how it is shown. A NULL sex draws a
-- figure that assumes nothing.
CREATE TABLE body_profile (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  sex TEXT CHECK (sex IS NULL OR sex IN ('male', 'female')),
  height_mm INTEGER CHECK (height_mm IS NULL OR (height_mm >= 500 AND height_mm <= 2500)),
  birth_year INTEGER CHECK (birth_year IS NULL OR (birth_year >= 1900 AND birth_year <= 2200)),
  figure_enabled INTEGER NOT NULL DEFAULT 1 CHECK (figure_enabled IN (0, 1)),
  animation_enabled INTEGER NOT NULL DEFAULT 1 CHECK (animation_enabled IN (0, 1)),
  particles_enabled INTEGER NOT NULL DEFAULT 1 CHECK (particles_enabled IN (0, 1)),
  visual_intensity INTEGER NOT NULL DEFAULT 65 CHECK (visual_intensity >= 0 AND visual_intensity <= 100),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);
