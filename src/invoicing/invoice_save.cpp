#include "invoicing/invoice_save.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/cheque_writers.h"
#include "banking/settlement_postings.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/installments.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/invoice_store.h"
#include "invoicing/row_discounts.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/stored_invoice.h"

namespace {

bool isZeroText(double amount) { return formatAmount(amount) == QLatin1String("0"); }

// The price column a row's price goes to, by kind and the window's sale price
// column; "j" writes none.
QChar priceLetter(InvoiceKind kind, const SaveChoices& choices) {
  if (choices.stockPriceRule == StockPriceRule::NoChange) return QLatin1Char('j');
  if (kind == InvoiceKind::Purchase || kind == InvoiceKind::SalesReturn) return QLatin1Char('k');
  switch (choices.priceColumn) {
    case 1: return QLatin1Char('g');
    case 2: return QLatin1Char('h');
    case 3: return QLatin1Char('i');
    default: return QLatin1Char('f');
  }
}

struct PersonRead {
  bool found = false;
  QString group;
  QString code;
};

PersonRead readPerson(Database& db, const QString& person) {
  PersonRead p;
  const QVariantList r = db.firstRow(QStringLiteral("SELECT gooroh, code FROM mashkhas WHERE esm = ?"), {person});
  if (!r.isEmpty()) {
    p.found = true;
    p.group = r.at(0).toString();
    p.code = r.at(1).toString();
  }
  return p;
}

double installmentSum(const QList<InstallmentRow>& rows) {
  double s = 0;
  for (const InstallmentRow& r : rows) s += r.amount;
  return s;
}

// How an invoice names its parts in the day book: `lead` is "فاكتور" + kind
// word + number + "-".
SettlementPostingTexts invoicePartTexts(const QString& lead, const QString& direction, const QString& currencyWord) {
  SettlementPostingTexts t;
  t.cheque = [=](const formcheckh& c) {
    return lead + settletext::chequeSharh() + direction + QLatin1Char(' ') + c.bank + c.tarikhcheck +
           QLatin1Char('-') + c.shoomarehch;
  };
  t.spentCheque = [=](const formcheckh& c) {
    return lead + settletext::spentChequeSharh() + c.bank + c.tarikhcheck + QLatin1Char('-') + c.shoomarehch;
  };
  t.transfer = [=](const formcheckh& c, bool throughCash) {
    const QString head = lead + settletext::transferSharh() + direction;
    if (throughCash) return head + c.tarikhcheck + QLatin1Char('-') + c.shoomarehch + QLatin1Char('-') + c.sharh;
    return head + QLatin1Char(' ') + c.bank + c.tarikhcheck + QLatin1Char('-') + c.shoomarehch;
  };
  t.otherAccount = [=](const OtherAccountPosting& p) { return lead + settletext::otherPersonSharh() + p.person; };
  t.voucherLead = lead;
  t.currencyWord = currencyWord;
  t.spentRefusal = {settletext::chequeCannotBeSpent(), settletext::chequeAlreadyLead()};
  return t;
}

}  // namespace

double perUnitRowDiscount(double rowDiscount, double quantity, double ratio) {
  if (quantity == 0 || ratio == 0) return 0;
  const double u = roundHalfEven(rowDiscount / quantity / ratio);
  return u < 10 ? 0 : u;
}

double averageStockPrice(double storedPrice, double stock, double price, double u, double quantity, double ratio,
                         bool decimals) {
  const double s = std::max(stock, 0.0);
  const double v = ratio * quantity + s;
  if (v == 0) return storedPrice;
  const double average = (storedPrice * s + (price - u * ratio) * quantity) / v;
  return roundTo(average, decimals ? 3 : 0);
}

namespace {

bool invoicePassesSaveChecks(Database& db, const InvoiceToSave& invoice, Settlement& settlement,
                             const QString& caption) {
  const SettlementRequest& r = invoice.request;
  const MsgOptions small{.fontSize = 9};
  try {
    if (!r.newInvoice && !Session::instance().mayChangeDelete()) {
      inform(caption, sessiontext::changeDeleteRefused(), small);
      return false;
    }
    // A stored invoice that may not go (archived, a cheque moved on) is
    // refused here, before the transaction, rather than while it is open.
    if (!r.newInvoice) {
      const QString refusal = storedInvoiceRefusal(db, r.choices.fakCode.toLongLong(), false);
      if (!refusal.isEmpty()) {
        warn(settletext::removeCaption(), refusal);
        return false;
      }
    }
    const PersonRead person = readPerson(db, r.person);
    if (r.person != words::personDefault() && !r.person.isEmpty() && !r.person.endsWith(QLatin1Char('_')) &&
        person.code != r.personCode) {
      inform(caption, settletext::personWrong(), small);
      return false;
    }
    double remainder = settlement.remainder(r.total);
    if (!isZeroText(remainder) && person.group.isEmpty()) {
      inform(caption, settletext::wholeMustBeSettled(), small);
      return false;
    }
    if (!r.installments.isEmpty()) {
      const double sum = installmentSum(r.installments);
      const double due = settlement.sum(QLatin1Char('k')) + remainder;
      if (!isZeroText(sum - due) &&
          !confirm(caption,
                   settletext::installmentsMismatch() + formatAmount(sum) + QLatin1Char('\r') +
                       settletext::invoiceRemainderLead() + formatAmount(due),
                   DefaultAnswer::Yes, {.fontSize = 12}))
        return false;
    }
    if (!isZeroText(remainder)) {
      if (r.person == words::personDefault() || r.personCode == QLatin1String("-1")) {
        warn(caption, settletext::mustBeSettled());
        return false;
      }
      const QString side = sideWord(moneyIsPaid(r.kind) ? SettlementDirection::Paid : SettlementDirection::Received);
      if (r.installments.isEmpty() &&
          !confirm(caption,
                   settletext::remainderToAccountLead() + side + QStringLiteral("ی") + QLatin1Char('\r') + r.person +
                       settletext::remainderToAccountMiddle() + QLatin1Char('\r') + settletext::goOnQuestion(),
                   DefaultAnswer::Yes, {.fontSize = 12}))
        return false;
      settlement.addToSideLine(remainder);
      remainder = settlement.remainder(r.total);
    }
    if (r.rows.empty()) {
      warn(QString(), settletext::noRows(), {.fontSize = 11});
      return false;
    }
  } catch (const std::exception& e) {
    warn(caption, failureText(settletext::processError(), e), small);
    return false;
  }
  return true;
}

}  // namespace

std::optional<CheckedInvoice> checkBeforeSave(Database& db, const InvoiceToSave& invoice, Settlement& settlement,
                                              const QString& caption) {
  if (!invoicePassesSaveChecks(db, invoice, settlement, caption)) return std::nullopt;
  return CheckedInvoice(invoice, settlement.values());
}

namespace {

// One invoice being written: what each writer of its rows reads.
struct InvoiceWriting {
  const PostingContext& ctx;
  const SettlementRequest& r;
  PostingMoment d;  // the save's date-time
  PostingMoment k;  // the invoice's own date-time (a change keeps the stored one)
  QString kindWord{};
  bool received = true;
  QString direction{};  // of its payments
  QString opposite{};  // of its own row
  double l = 1;  // L: the settlement's parts
  double m = -1;  // M: the invoice's own row and its goods
  QString amal{};
  qint64 fakcode = 0;
  qint64 number = 0;
  QString personCode{};

  Database& db() const { return ctx.db; }
  QString numberText() const { return QString::number(number); }
  // "فاكتور " + kind word + number
  QString label() const { return settletext::invoiceSharhLead() + kindWord + numberText(); }
  // "فاكتور" + kind word + number
  QString tight() const { return settletext::invoiceWord() + kindWord + numberText(); }
  void journal(const QString& sharh, double amount, const QString& book, const QString& karkard,
               const QString& other = QString()) const {
    insertCashRow(ctx.db, d, {amal, sharh, amount, book, karkard, ctx.user, other});
  }
};

// What the rows add up to for the postings after them.
struct RowTotals {
  double rowDiscounts = 0;
  double wageSum = 0;
  double wagePercent = 0;  // the last row's
};

// The rows of `faktorl`, the stock of their goods and the price the stock is
// valued at.
RowTotals writeRowsAndStock(const InvoiceWriting& w) {
  Database& db = w.db();
  const SettlementRequest& r = w.r;
  const SaveChoices& choices = r.choices;
  RowTotals totals;
  const QChar letter = priceLetter(r.kind, choices);
  const bool purchaseDiscountOnStock = r.kind == InvoiceKind::Purchase && !w.ctx.buyRowDiscountAsIncome;
  // The stock rows in the order of their codes, whatever the order of the
  // invoice's rows.
  QList<qint64> stockCodes;
  for (const InvoiceLine& line : r.rows)
    if (!isNonStockGroup(line.group)) stockCodes << line.code;
  holdStockRows(db, stockCodes);
  for (const InvoiceLine& line : r.rows) {
    totals.rowDiscounts += line.discount;
    const bool stock = !isNonStockGroup(line.group);
    double p2 = line.price;
    double cost = line.costPrice;
    if (!stock) {
      if (r.kind == InvoiceKind::Purchase) {
        p2 = 0;
      } else {
        cost = 0;
        if (r.kind == InvoiceKind::SalesReturn) std::swap(p2, cost);
      }
    } else if (r.kind == InvoiceKind::SalesReturn) {
      std::swap(p2, cost);
    }
    InvoiceRow row = storedRow(line, w.fakcode, w.number, w.kindWord, r.person);
    row.ghymat = cost;
    row.ghymat_2 = p2;
    insertInvoiceRow(db, QStringLiteral("faktorl"), w.k, row, true);
    totals.wageSum += line.wageAmount;
    totals.wagePercent = line.wagePercent;
    if (!stock) continue;
    const double u = purchaseDiscountOnStock ? perUnitRowDiscount(line.discount, line.quantity, line.ratio) : 0;
    double price = 0;
    if (letter != QLatin1Char('j')) {
      if (choices.stockPriceRule == StockPriceRule::Today) {
        price = line.ratio == 0 ? line.price : line.price / line.ratio - u;
      } else {
        const bool buySide = r.kind == InvoiceKind::Purchase || r.kind == InvoiceKind::SalesReturn;
        QSqlQuery q = db.query(QStringLiteral("SELECT ") + QLatin1String(buySide ? "ghymat" : "ghymatf") +
                                   QStringLiteral(", tedad FROM anbar WHERE cod = ?"),
                               {line.code});
        double storedPrice = 0;
        double inStock = 0;
        if (q.next()) {
          storedPrice = q.value(0).toDouble();
          inStock = q.value(1).toDouble();
        }
        q.finish();
        price = averageStockPrice(storedPrice, inStock, line.price, u, line.quantity, line.ratio,
                                  choices.decimalsAllowed);
      }
    }
    updateStock(db, line.name, line.warehouse, w.m * line.quantity * line.ratio, price, letter);
  }
  return totals;
}

// The money the lines name outside the parts: cash, non-cash, discount, and
// what is left on the person's account.
struct InvoiceAmounts {
  double cash = 0;
  double nonCash = 0;
  double discount = 0;
  double person = 0;  // A
};

InvoiceAmounts invoiceAmounts(const SettlementRequest& r, const SettlementValues& settlement) {
  auto first = [&](QChar letter) {
    const int i = settlement.find(letter);
    return i >= 0 ? toFloat(settlement.lines.at(i).amount) : 0.0;
  };
  InvoiceAmounts a;
  a.cash = first(QLatin1Char('n'));
  a.nonCash = first(QLatin1Char('g'));
  a.discount = settlement.sum(QLatin1Char('t'));
  a.person = r.total - (settlement.sumAll() - settlement.sum(QLatin1Char('k')));
  return a;
}

// The invoice's own day-book row, the cash box, the non-cash row, the
// discount as an expense, and the person's balance with its ledger row.
void writeJournalAndPerson(const InvoiceWriting& w, const InvoiceAmounts& a) {
  Database& db = w.db();
  const SettlementRequest& r = w.r;
  const QString label = w.label();
  const QString personLabel = label + QLatin1Char('-') + r.person + settletext::codeTag() + w.personCode;
  w.journal(personLabel, w.m * r.total, words::bookInvoice(), w.opposite);
  if (a.cash != 0) {
    addCashBalance(db, w.l * a.cash);
    w.journal(label, w.l * a.cash, words::bookCash(), w.direction);
  }
  if (a.nonCash != 0) w.journal(label, w.l * a.nonCash, words::bookNonCash(), w.direction);
  if (a.discount != 0) {
    ExpenseRow e;
    e.code = nextHazinehID(db).toLongLong();
    e.kind = words::expenseDiscount();
    e.fakcode = w.fakcode;
    e.mablagh = a.discount;
    e.sharh = settletext::discountSharhLead() + w.kindWord + w.numberText();
    e.pardar = w.opposite;
    insertExpenseRow(db, QStringLiteral("hazineh"), w.k, e);
    w.journal(e.sharh, w.l * a.discount, words::bookExpense(), words::noDirection());
  }
  updateBalance(db, QStringLiteral("mashkhas"), r.person, w.l * a.person, w.d);
  LedgerRow ledger;
  ledger.fchcode = w.fakcode;
  ledger.kind = QStringLiteral("k");
  ledger.esmcode = r.person;
  ledger.sharh = w.tight();
  ledger.amount = w.l * a.person;
  insertLedgerRow(db, words::ledgerPersons(), w.k, ledger);
  if (a.person != 0) w.journal(personLabel, w.l * a.person, words::bookPersons(), words::noDirection());
}

// The header of `faktor01` and its row for the tax terminal.
void writeHeaderAndTaxRow(const InvoiceWriting& w, const InvoiceAmounts& a) {
  Database& db = w.db();
  const SettlementRequest& r = w.r;
  const SaveChoices& choices = r.choices;
  const qint64 identity = choices.invIden.isEmpty() ? w.fakcode : choices.invIden.toLongLong();
  const int taxState = checkInvoiceTaxState(r.newInvoice ? DocNew : DocChange, choices.taxStatus, false);
  InvoiceHeader h;
  h.fakcode = w.fakcode;
  h.kind = w.kindWord;
  h.faknum = w.number;
  h.esmcode = r.person;
  h.total = r.total;
  h.naghd = a.cash;
  h.mondeh = a.person;
  h.tozihat = r.description;
  h.gn = a.nonCash;
  h.invIden = identity;
  h.taxStatus = taxState;
  h.billType = choices.billType;
  insertInvoiceHeader(db, QStringLiteral("faktor01"), w.k, h);
  if (r.newInvoice || choices.invIden.isEmpty())
    ensureTaxTableRow(db, identity, w.k);
  else if (choices.taxStatus != TaxSentChanged && taxState == TaxSentChanged)
    ensureTaxTableRow(db, identity, w.d);
  if (choices.fromConvertor) insertConvertorDoc(db, w.fakcode, QStringLiteral("k"));
}

// The cheques, spent cheques, transfers, other persons' accounts and
// vouchers of the settlement.
void writeSettlementParts(const InvoiceWriting& w, const SettlementValues& settlement, const QString& currencyWord) {
  const QString tight = w.tight();
  SettlementDocument doc(w.d);
  doc.key = w.fakcode;
  doc.person = w.r.person;
  doc.voucherPerson = w.r.person;
  doc.spentTo = w.r.person;
  doc.direction = w.direction;
  doc.sign = w.l;
  doc.amal = w.amal;
  doc.user = w.ctx.user;
  doc.texts = invoicePartTexts(tight + QLatin1Char('-'), w.direction, currencyWord);
  doc.others.kind = QStringLiteral("k");
  doc.others.bookWord = words::bookPersons();
  doc.others.st = w.d.date();
  QList<OtherAccountPosting> others;
  for (const SettlementLine& s : settlement.lines)
    if (s.letter == QLatin1Char('s')) others.append({s.name, toFloat(s.amount), tight + QLatin1Char('-') + w.r.person});
  postSettlementParts(w.db(), doc, w.k, settlement.parts, others);
}

// The row discounts, the marketer's commission (given back) and the
// installments.
double writeDiscountsCommissionAndInstallments(const InvoiceWriting& w, BooksTransaction& tx, const RowTotals& rows,
                                               const InvoiceAmounts& a) {
  const SettlementRequest& r = w.r;
  if (rows.rowDiscounts != 0) {
    RowDiscountPosting p(w.d, w.k);
    p.pardar = w.opposite;
    p.factor = 1;
    p.total = rows.rowDiscounts;
    p.amal = w.amal;
    p.invoiceKind = w.kindWord;
    p.invoiceNumber = w.numberText();
    p.person = r.person;
    p.personCode = w.personCode;
    p.expenseSign = static_cast<int>(w.l);
    p.invoiceSign = static_cast<int>(w.m);
    postRowDiscounts(w.ctx, tx, p);
  }
  double commission = 0;
  if (r.marketer.isSet()) {
    MarketerPosting p(w.d, w.k);
    p.marketer = r.marketer;
    p.fakcode = w.fakcode;
    p.kindWord = w.kindWord;
    p.number = w.numberText();
    p.person = r.person;
    p.received = w.received;
    p.amal = w.amal;
    p.user = w.ctx.user;
    p.rowWageSum = rows.wageSum;
    p.lastRowPercent = rows.wagePercent;
    p.discount = a.discount;
    p.total = r.total;
    commission = postMarketerCommission(w.db(), p);
  }
  const QString installmentWord = w.received ? words::installmentReceive() : words::installmentPay();
  for (const InstallmentRow& i : r.installments)
    insertInstallment(w.db(), w.fakcode, w.personCode.toLongLong(), i.dueDate, i.amount,
                      i.settled ? QStringLiteral("True") : QStringLiteral("False"), installmentWord);
  return commission;
}

// Writes the invoice inside the caller's transaction `tx`, at `dateTime` (D),
// which `tx` checks (with the stored moment of a changed invoice). Nothing
// when the stored invoice of a change refused its removal (after its
// message): the caller rolls back. Raises AppError (a spent cheque moved on,
// a refused tax state, a closed year) and DbError.
std::optional<SavedInvoice> writeInvoice(const PostingContext& ctx, BooksTransaction& tx, const InvoiceToSave& invoice,
                                         const SettlementValues& settlement, const QString& dateTime) {
  Database& db = ctx.db;
  const SettlementRequest& r = invoice.request;
  const InvoiceKindInfo& info = kindInfo(r.kind);
  // Every row carries the moment of the save; a change first takes the stored
  // invoice away with rows of that moment, as a delete does.
  const PostingMoment d = r.newInvoice ? tx.check(dateTime) : tx.checkRemoval(dateTime);
  InvoiceWriting w{ctx, r, d, d};
  w.kindWord = info.word;
  w.received = !moneyIsPaid(r.kind);
  w.direction = w.received ? words::received() : words::paid();
  w.opposite = w.received ? words::paid() : words::received();
  w.l = w.received ? 1 : -1;
  w.m = -w.l;
  w.amal = words::opAdd();

  // The number of a new invoice, or the stored invoice of a change removed
  // with its postings.
  w.number = invoiceNumberValue(r.number);
  if (r.newInvoice) {
    // A typed number is held to the numbers' rule here too (the box and the
    // checks told it already): the numbers after it must fit.
    if (r.manualNumber) w.number = requireTypedInvoiceNumber(db, r.kind, r.number);
    else w.number = nextInvoiceNumber(db, info.counter).toLongLong();
  } else {
    w.amal = words::opChange();
    const qint64 stored = r.choices.fakCode.toLongLong();
    // The changed invoice keeps the date-time of its own header.
    const auto header = readStoredHeader(db, stored);
    if (header) w.k = tx.check(header->dateTime);
    // A number typed over the stored one is held to the same rule; the
    // stored one itself goes on as it is.
    if (header) {
      w.number = header->number;
      if (asciiDigits(r.number.trimmed()) != QString::number(header->number))
        w.number = requireTypedInvoiceNumber(db, r.kind, r.number);
    }
    if (!removeStoredInvoice(ctx, tx, stored, w.amal, w.d, false)) return std::nullopt;
  }
  w.fakcode = nextFakID(db).toLongLong();
  w.personCode = readPerson(db, r.person).code;

  const RowTotals rows = writeRowsAndStock(w);
  const InvoiceAmounts amounts = invoiceAmounts(r, settlement);
  writeJournalAndPerson(w, amounts);
  writeHeaderAndTaxRow(w, amounts);
  writeSettlementParts(w, settlement, invoice.currencyWord);
  SavedInvoice saved;
  saved.fakcode = w.fakcode;
  saved.number = w.number;
  saved.dateTime = w.k.text();
  saved.personAmount = amounts.person;
  saved.commission = writeDiscountsCommissionAndInstallments(w, tx, rows, amounts);
  return saved;
}

}  // namespace

std::optional<SavedInvoice> saveInvoice(const PostingContext& ctx, const InvoiceToSave& invoice,
                                        Settlement& settlement, const QString& caption) {
  const std::optional<CheckedInvoice> checked = checkBeforeSave(ctx.db, invoice, settlement, caption);
  if (!checked) return std::nullopt;
  return saveCheckedInvoice(ctx, *checked, caption);
}

std::optional<SavedInvoice> saveCheckedInvoice(const PostingContext& ctx, const CheckedInvoice& checked,
                                               const QString& caption) {
  const InvoiceToSave& invoice = checked.invoice();
  std::optional<SavedInvoice> saved;
  try {
    // The year's check of the save: where its transaction begins, holding
    // the year, so that a year closed or switched since the invoice window
    // checked it refuses the sale whole.
    BooksTransaction tx(ctx.db);
    tx.check(invoice.request.date);
    saved = writeInvoice(ctx, tx, invoice, checked.settlement(), ctx.nowDateTime());
    if (!saved) return std::nullopt;  // the stored invoice refused its removal, after its message
    tx.commit();
  } catch (const std::exception& e) {
    // A refusal (a closed year, the stored invoice changed or deleted by
    // another user) is told under the invoice's caption.
    if (!warnRefusal(caption, e)) failWith(settletext::errorCaption(), settletext::notSaved(), e, {.fontSize = 9});
    return std::nullopt;
  }
  ChangeNotifier::announce({{QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("anbar"),
                             QStringLiteral("sandoogh"), QStringLiteral("mashkhas"), QStringLiteral("ashkhas"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("hazineh"),
                             QStringLiteral("bon"), QStringLiteral("tghest")},
                            invoice.request.newInvoice});
  return saved;
}
