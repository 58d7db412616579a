-- Columns too narrow for what the program stores in them, widened to the
-- width of what they hold or copy.

-- The arrangement code of a support has up to two letters ("DL", "XS", " S").
ALTER TABLE KONSTR10 ALTER COLUMN K_ABHG_KZ TYPE VARCHAR(2);
ALTER TABLE KONSTR10_TMP ALTER COLUMN K_ABHG_KZ TYPE VARCHAR(2);

-- Copies of wider columns: the version (K_VER, 20 characters), the
-- customer's drawing number (K_KDN_ZNR, 25) and the material number
-- (a SMALLINT, "-32768" as text).
ALTER TABLE MIV4A ALTER COLUMN Q_VER TYPE VARCHAR(20);
ALTER TABLE SAV_ORDER ALTER COLUMN KDN_ZNR TYPE VARCHAR(25);
ALTER TABLE MIV8 ALTER COLUMN WST TYPE VARCHAR(6);
