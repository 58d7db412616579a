-- Supports by hanger mark: where marks must be unique in a project, every
-- support stored (each row of a batch import) asks whether another one has
-- its mark. Without an index that question read the whole support table, so
-- a batch slowed down as the project grew.
CREATE INDEX IDX_KONSTR10_K_POS_NR ON KONSTR10 (K_POS_NR);
