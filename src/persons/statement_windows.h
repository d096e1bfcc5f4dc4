#pragma once
// The windows around a person's statement that others open or provide: the
// statement itself (the persons list and the invoice window open it), the
// entry dialogs of other subsystems it opens on its person, and the document
// behind each kind of statement row.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "foundation/window_registry.h"
#include "persons/statement.h"

// A person's statement in a book, as a child of the main window; an open
// statement is closed first.
inline const WindowKey<void(const StatementBook& book)> kPersonStatementWindow{"persons.statement"};

// Entry dialogs posting on the statement's person; each gives whether it
// posted. The statement's command stays disabled while nobody provides one.
inline const WindowKey<bool(const StatementBook& book, bool received)> kVoucherEntryWindow{"persons.voucherEntry"};
inline const WindowKey<bool(const StatementBook& book, bool creditor)> kPersonToPersonEntryWindow{
    "persons.personToPersonEntry"};
inline const WindowKey<bool(const StatementBook& book)> kTransferReceivedEntryWindow{"persons.transferReceivedEntry"};
inline const WindowKey<bool(const StatementBook& book, bool received)> kChequeEntryWindow{"persons.chequeEntry"};

// A payment to the statement's person by transfer or card from one of the
// business's banks (the persons' book only); gives whether it posted.
inline const WindowKey<bool(const StatementBook& book)> kBankTransferPaymentWindow{"persons.bankTransferPayment"};
// A discount given to (`given`) or taken from the statement's person: the
// expense document locked to the discount type.
inline const WindowKey<bool(const StatementBook& book, bool given)> kDiscountEntryWindow{"persons.discountEntry"};
// The cheque register in its selection mode: the codes of the open received
// cheques the user picked to hand over to the statement's person.
inline const WindowKey<QList<qint64>(const StatementBook& book)> kChequesToHandOverPicker{"persons.chequesToHandOver"};
// The amount-weighted average due date of (due date, amount) pairs, as the
// cheque logic computes it; raises AppError with the reason it cannot be
// given (amounts that add up to 0, a date that is no date).
inline const WindowKey<QString(const QList<QPair<QString, double>>& dueAmounts)> kDueDateAverage{
    "persons.dueDateAverage"};
// The account review's lists: the cheque register on a person's documents
// still open and due from `from` on.
enum class OpenDocumentsList : int {
  Received,  // received cheques open, deposited or passed on
  Paid,  // paid cheques still open
  SpentToPerson,  // received cheques passed on to the person
  All,  // all of them
};
inline const WindowKey<void(const QString& person, const QString& from, OpenDocumentsList list)>
    kOpenDocumentsRegister{"persons.openDocuments"};
// The statement's archive command over its chosen rows, under the window's
// caption (the fiscal years' own work: it needs the database alone); gives
// whether rows were archived. The command stays disabled while nobody
// provides it.
inline const WindowKey<bool(const StatementBook& book, const QList<StatementRow>& rows, const QString& caption)>
    kStatementArchiveCommand{"persons.archiveRows"};
// The installment book of one person (the statement's person, by name), as
// a child of the main window.
inline const WindowKey<void(const QString& person)> kInstallmentBookWindow{"persons.installmentBook"};
// The ledger-data upload, run without its window after an invoice was deleted
// from a statement (it does nothing unless its setting is on).
inline const WindowKey<void()> kLedgerDataUpload{"persons.ledgerDataUpload"};

// The document behind a statement row of one ledger kind, opened for viewing
// or change; gives whether it posted.
using StatementRowWindow = WindowKey<bool(const StatementBook& book, const StatementRow& row)>;
// The key of a kind letter ("n", "c", "*" ...); null for a letter no entry
// writes, whose rows open nothing.
const StatementRowWindow* statementRowWindow(const QString& kind);

// The project picker of the construction edition: the chosen project's code
// and name, nothing when cancelled. Provided in that edition only.
struct PickedProject {
  qint64 id = 0;
  QString name;
};
inline const WindowKey<std::optional<PickedProject>()> kProjectPicker{"construction.projectPicker"};
