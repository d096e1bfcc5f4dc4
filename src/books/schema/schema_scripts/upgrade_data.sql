-- Data put right once the layout is current. The same text serves both
-- engines; every statement finds nothing left to do on a second run.

-- A start date without a year that received the century is unset again.
UPDATE NYYearInfo SET startDate = '0000/00/00-00:00:00' WHERE startDate = '1300/00/00-00:00:00';

-- Invoices and photo receipts of before the tax terminal carry their own key
-- as their tax identity.
UPDATE faktor01 SET invIden = fakcode WHERE invIden IS NULL;
UPDATE AFish SET invIden = FID WHERE invIden IS NULL;

-- VAT columns added to tables with rows hold 0, not nothing.
UPDATE anbar SET VATPercent = 0 WHERE VATPercent IS NULL;
UPDATE anbar SET VATIncluded = 0 WHERE VATIncluded IS NULL;
UPDATE faktorl SET VATPercentL = 0 WHERE VATPercentL IS NULL;
UPDATE faktorl SET VATIncludedL = 0 WHERE VATIncludedL IS NULL;
UPDATE faktorl SET VATVal = 0 WHERE VATVal IS NULL;
UPDATE bfaktorl SET VATPercentL = 0 WHERE VATPercentL IS NULL;
UPDATE bfaktorl SET VATIncludedL = 0 WHERE VATIncludedL IS NULL;
UPDATE bfaktorl SET VATVal = 0 WHERE VATVal IS NULL;
UPDATE AFishDet SET VATPercentL = 0 WHERE VATPercentL IS NULL;
UPDATE AFishDet SET VATIncludedL = 0 WHERE VATIncludedL IS NULL;
UPDATE AFishDet SET VATVal = 0 WHERE VATVal IS NULL;
