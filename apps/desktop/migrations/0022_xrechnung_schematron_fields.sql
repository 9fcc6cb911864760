-- Buyer fields an electronic invoice needs; existing invoices keep what they said.
ALTER TABLE invoices ADD COLUMN buyer_reference TEXT;
ALTER TABLE invoices ADD COLUMN customer_postal_code TEXT;
ALTER TABLE invoices ADD COLUMN customer_city TEXT;
ALTER TABLE invoices ADD COLUMN customer_country_code TEXT NOT NULL DEFAULT 'DE';
ALTER TABLE invoices ADD COLUMN customer_electronic_address TEXT;
ALTER TABLE invoices ADD COLUMN customer_electronic_address_scheme TEXT;
