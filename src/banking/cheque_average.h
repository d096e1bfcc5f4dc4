#pragma once
// The amount-weighted average due date of cheques: the one date on which
// their whole sum falls due on average, for the register's selected rows, the
// statement's selected rows and a settlement's cheques.

#include <QString>

#include "banking/settlement_types.h"

// The earliest due date of the cheques plus the amount-weighted mean of the
// days from it to each cheque's due date, rounded to whole days with ties to
// the even number. Only `tarikhcheck` ("yyyy/mm/dd") and `mablagh` (an amount
// text, "," allowed) are read. Days are counted on the real calendar. Raises
// AppError "مجموع مبالغ صفر میباشد" when the amounts add up to 0 (no cheque
// at all too), and the date message with the text for a due date that is no
// date or an amount that is no number: nothing is stepped through such input.
QString averageDueDate(const arrformchh& cheques);
