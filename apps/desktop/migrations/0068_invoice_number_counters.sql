-- The highest counter each invoice number prefix has given out on this device. An account's
-- deletion removes its invoices, so the numbers still stored no longer tell which were issued;
-- this row does, and no number is issued twice.
CREATE TABLE invoice_number_counters (
  organization_id INTEGER NOT NULL,
  prefix TEXT NOT NULL,
  last_counter INTEGER NOT NULL,
  PRIMARY KEY (organization_id, prefix)
);
