#pragma once
// The numbers of the construction documents: the last number used of each
// kind is kept in the one row of `unos` (kno = 1). A new document is offered
// the stored number plus 1, which it does not reserve; its save stores the
// number it was saved with.

#include <QString>

class Database;
struct DocumentCounter;

enum class DocCounter { Land, Expense, Materials, Unit };
// `czamin`, `chazineh`, `cmasaleh`, `cvahed`.
QString docCounterColumn(DocCounter counter);

// The stored number plus 1, as text; "1" when it cannot be read.
QString nextDocNumber(Database& db, DocCounter counter);
// Stores the number as the last one used, inside the save's transaction, but
// only when it is above the stored one: the counter never goes backwards (two
// deals opened at once, or a number typed lower by hand). The number is held
// to the numbers' rule first (requireDocNumber): one that is no whole number
// of 1 or more raises DocumentNumberRefusal and the save writes nothing.
void saveDocNumber(Database& db, DocCounter counter, const QString& number);

// The counter's row as the numbers' rule knows it (books/document_numbers.h).
const DocumentCounter& docNumbersOf(DocCounter counter);
// Raises DocumentNumberRefusal unless a new document of the kind may take
// `number`: the number the counter offers when it has not reached its end, a
// typed one when it is a whole number of digits from 1 on and the numbers
// after it still fit. Gives the number as the rule reads it.
QString requireDocNumber(Database& db, DocCounter counter, const QString& number);
// The same before a deal is settled: the refusal told under `caption`,
// false; a counter that cannot be read is the save's to tell.
bool docNumberAccepted(Database& db, DocCounter counter, const QString& number, const QString& caption);
