#pragma once
// Windows the bank windows open that other subsystems own, reached through
// the window registry.

#include <QList>
#include <QString>

#include "banking/cheque_actions.h"
#include "foundation/window_registry.h"

// The statement of one bank account (the bank window's statement command):
// the day book on its bank ledger tab, filtered to the account's name.
inline const WindowKey<void(const QString& bankName)> kBankStatementWindow{"banking.bankStatement"};

// The archived cheques and transfers (`bcheckk`), opened from the register's
// archive placeholder row.
inline const WindowKey<void()> kChequeArchiveWindow{"banking.chequeArchive"};

// The register's archive command over the chosen rows of its tab, under the
// register's caption (the fiscal years' own work: it needs the database
// alone); gives whether rows were archived. The tabs' archive commands stay
// disabled while nobody provides it.
inline const WindowKey<bool(const QList<ChequeActionRow>& rows, const QString& caption)> kChequeArchiveCommand{
    "banking.archiveRows"};
