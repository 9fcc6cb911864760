-- The process working on a run, as its marker (platform process markers): a run whose holder no
-- longer runs is free at once, instead of after a quiet time since its last write.
ALTER TABLE agent_runs ADD COLUMN holder TEXT;
