-- A short classification tag such as 'token_expired', never a full message.
ALTER TABLE shopify_connections ADD COLUMN last_error TEXT;
