-- The shape of a piece of work, never what was said.
CREATE TABLE experiences (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_scope TEXT NOT NULL,
  task_class TEXT NOT NULL,
  domains TEXT NOT NULL DEFAULT '',
  tool_class TEXT,
  succeeded INTEGER NOT NULL CHECK (succeeded IN (0, 1)),
  -- Whether something other than the claiming code established the outcome.
  verified INTEGER NOT NULL DEFAULT 0 CHECK (verified IN (0, 1)),
  failure_class TEXT,
  latency_bucket TEXT CHECK (latency_bucket IN ('fast', 'normal', 'slow')),
  observed_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX experiences_scope_idx ON experiences (account_scope, task_class, observed_at);

-- What might be true, on its way to a fact.
CREATE TABLE learning_candidates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_scope TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('user_confirmed_fact', 'user_confirmed_preference', 'system_observed_pattern', 'ai_inferred_pattern', 'workflow_pattern', 'tool_performance_pattern', 'failure_lesson', 'success_lesson', 'project_relationship', 'domain_relationship', 'hypothesis', 'improvement_candidate')),
  subject TEXT NOT NULL,
  proposal TEXT NOT NULL,
  evidence_count INTEGER NOT NULL DEFAULT 0,
  source_class TEXT NOT NULL CHECK (source_class IN ('owner_statement', 'observation', 'inference', 'external_source')),
  status TEXT NOT NULL DEFAULT 'candidate' CHECK (status IN ('candidate', 'active', 'confirmed', 'rejected', 'superseded', 'expired')),
  superseded_by INTEGER REFERENCES learning_candidates (id) ON DELETE SET NULL,
  promoted_to TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now')),
  -- Decay is measured from the last evidence.
  last_seen_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- One live candidate per subject and kind; rejected, superseded and expired rows stay as history.
CREATE UNIQUE INDEX learning_candidates_live ON learning_candidates (account_scope, kind, subject) WHERE status IN ('candidate', 'active', 'confirmed');
CREATE INDEX learning_candidates_scope_idx ON learning_candidates (account_scope, status, last_seen_at);

CREATE TABLE learning_evidence (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  candidate_id INTEGER NOT NULL REFERENCES learning_candidates (id) ON DELETE CASCADE,
  source_class TEXT NOT NULL CHECK (source_class IN ('owner_statement', 'observation', 'inference', 'external_source')),
  experience_id INTEGER REFERENCES experiences (id) ON DELETE SET NULL,
  observed TEXT NOT NULL,
  observed_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX learning_evidence_candidate_idx ON learning_evidence (candidate_id);

-- Subjects the owner refused: older evidence can never rebuild a candidate on them, whatever
-- its kind, so the kind is not part of the key.
CREATE TABLE learning_tombstones (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_scope TEXT NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  because TEXT NOT NULL CHECK (because IN ('rejected', 'forgotten')),
  refused_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (account_scope, subject)
);
