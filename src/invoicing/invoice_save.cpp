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
#include "foundation/messages.h"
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
  QSqlQuery q = db.query(QStringLiteral("SELECT gooroh, code FROM mashkhas WHERE esm = ?"), {person});
  if (q.next()) {
    p.found = true;
    p.group = q.value(0).toString();
    p.code = q.value(1).toString();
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

bool checkBeforeSave(Database& db, const InvoiceToSave& invoice, Settlement& settlement, const QString& caption) {
  const SettlementRequest& r = invoice.request;
  // Refused early, before any question; the save asks again inside its
  // transaction.
  try {
    FiscalYearGuard::canInsert_Edit(db, r.date);
  } catch (const AppError& e) {
    fail(caption, e.text());
    return false;
  }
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
    warn(caption, settletext::processError() + userErrorText(e), small);
    return false;
  }
  return true;
}

std::optional<SavedInvoice> writeInvoice(const PostingContext& ctx, const InvoiceToSave& invoice,
                                         const SettlementValues& settlement, const QString& dateTime) {
  Database& db = ctx.db;
  const SettlementRequest& r = invoice.request;
  const SaveChoices& choices = r.choices;
  const InvoiceKindInfo& info = kindInfo(r.kind);
  const QString kindWord = info.word;
  const bool received = !moneyIsPaid(r.kind);
  const QString direction = received ? words::received() : words::paid();
  const QString opposite = received ? words::paid() : words::received();
  const double l = received ? 1 : -1;  // L: the settlement's parts
  const double m = -l;  // M: the invoice's own row and its goods
  const QString& d = dateTime;

  SavedInvoice saved;
  QString amal = words::opAdd();
  QString k = d;
  saved.number = invoiceNumberValue(r.number);
  if (r.newInvoice) {
    if (!r.manualNumber) saved.number = nextInvoiceNumber(db, info.counter).toLongLong();
  } else {
    amal = words::opChange();
    const qint64 stored = choices.fakCode.toLongLong();
    // The changed invoice keeps the date-time of its own header.
    const auto header = readStoredHeader(db, stored);
    if (header) k = header->dateTime;
    if (!removeStoredInvoice(ctx, stored, amal, d, false)) return std::nullopt;
  }
  saved.dateTime = k;
  const qint64 fakcode = nextFakID(db).toLongLong();
  saved.fakcode = fakcode;
  const QString number = QString::number(saved.number);
  const QString personCode = readPerson(db, r.person).code;
  const QString label = settletext::invoiceSharhLead() + kindWord + number;  // "فاكتور " + kind + number
  const QString tight = settletext::invoiceWord() + kindWord + number;  // "فاكتور" + kind + number
  auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, {d, amal, sharh, amount, book, karkard, ctx.user, other});
  };

  // Rows, their stock and the price of their goods.
  double rowDiscounts = 0;
  double wageSum = 0;
  double wagePercent = 0;
  const QChar letter = priceLetter(r.kind, choices);
  const bool purchaseDiscountOnStock = r.kind == InvoiceKind::Purchase && !ctx.buyRowDiscountAsIncome;
  for (const InvoiceLine& line : r.rows) {
    rowDiscounts += line.discount;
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
    InvoiceRow row = storedRow(line, fakcode, saved.number, kindWord, k, r.person);
    row.ghymat = cost;
    row.ghymat_2 = p2;
    insertInvoiceRow(db, QStringLiteral("faktorl"), row, true);
    wageSum += line.wageAmount;
    wagePercent = line.wagePercent;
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
    updateStock(db, line.name, line.warehouse, m * line.quantity * line.ratio, price, letter);
  }

  const double cash = settlement.find(QLatin1Char('n')) >= 0
                          ? toFloat(settlement.lines.at(settlement.find(QLatin1Char('n'))).amount)
                          : 0;
  const double nonCash = settlement.find(QLatin1Char('g')) >= 0
                             ? toFloat(settlement.lines.at(settlement.find(QLatin1Char('g'))).amount)
                             : 0;
  const double discount = settlement.sum(QLatin1Char('t'));
  const double person = r.total - (settlement.sumAll() - settlement.sum(QLatin1Char('k')));
  saved.personAmount = person;
  const QString personLabel = label + QLatin1Char('-') + r.person + settletext::codeTag() + personCode;

  journal(personLabel, m * r.total, words::bookInvoice(), opposite);
  if (cash != 0) {
    addCashBalance(db, l * cash);
    journal(label, l * cash, words::bookCash(), direction);
  }
  if (nonCash != 0) journal(label, l * nonCash, words::bookNonCash(), direction);
  if (discount != 0) {
    ExpenseRow e;
    e.code = nextHazinehID(db).toLongLong();
    e.kind = words::expenseDiscount();
    e.fakcode = fakcode;
    e.mablagh = discount;
    e.tarikh = k;
    e.sharh = settletext::discountSharhLead() + kindWord + number;
    e.pardar = opposite;
    insertExpenseRow(db, QStringLiteral("hazineh"), e);
    journal(e.sharh, l * discount, words::bookExpense(), words::noDirection());
  }
  updateBalance(db, QStringLiteral("mashkhas"), r.person, l * person, d);
  LedgerRow ledger;
  ledger.fchcode = fakcode;
  ledger.kind = QStringLiteral("k");
  ledger.esmcode = r.person;
  ledger.tarikh = k;
  ledger.sharh = tight;
  ledger.amount = l * person;
  ledger.st = k.left(10);
  insertLedgerRow(db, words::ledgerPersons(), ledger);
  if (person != 0) journal(personLabel, l * person, words::bookPersons(), words::noDirection());

  // The header and its row for the tax terminal.
  const qint64 identity = choices.invIden.isEmpty() ? fakcode : choices.invIden.toLongLong();
  const int taxState = checkInvoiceTaxState(r.newInvoice ? DocNew : DocChange, choices.taxStatus, false);
  InvoiceHeader h;
  h.fakcode = fakcode;
  h.kind = kindWord;
  h.faknum = saved.number;
  h.esmcode = r.person;
  h.tarikh = k;
  h.total = r.total;
  h.naghd = cash;
  h.mondeh = person;
  h.tozihat = r.description;
  h.gn = nonCash;
  h.invIden = identity;
  h.taxStatus = taxState;
  h.billType = choices.billType;
  insertInvoiceHeader(db, QStringLiteral("faktor01"), h);
  if (r.newInvoice || choices.invIden.isEmpty())
    ensureTaxTableRow(db, identity, k);
  else if (choices.taxStatus != TaxSentChanged && taxState == TaxSentChanged)
    ensureTaxTableRow(db, identity, d);
  if (choices.fromConvertor) insertConvertorDoc(db, fakcode, QStringLiteral("k"));

  SettlementDocument doc;
  doc.key = fakcode;
  doc.person = r.person;
  doc.voucherPerson = r.person;
  doc.spentTo = r.person;
  doc.direction = direction;
  doc.sign = l;
  doc.entryDate = k;
  doc.at = d;
  doc.amal = amal;
  doc.user = ctx.user;
  doc.texts = invoicePartTexts(tight + QLatin1Char('-'), direction, invoice.currencyWord);
  doc.others.kind = QStringLiteral("k");
  doc.others.bookWord = words::bookPersons();
  doc.others.st = d.left(10);
  QList<OtherAccountPosting> others;
  for (const SettlementLine& s : settlement.lines)
    if (s.letter == QLatin1Char('s')) others.append({s.name, toFloat(s.amount), tight + QLatin1Char('-') + r.person});
  postSettlementParts(db, doc, settlement.parts, others);
  if (rowDiscounts != 0) {
    RowDiscountPosting p;
    p.pardar = opposite;
    p.factor = 1;
    p.dateTime = d;
    p.invoiceDate = k;
    p.total = rowDiscounts;
    p.amal = amal;
    p.invoiceKind = kindWord;
    p.invoiceNumber = number;
    p.person = r.person;
    p.personCode = personCode;
    p.expenseSign = static_cast<int>(l);
    p.invoiceSign = static_cast<int>(m);
    postRowDiscounts(ctx, p);
  }
  if (r.marketer.isSet()) {
    MarketerPosting p;
    p.marketer = r.marketer;
    p.fakcode = fakcode;
    p.kindWord = kindWord;
    p.number = number;
    p.person = r.person;
    p.received = received;
    p.dateTime = d;
    p.invoiceDateTime = k;
    p.amal = amal;
    p.user = ctx.user;
    p.rowWageSum = wageSum;
    p.lastRowPercent = wagePercent;
    p.discount = discount;
    p.total = r.total;
    saved.commission = postMarketerCommission(db, p);
  }
  const QString installmentWord = received ? words::installmentReceive() : words::installmentPay();
  for (const InstallmentRow& i : r.installments)
    insertInstallment(db, fakcode, personCode.toLongLong(), i.dueDate, i.amount,
                      i.settled ? QStringLiteral("True") : QStringLiteral("False"), installmentWord);
  return saved;
}

std::optional<SavedInvoice> saveInvoice(const PostingContext& ctx, const InvoiceToSave& invoice,
                                        Settlement& settlement, const QString& caption) {
  if (!checkBeforeSave(ctx.db, invoice, settlement, caption)) return std::nullopt;
  std::optional<SavedInvoice> saved;
  try {
    BooksTransaction tx(ctx.db);
    // The check that decides: inside the transaction, holding the year, so
    // that a year switched since the check above refuses the sale whole.
    FiscalYearGuard::canInsert_Edit(ctx.db, invoice.request.date);
    saved = writeInvoice(ctx, invoice, settlement.values(), FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime());
    if (!saved) return std::nullopt;  // the stored invoice refused its removal, after its message
    tx.commit();
  } catch (const ClosedYearRefusal& e) {
    fail(caption, e.text());
    return std::nullopt;
  } catch (const std::exception& e) {
    // The stored invoice changed or deleted by another user is a refusal.
    if (isChangedByOthers(e))
      warn(caption, changedByOthersText(e));
    else
      fail(settletext::errorCaption(), saveErrorText(settletext::notSaved(), e), {.fontSize = 9});
    return std::nullopt;
  }
  ChangeNotifier::announce({{QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("anbar"),
                             QStringLiteral("sandoogh"), QStringLiteral("mashkhas"), QStringLiteral("ashkhas"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("hazineh"),
                             QStringLiteral("bon"), QStringLiteral("tghest")},
                            invoice.request.newInvoice});
  return saved;
}
