/*
 * Keeps the bank accounts: lists them, creates, renames and deletes them, and posts opening
 * balances, charges and fund transfers. Cheques, journals, expenses and ledger descriptions refer
 * to an account by its name rather than its code, so a rename or delete must rewrite those tables
 * in the same transaction as the account's own row. The interactive commands gather every answer
 * first and open a transaction only afterwards, so no transaction waits on an input box. Changes
 * are announced through ChangeNotifier after the commit, so listeners that reload find the
 * finished rows.
 */
#include "banking/bank_accounts.h"

#include <QSqlQuery>

#include "banking/banking_texts.h"
#include "banking/cheque_writers.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/opening_balances.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace {

// The order is a contract with readAccount, which takes these columns by position 0 to 4; a column
// added in the middle shifts the values of those after it.
const QString kBankColumns = QStringLiteral("code,Esmbank,shhesab,moojodi,initBalance");

BankAccount readAccount(const QSqlQuery& q) {
  BankAccount a;
  a.code = q.value(0).toLongLong();
  a.name = q.value(1).toString();
  a.accountNumber = q.value(2).toString();
  a.balance = q.value(3).toDouble();
  a.openingBalance = q.value(4).toDouble();
  return a;
}

// The text of `where` goes into the statement as it stands, so callers pass fixed text with
// question marks and put the data in `values`. Only the first row found is read; no row gives
// nullopt.
std::optional<BankAccount> readOne(Database& db, const QString& where, const QVariantList& values) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kBankColumns + QStringLiteral(" FROM bank WHERE ") + where, values);
  if (!q.next()) return std::nullopt;
  return readAccount(q);
}

// Another account of the name (any but `exceptCode`).
bool nameTaken(Database& db, const QString& name, qint64 exceptCode = 0) {
  // For a new account exceptCode stays 0. A rename passes the account's own code, so keeping the
  // name and changing only the number is not taken for a duplicate.
  return db.scalar(QStringLiteral("SELECT count(*) FROM bank WHERE Esmbank=? AND code<>?"), {name, exceptCode})
             .toLongLong() > 0;
}

// A one-line journal row of the bank book without an amount: a note of the
// bank's name.
void bankNoteRow(const PostingContext& ctx, const NoteMoment& at, const QString& amal, const QString& sharh,
                 const QString& other) {
  insertNoteRow(ctx.db, at, words::bookBank(), amal, sharh, ctx.user, other);
}

// The amount an input box gave; nothing for Cancel.
std::optional<double> askAmount(const QString& caption, const QString& prompt, bool decimalsAllowed,
                                const QString& defaultText) {
  // Zero and negative amounts are valid answers, which is why Cancel is told apart by nullopt and
  // not by 0. Callers must test the optional before using the amount.
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = prompt;
  r.format = snum_sprator;
  r.decimalsAllowed = decimalsAllowed;
  r.defaultText = defaultText;
  const QString answer = inputBox(r);
  if (answer.isEmpty()) return std::nullopt;
  try {
    return toFloat(answer);
  } catch (const ConversionError&) {
    return std::nullopt;  // the box lets only amounts through
  }
}

// A text of the account stored into the column `column` of `bank`: the box
// takes no more than the column holds.
QString askText(const QString& caption, const QString& prompt, const QString& column,
                const QString& defaultText = QString()) {
  // The answer is trimmed, so a box left with only spaces looks the same as Cancel: an empty
  // string, on which the callers stop.
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = prompt;
  r.format = stext;
  r.defaultText = defaultText;
  r.maxDigits = textColumnSize(QStringLiteral("bank"), column);
  return inputBox(r).trimmed();
}

// The name is the key every cheque, transfer and journal row of the account
// carries and the number is copied onto its cheques: longer than their
// columns, they are refused, never cut.
std::optional<QString> bankTextRefusal(const QString& name, const QString& accountNumber) {
  // The name is checked before the number, so when both are too long the user hears of the name
  // first. nullopt means that both fit.
  const QString bank = QStringLiteral("bank");
  if (!fitsColumn(bank, QStringLiteral("Esmbank"), name))
    return banktext::bankNameTooLong(textColumnSize(bank, QStringLiteral("Esmbank")));
  if (!fitsColumn(bank, QStringLiteral("shhesab"), accountNumber))
    return banktext::accountNumberTooLong(textColumnSize(bank, QStringLiteral("shhesab")));
  return std::nullopt;
}

QString nameColumn() { return QStringLiteral("Esmbank"); }
QString numberColumn() { return QStringLiteral("shhesab"); }

// The opening balances take decimals whatever the setting says.
constexpr bool kOpeningBalanceDecimals = true;

// The descriptions of a paid cheque on the persons' ledgers begin with these
// words, the bank's name and the cheque's due date.
QString paidChequeSharh() { return QStringLiteral("پرداخت") + QStringLiteral(" چك "); }

// Rewrites the descriptions of the account's paid cheques on the ledger
// `table`: only rows of kind "c" whose key is a paid cheque of this account
// and whose description begins with the words, the old name and that
// cheque's due date.
void renameBankInLedger(Database& db, const QString& table, const QString& oldName, const QString& newName) {
  // Paid cheques are gathered from both cheque tables, leaving out transfers, and joined to the
  // ledger rows by the cheque's code. The seven values follow the question marks in order: three
  // for each half of the union, then the ledger's kind.
  const QString paid = words::paid();
  const QString transfer = words::chequeTransfer();
  QSqlQuery q = db.query(
      QStringLiteral("SELECT l.fchcode, l.sharh, c.tarikh FROM ") + checkedIdentifier(table) +
          QStringLiteral(" l JOIN (SELECT code, tarikh FROM checkk WHERE kind=? AND bank=? AND status<>? "
                         "UNION ALL SELECT code, tarikh FROM bcheckk WHERE kind=? AND bank=? AND status<>?) c "
                         "ON c.code=l.fchcode WHERE l.kind=?"),
      {paid, oldName, transfer, paid, oldName, transfer, QStringLiteral("c")});
  // The new texts are collected first and written after the reading ends, because the updates
  // change the very table the select is reading.
  struct Rewrite {
    qint64 fchcode;
    QString oldSharh;
    QString newSharh;
  };
  QList<Rewrite> rewrites;
  // The name and the due date follow each other without a separator. For bank A renamed to B and a
  // cheque due 1403/02/01, the head is the paid words and "A"; the row must go on with
  // "1403/02/01", and everything after the head is kept, giving the paid words, "B", the date and
  // the old ending.
  const QString oldHead = paidChequeSharh() + oldName;
  while (q.next()) {
    const QString sharh = q.value(1).toString();
    // Demanding the date straight after the name keeps a short name from matching a description in
    // which it is only the beginning of a longer one, and leaves descriptions worded otherwise
    // alone.
    if (!sharh.startsWith(oldHead + q.value(2).toString())) continue;
    rewrites.append({q.value(0).toLongLong(), sharh, paidChequeSharh() + newName + sharh.mid(oldHead.size())});
  }
  // Ends the select before the updates below begin on the same table.
  q.finish();
  // A longer name is cut with the description's end, as a posting cuts it.
  for (const Rewrite& r : rewrites)
    TableWriter::of(db).update(
        table, {setTo(QStringLiteral("sharh"), cutToColumn(table, QStringLiteral("sharh"), r.newSharh))},
        {eq(QStringLiteral("fchcode"), r.fchcode), eq(QStringLiteral("kind"), QStringLiteral("c")),
         eq(QStringLiteral("sharh"), r.oldSharh)});
}

// When the guard refuses with an AppError the answer is no, so opening balances stay closed in
// doubt. Exceptions of other types still reach the caller.
bool isFirstYear(Database& db) {
  try {
    return FiscalYearGuard::isFirstYearActive(db);
  } catch (const AppError&) {
    return false;
  }
}

}  // namespace

std::vector<BankAccount> readBankAccounts(Database& db) {
  std::vector<BankAccount> rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kBankColumns + QStringLiteral(" FROM bank ORDER BY Esmbank"));
  while (q.next()) rows.push_back(readAccount(q));
  return rows;
}

std::optional<BankAccount> readBankAccount(Database& db, qint64 code) {
  return readOne(db, QStringLiteral("code=?"), {code});
}

std::optional<BankAccount> findBankByName(Database& db, const QString& name) {
  return readOne(db, QStringLiteral("Esmbank=?"), {name});
}

QStringList bankTables() { return {QStringLiteral("bank")}; }

// ---------------------------------------------------------------- the list

QColor bankRowColour(double balance) {
  // The test for zero is exact: -1 is red, 0 is yellow, and a remainder of 0.001 counts as
  // positive. A positive balance gives an invalid QColor, which the model turns into no background
  // at all.
  if (balance < 0) return QColor(255, 130, 130);
  if (balance == 0) return QColor(255, 255, 151);
  return QColor();
}

BankListModel::BankListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The rows are read before the reset begins, so a read that throws leaves the model with its old
// rows and no reset half open.
void BankListModel::fill(Database& db) {
  std::vector<BankAccount> rows = readBankAccounts(db);
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// An empty selection means the whole list, not a sum of 0. With balances 100, -30 and 50, no
// selection gives 120, and rows 0 and 1 give 70. Row numbers must lie within the current list.
double BankListModel::balanceSum(const QList<int>& rows) const {
  double sum = 0;
  if (rows.isEmpty())
    for (const BankAccount& a : rows_) sum += a.balance;
  else
    for (int r : rows) sum += account(r).balance;
  return sum;
}

int BankListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Rows can be dragged; the invalid index, which stands for the empty area of the view, gets no
// drag flag.
Qt::ItemFlags BankListModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

int BankListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBankColumnCount; }

QVariant BankListModel::data(const QModelIndex& index, int role) const {
  // After this check the row is within rows_, which account() needs. An unknown column is harmless
  // further down: it falls through the switch to an empty value.
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  const BankAccount& a = account(index.row());
  // Answered for whichever column is asked, so a view can recognise the account by its code after
  // a refill has moved it to another row.
  if (role == kListRowKeyRole) return a.code;
  if (role == Qt::BackgroundRole) {
    const QColor c = bankRowColour(a.balance);
    return c.isValid() ? QVariant(c) : QVariant();
  }
  // Without AlignAbsolute, Qt mirrors AlignLeft to the right in a right-to-left layout; balances
  // and account numbers stay on the left in both.
  if (role == Qt::TextAlignmentRole && (index.column() == kBankBalance || index.column() == kBankAccountNumber))
    return QVariant(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return QVariant();
  switch (index.column()) {
    // The position in the list counted from 1, not a stored value: it changes when accounts are
    // added, renamed or deleted.
    case kBankNumber: return QString::number(index.row() + 1);
    case kBankCode: return QString::number(a.code);
    case kBankName: return a.name;
    case kBankAccountNumber: return a.accountNumber;
    case kBankBalance: return formatAmount(a.balance);
  }
  return QVariant();
}

QVariant BankListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kBankNumber: return banktext::colNumber();
    case kBankCode: return banktext::colCode();
    case kBankName: return banktext::colName();
    case kBankAccountNumber: return banktext::colAccountNumber();
    case kBankBalance: return banktext::colBalance();
  }
  return QVariant();
}

// ---------------------------------------------------------------- shared

bool mayChangeBanks() {
  // The session refuses by throwing; here that becomes a message and false, so callers only have
  // to return. Since it may show a box, call it where an answer to the user is wanted.
  try {
    Session::instance().requireChangeDelete();
    return true;
  } catch (const AppError& refusal) {
    inform(banktext::banksCaption(), refusal.text(), {.fontSize = 9});
    return false;
  }
}

void showBankSaveError(const std::exception& error) {
  failWith(banktext::errorCaption(), banktext::saveFailed() + QLatin1Char('\r'), error, {.fontSize = 9});
}

// ---------------------------------------------------------------- creating

bool createBankAccount(const PostingContext& ctx, const NewBankAccount& a, BankSource source) {
  // The checks of newBankCommand are made again here because the function can also be called
  // without that dialog. `source` changes only the wording for a name already in use. Everything
  // that can be refused is tested before the transaction opens.
  Database& db = ctx.db;
  if (a.name == QLatin1String("-")) {
    inform(QString(), banktext::badBankName());
    return false;
  }
  if (const std::optional<QString> refusal = bankTextRefusal(a.name, a.accountNumber)) {
    warn(banktext::newBankCaption(), *refusal);
    return false;
  }
  if (nameTaken(db, a.name)) {
    warn(banktext::newBankCaption(),
         banktext::bankExists(a.name) + (source == BankSource::Window ? banktext::nothingWritten() : QString()),
         {.fontSize = 8});
    return false;
  }
  // A new account needs no right: whoever makes it in the first year gives
  // it its opening balance. Only a later change of that balance is the
  // administrator's.
  if (a.openingBalance != 0 && !isFirstYear(db)) {
    inform(QString(), banktext::openingBalanceFirstYearOnly(), {.fontSize = 10});
    return false;
  }
  try {
    BooksTransaction tx(db);
    // The account's row has to exist first: setBankInitialBalance is given only the name and the
    // amount, no code. The row, the journal note and the opening balance are committed together,
    // so a failure in one leaves before the commit.
    insertBank(db, QStringLiteral("bank"), a.name, a.accountNumber, 0, QStringLiteral("0"));
    bankNoteRow(ctx, tx.noteMoment(ctx), words::opAdd(), banktext::bankDefinedJournal() + a.name, a.name);
    setBankInitialBalance(ctx, a.name, a.openingBalance);
    tx.commit();
  } catch (const std::exception& e) {
    showBankSaveError(e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("bank"), QStringLiteral("sandoogh"), QStringLiteral("mashkhas2"),
                             QStringLiteral("ashkhas2")},
                            true});
  return true;
}

// Each answer is checked as soon as the checks can be made, so the user does not type an opening
// balance for a name that will be refused. Cancel or a blank answer at the name or number ends the
// command without a message.
bool newBankCommand(const PostingContext& ctx) {
  const QString caption = banktext::newBankCaption();
  const QString name = askText(caption, banktext::bankNamePrompt(), nameColumn());
  if (name.isEmpty()) return false;
  if (name == QLatin1String("-")) {
    inform(QString(), banktext::badBankName());
    return false;
  }
  const QString account = askText(caption, banktext::newAccountPrompt(), numberColumn());
  if (account.isEmpty()) return false;
  if (const std::optional<QString> refusal = bankTextRefusal(name, account)) {
    warn(caption, *refusal);
    return false;
  }
  if (nameTaken(ctx.db, name)) {
    warn(caption, banktext::bankExists(name) + banktext::nothingWritten(), {.fontSize = 8});
    return false;
  }
  // Outside the first year the question is left out and 0 is passed on, which createBankAccount
  // accepts in every year.
  double opening = 0;
  if (isFirstYear(ctx.db)) {
    const std::optional<double> typed =
        askAmount(caption, banktext::openingBalancePrompt(), kOpeningBalanceDecimals, QStringLiteral("0"));
    if (!typed) return false;
    opening = *typed;
  }
  return createBankAccount(ctx, {name, account, opening}, BankSource::Window);
}

// ---------------------------------------------------------------- renaming

bool renameBankAccount(const PostingContext& ctx, const BankAccount& shown, const QString& newName,
                       const QString& newAccountNumber) {
  // The right is checked here as well as in renameBankCommand, so a direct caller cannot go round
  // it. An empty name returns false without a message.
  if (!mayChangeBanks()) return false;
  if (newName.isEmpty()) return false;
  if (newName == QLatin1String("-")) {
    inform(QString(), banktext::badBankName());
    return false;
  }
  if (const std::optional<QString> refusal = bankTextRefusal(newName, newAccountNumber)) {
    warn(banktext::changeBankCaption(), *refusal);
    return false;
  }
  Database& db = ctx.db;
  if (nameTaken(db, newName, shown.code)) {
    warn(banktext::changeBankCaption(), banktext::bankExists(newName) + banktext::nothingWritten(), {.fontSize = 8});
    return false;
  }
  // The searches below go by the name as it was shown. The update of the account's row demands
  // that same name, so they cannot run for an account whose name has changed since.
  const QString oldName = shown.name;
  const QString paid = words::paid();
  const QString transfer = words::chequeTransfer();
  try {
    BooksTransaction tx(db);
    const NoteMoment d = tx.noteMoment(ctx);
    // The account as the list showed it: renamed by another user meanwhile, nothing is written.
    TableWriter& w = tx.writer();
    // Code and old name must both match. If another user has renamed A to C, a rename of A to B
    // finds no row and ends in the refusal, before any of the dependent tables is touched.
    w.update(QStringLiteral("bank"), {setTo(nameColumn(), newName), setTo(numberColumn(), newAccountNumber)},
             {eq(QStringLiteral("code"), shown.code), eq(nameColumn(), oldName)}, NoRow::ChangedOrDeleted, newName);
    // The ledgers first: they find the paid cheques by the old name.
    if (newName != oldName)
      for (const char* ledger : {"ashkhas", "bashkhas", "ashkhas2", "bashkhas2"})
        renameBankInLedger(db, QLatin1String(ledger), oldName, newName);
    // Journal rows carry the bank's name in this column, as the bank rows of postBankCharge do,
    // and are found by an exact match with the old name.
    for (const char* journal : {"sandoogh", "bsandoogh"})
      w.update(QLatin1String(journal), {setTo(QStringLiteral("B_darsad_other"), newName)},
               {eq(QStringLiteral("B_darsad_other"), oldName)});
    // A cheque holds a copy of both the name and the number, so the two are written together, even
    // when only the number has changed.
    const QList<Assignment> drawnOn{setTo(QStringLiteral("bank"), newName),
                                    setTo(QStringLiteral("shhesab"), newAccountNumber)};
    for (const char* cheques : {"checkk", "bcheckk"}) {
      // The first two updates divide the rows by status, so neither hides rows from the other
      // although both search for the old name they replace. The third works on another column,
      // bankhesab, and a cheque can be changed by it as well.
      const QString t = QLatin1String(cheques);
      // The business's own cheques drawn on the account, and the transfers
      // paid from it or received into it.
      w.update(t, drawnOn,
               {eq(QStringLiteral("kind"), paid), eq(QStringLiteral("bank"), oldName),
                Condition{QStringLiteral("status"), QStringLiteral("<>"), transfer}});
      w.update(t, drawnOn, {eq(QStringLiteral("bank"), oldName), eq(QStringLiteral("status"), transfer)});
      // Cheques deposited into or passed through the account; a spent
      // cheque keeps its payee there, whatever the payee's name.
      w.update(t, {setTo(QStringLiteral("bankhesab"), newName)},
               RowFilter{QStringLiteral("bankhesab=? AND status IN (?,?)"),
                         {oldName, words::chequeDeposited(), words::chequePassed()}});
    }
    // The match is on the whole text, exactly as postBankCharge composes it from the charge words
    // and the bank's name. A change to that wording there must be made here and in the delete too,
    // or the rows are no longer found.
    for (const char* expenses : {"hazineh", "bhazineh"})
      w.update(QLatin1String(expenses), {setTo(QStringLiteral("sharh"), banktext::bankChargeSharh() + newName)},
               {eq(QStringLiteral("kind"), words::expenseBank()),
                eq(QStringLiteral("sharh"), banktext::bankChargeSharh() + oldName)});
    bankNoteRow(ctx, d, words::opChange(), banktext::bankRenamedJournal(oldName, newName), newName);
    tx.commit();
  } catch (const std::exception& e) {
    showBankSaveError(e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("bank"), QStringLiteral("sandoogh"), QStringLiteral("bsandoogh"),
                             QStringLiteral("checkk"), QStringLiteral("bcheckk"), QStringLiteral("hazineh"),
                             QStringLiteral("bhazineh"), QStringLiteral("ashkhas"), QStringLiteral("bashkhas"),
                             QStringLiteral("ashkhas2"), QStringLiteral("bashkhas2")},
                            false});
  return true;
}

// The right is asked for before the boxes, so nobody types a name in vain. The boxes start with
// the current values; accepting the old name and changing the number is a valid rename.
bool renameBankCommand(const PostingContext& ctx, const BankAccount& shown) {
  if (!mayChangeBanks()) return false;
  const QString caption = banktext::changeBankCaption();
  const QString name = askText(caption, banktext::bankNamePrompt(), nameColumn(), shown.name);
  if (name.isEmpty()) return false;
  if (name == QLatin1String("-")) {
    inform(QString(), banktext::badBankName());
    return false;
  }
  const QString account = askText(caption, banktext::changeAccountPrompt(), numberColumn(), shown.accountNumber);
  if (account.isEmpty()) return false;
  return renameBankAccount(ctx, shown, name, account);
}

// ---------------------------------------------------------------- deleting

BankDeleteResult deleteBankAccounts(const PostingContext& ctx, const QList<BankAccount>& accounts) {
  // `asked` stays false when the right is missing, the list is empty or the user says No; callers
  // can tell these from a run in which accounts were kept. Each account has its own transaction,
  // so of three accounts with one refused, two are still deleted: deleted 2, kept 1.
  BankDeleteResult result;
  if (!mayChangeBanks()) return result;
  if (accounts.isEmpty()) {
    warn(banktext::deleteBankCaption(), banktext::noBanksSelected(), {.fontSize = 8, .retry = true});
    return result;
  }
  const QString del = banktext::deleteCaption();
  if (!confirm(del, banktext::deleteQuestion(), DefaultAnswer::No, {.fontSize = 12})) return result;
  result.asked = true;

  Database& db = ctx.db;
  const QString paid = words::paid();
  const QString received = words::received();
  const QString transfer = words::chequeTransfer();
  for (const BankAccount& shown : accounts) {
    // Declared outside the try block so that the text outlives the transaction: the message box
    // must not wait for the user while a transaction is open.
    QString refusal;
    try {
      BooksTransaction tx(db);
      const NoteMoment d = tx.noteMoment(ctx);
      // The balance and the name are taken from the stored row, not from the list, which may be
      // older: a posting made since then could have moved the balance away from 0.
      const std::optional<BankAccount> account = readBankAccount(db, shown.code);
      // Deleted by another user meanwhile: the delete's own refusal.
      if (!account) throw AppError(deletedFirstText());
      const QString name = account->name;
      // Only asks whether a first row exists; the rows themselves are not read.
      auto any = [&](const QString& sql, const QVariantList& values) { return db.query(sql, values).next(); };
      // An exact comparison: a negative balance or a small remainder keeps the account just as a
      // large one does.
      if (account->balance != 0) {
        // The business's own cheques name the account in `bank`, received ones in `bankhesab`, so
        // the search pairs kind and column, in both cheque tables. Transfers are left out here and
        // looked for in the next step, which has its own message.
        refusal = banktext::balanceNotZero(name);
      } else if (any(QStringLiteral("SELECT code FROM checkk WHERE kind=? AND status<>? AND bank=? "
                                    "UNION ALL SELECT code FROM bcheckk WHERE kind=? AND status<>? AND bank=? "
                                    "UNION ALL SELECT code FROM checkk WHERE kind=? AND status<>? AND bankhesab=? "
                                    "UNION ALL SELECT code FROM bcheckk WHERE kind=? AND status<>? AND bankhesab=?"),
                     {paid, transfer, name, paid, transfer, name, received, transfer, name, received, transfer,
                      name})) {
        refusal = banktext::chequesOfBank(name);
      } else if (any(QStringLiteral("SELECT code FROM checkk WHERE status=? AND bank=? "
                                    "UNION ALL SELECT code FROM bcheckk WHERE status=? AND bank=?"),
                     {transfer, name, transfer, name})) {
        // Transfers received into the account or paid from it.
        refusal = banktext::transfersOfBank(name);
      } else {
        // The record is logged and the opening balance removed while the account's row is still
        // there; the row itself goes afterwards.
        logDeletedRecord(db, QStringLiteral("bank"), QString::number(account->code));
        deleteBankInitialBalance(ctx, tx, name);
        tx.writer().remove(QStringLiteral("bank"), {eq(QStringLiteral("code"), account->code)}, true);
        // The journal rows stay, with their amounts; only the reference to the bank is cleared, so
        // a later account of the same name does not take them over.
        for (const char* journal : {"sandoogh", "bsandoogh"})
          tx.writer().update(QLatin1String(journal), {setTo(QStringLiteral("B_darsad_other"), QString())},
                             {eq(QStringLiteral("B_darsad_other"), name)});
        // The expense stays in the books and its text changes to the wording without a bank.
        tx.writer().update(QStringLiteral("hazineh"),
                           {setTo(QStringLiteral("sharh"), banktext::bankChargeSharhWithoutBank())},
                           {eq(QStringLiteral("kind"), words::expenseBank()),
                            eq(QStringLiteral("sharh"), banktext::bankChargeSharh() + name)});
        bankNoteRow(ctx, d, words::opDelete(), banktext::bankDeletedJournal() + name, QString());
        tx.commit();
        ++result.deleted;
        // Skips the refusal message below, which is meant only for an account that was kept for a
        // reason found above.
        continue;
      }
    } catch (const std::exception& e) {
      showBankSaveError(e);
      ++result.kept;
      continue;
    }
    // Shown once the account's transaction has ended.
    warn(del, refusal, {.fontSize = 8});
    ++result.kept;
  }
  if (result.deleted > 0)
    ChangeNotifier::announce({{QStringLiteral("bank"), QStringLiteral("sandoogh"), QStringLiteral("bsandoogh"),
                               QStringLiteral("hazineh"), QStringLiteral("mashkhas2"), QStringLiteral("ashkhas2")},
                              false});
  // With several accounts, how many went and how many stayed.
  if (result.kept > 0 && accounts.size() > 1) inform(del, banktext::deleteCounts(result.deleted, result.kept));
  return result;
}

// ---------------------------------------------------------------- opening balance

bool mayChangeBankOpeningBalance(Database& db) {
  // The administrator's right is tested before the year, so another user is told about the right
  // and not about the fiscal year. Creating an account with an opening balance does not pass
  // through here.
  if (!Session::instance().isAdministrator()) {
    inform(QString(), sessiontext::onlyAdminAction(), {.fontSize = 10});
    return false;
  }
  if (!isFirstYear(db)) {
    inform(QString(), banktext::openingBalanceFirstYearOnly(), {.fontSize = 10});
    return false;
  }
  return true;
}

bool changeBankOpeningBalanceCommand(const PostingContext& ctx, const BankAccount& shown) {
  Database& db = ctx.db;
  if (!mayChangeBankOpeningBalance(db)) return false;
  // Read again so that the box offers the opening balance now stored and the posting uses the
  // current name; the shown account gives only its code.
  const std::optional<BankAccount> stored = readBankAccount(db, shown.code);
  if (!stored) {
    fail(banktext::errorCaption(), deletedFirstText());
    return false;
  }
  const std::optional<double> amount = askAmount(banktext::changeBankCaption(), banktext::newOpeningBalancePrompt(),
                                                 kOpeningBalanceDecimals, formatAmount(stored->openingBalance));
  if (!amount) return false;
  try {
    BooksTransaction tx(db);
    setBankInitialBalance(ctx, stored->name, *amount);
    tx.commit();
  } catch (const std::exception& e) {
    showBankSaveError(e);
    return false;
  }
  ChangeNotifier::announce(
      {{QStringLiteral("bank"), QStringLiteral("sandoogh"), QStringLiteral("mashkhas2"), QStringLiteral("ashkhas2")},
       false});
  return true;
}

// ---------------------------------------------------------------- charges and income

void postBankCharge(const PostingContext& ctx, const BankCharge& c, const QString& amal) {
  // Errors are left to the caller, unlike in the functions that return false. Both cash rows and
  // the expense row carry the one moment that tx.check returns, so they stand together by date.
  Database& db = ctx.db;
  // A charge of 500 moves the bank by -500 and writes -500 in the bank book and 500 in the expense
  // book; an income of 500 does the opposite. The two cash rows always cancel out.
  const int bankSign = c.income ? 1 : -1;
  const QString word = c.income ? banktext::incomeWord() : banktext::chargeWord();
  const QString pardar = c.income ? words::pardarIncome() : words::pardarExpense();
  BooksTransaction tx(db);
  const PostingMoment d = tx.check(ctx.nowDateTime());
  moveBankBalance(db, eq(QStringLiteral("code"), c.bankCode), bankSign * c.amount, c.bankName);
  ExpenseRow row;
  row.code = nextHazinehID(db).toLongLong();
  row.kind = words::expenseBank();
  // Stored without the bank's sign: whether the row is income or expense is told by `pardar`, so a
  // report must read the two together.
  row.mablagh = c.amount;
  row.sharh = banktext::bankChargeSharh() + c.bankName;
  row.pardar = pardar;
  insertExpenseRow(db, QStringLiteral("hazineh"), d, row);
  // Both cash rows share this text; the bank's row adds a hyphen and the bank's name, and the
  // expense row leaves the name out, in the text and in the last field.
  const QString sharh = banktext::asWord() + word + QLatin1Char(' ') + QLatin1Char('-') + c.description;
  insertCashRow(db, d, {amal, sharh + QLatin1Char('-') + c.bankName, bankSign * c.amount, words::bookBank(), pardar,
                     ctx.user, c.bankName});
  insertCashRow(db, d, {amal, sharh, -bankSign * c.amount, words::bookExpense(), words::noDirection(), ctx.user,
                     QString()});
  tx.commit();
}

bool bankChargeCommand(const PostingContext& ctx, const BankAccount& account, bool income) {
  const QString word = income ? banktext::incomeWord() : banktext::chargeWord();
  const QString caption = word + QLatin1Char('-') + account.name;
  const std::optional<double> amount =
      askAmount(caption, banktext::chargeAmountPrompt(word), startupSettings().decimalsAllowed, QStringLiteral("0"));
  if (!amount) return false;
  if (!confirmAmount(shortestDecimal(*amount), caption)) return false;
  // A negative amount is accepted as a reversal and marked with the delete word. A charge of -500
  // gives -1 times -500, so the bank gets 500 back.
  const QString amal = *amount < 0 ? words::opDelete() : words::opAdd();
  InputBoxRequest ask;
  ask.caption = caption;
  ask.prompt = banktext::chargeDescriptionPrompt(word);
  ask.format = stext;
  // Accepting the box unchanged stores the description "0"; only an emptied box or Cancel abandons
  // the posting.
  ask.defaultText = QStringLiteral("0");
  const QString description = inputBox(ask).trimmed();
  if (description.isEmpty()) return false;
  try {
    postBankCharge(ctx, {account.code, account.name, income, *amount, description}, amal);
  } catch (const std::exception& e) {
    showBankSaveError(e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("bank"), QStringLiteral("hazineh"), QStringLiteral("sandoogh")}, true});
  return true;
}

// ---------------------------------------------------------------- fund transfers

std::optional<QString> fundTransferRefusal(std::optional<qint64> otherId, qint64 bankCode, const QString& docNum) {
  // The missing side is tested first because the comparison after it reads the optional's value.
  // nullopt means that nothing stands against the transfer; a document number of spaces counts as
  // missing.
  if (!otherId) return banktext::noOtherSide();
  if (*otherId == bankCode) return banktext::sameAccounts();
  if (docNum.trimmed().isEmpty()) return banktext::noDocumentNumber();
  return std::nullopt;
}

// `t` is a copy, and its `amal` and `dateTime` are overwritten here, so the caller need not fill
// them. The two sides are not compared here; fundTransferRefusal has to be asked beforehand.
bool runFundTransfer(const PostingContext& ctx, FundTransfer t, const QString& caption) {
  if (!confirmAmount(shortestDecimal(t.amount), caption)) return false;
  t.amal = t.amount < 0 ? words::opDelete() : words::opAdd();
  // Taken after the confirmation, so the time the box stood open does not make the posting's
  // moment older.
  t.dateTime = ctx.nowDateTime();
  try {
    postFundTransfer(ctx, t);
  } catch (const std::exception& e) {
    showBankSaveError(e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("bank"), QStringLiteral("asandooghs"), QStringLiteral("sandoogh"),
                             QStringLiteral("BankBalanceChg")},
                            true});
  return true;
}
