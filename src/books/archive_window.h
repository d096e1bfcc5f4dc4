#pragma once
// The archive window: the rows a list window moved into an archive twin
// table, shown in that list's columns and filled by that list's own filter
// dialog in its archive mode. Each list opens it from its archive marker row
// (or its "view archive" command) through one key; the fiscal tools provide it.

#include "foundation/window_registry.h"

class QWidget;

// The kinds of archived rows, one per list window that archives.
enum class ArchiveKind : int {
  PersonAccount = 0,  // one person's ledger rows (`bashkhas`, `bashkhas2`), from the statement
  Cheques = 1,  // `bcheckk`, from the cheque register
  Expenses = 2,  // `bhazineh`, from the expense list
  Invoices = 3,  // `bfaktor01`, from the invoice list
  DayBook = 4,  // `bsandoogh`, from the day book
  InvoiceLines = 5,  // `bfaktorl`, from the invoice-line list
};

// Opens the archive window of `kind` for the list window `opener` (the
// statement, the register, ... that asks), closing an open archive window
// first; then the opener's filter dialog shows in its archive mode and fills
// it. Gives the window, which the opener may close again (a page switch).
inline const WindowKey<QWidget*(ArchiveKind kind, QWidget* opener)> kArchiveWindow{"fiscal.archive"};
