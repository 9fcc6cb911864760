-- Which data path of the chart script produced a bar; the default serves only older rows.
ALTER TABLE footprint_bars ADD COLUMN footprint_source TEXT NOT NULL DEFAULT 'estimated_intrabar';
