#pragma once
// Windows the bank windows open that other subsystems own, reached through
// the window registry.

#include <QString>

#include "foundation/window_registry.h"

// The statement of one bank account (the bank window's statement command):
// the day book on its bank ledger tab, filtered to the account's name.
inline const WindowKey<void(const QString& bankName)> kBankStatementWindow{"banking.bankStatement"};

// The archived cheques and transfers (`bcheckk`), opened from the register's
// archive placeholder row.
inline const WindowKey<void()> kChequeArchiveWindow{"banking.chequeArchive"};
