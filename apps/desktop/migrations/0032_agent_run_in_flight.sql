-- Written before each effect and cleared by the next checkpoint, so a run found at start-up
-- with an operation in flight can be resolved by looking that operation up.
ALTER TABLE agent_runs ADD COLUMN in_flight_operation_id TEXT;
ALTER TABLE agent_runs ADD COLUMN in_flight_tool TEXT;
