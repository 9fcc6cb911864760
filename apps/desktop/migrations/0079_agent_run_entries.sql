-- A run's conversation and steps only ever grow, so each entry is a row of its own, appended once,
-- instead of the whole list being written again with every step; the memory column keeps the rest
-- (the outcomes by operation id and the round under way) with both lists empty.
CREATE TABLE agent_run_entries (
  run_id TEXT NOT NULL REFERENCES agent_runs (run_id) ON DELETE CASCADE,
  list TEXT NOT NULL CHECK (list IN ('conversation', 'steps')),
  position INTEGER NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (run_id, list, position)
) WITHOUT ROWID;

-- Runs stored before move their lists into rows. A memory that is no JSON document with both
-- lists stays as it is, unreadable as before.
INSERT INTO agent_run_entries (run_id, list, position, body)
SELECT r.run_id, l.list, e.key,
       CASE WHEN e.type IN ('object', 'array') THEN e.value
            WHEN e.type = 'true' THEN 'true'
            WHEN e.type = 'false' THEN 'false'
            ELSE json_quote(e.value) END
FROM agent_runs AS r
JOIN (SELECT 'conversation' AS list UNION ALL SELECT 'steps') AS l
JOIN json_each(r.memory, '$.' || l.list) AS e
WHERE json_valid(r.memory) AND json_type(r.memory, '$.conversation') = 'array'
  AND json_type(r.memory, '$.steps') = 'array';

UPDATE agent_runs SET memory = json_set(memory, '$.conversation', json('[]'), '$.steps', json('[]'))
WHERE json_valid(memory) AND json_type(memory, '$.conversation') = 'array'
  AND json_type(memory, '$.steps') = 'array';
