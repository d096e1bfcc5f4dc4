#include "photo/photo_receipt_save.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

#include "banking/cheque_writers.h"
#include "banking/settlement_postings.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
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
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"
#include "photo/receipt_counters.h"
#include "photo/receipt_delete.h"
#include "photo/receipt_loader.h"

namespace {

// What tells the two families apart in their rows and texts.
struct PhotoFamilyTexts {
  QString perother;
  QString receiptRowLead;  // the receipt's own journal row
  QString lead;  // the other journal rows
  QString cashSeparator;  // between the number and the name of the cash row
  QString discountSharhLead;  // the discount's expense row
  bool ledger = false;  // a person with an account gets the remainder
  bool lineStock = false;  // lines of goods kept in stock move it
};

PhotoFamilyTexts familyTexts(PhotoFamily family) {
  if (family == PhotoFamily::Personnel)
    return {words::receiptPersonnel(), phototext::personnelLead(), phototext::personnelLead(), QStringLiteral("- "),
            phototext::personnelDiscountLead(), false, false};
  return {words::receiptGeneral(), phototext::receiptRowLead(), phototext::receiptIssueLead(), QStringLiteral("-"),
          phototext::serviceDiscountLead(), true, true};
}

PhotoKind familyKind(PhotoFamily family, const PhotoReceiptToSave& r) {
  if (family == PhotoFamily::Personnel) return PhotoKind::Sale;
  const std::optional<PhotoKind> kind = photoKindOfWord(r.receipt.header.khf);
  if (!kind) throw AppError(QStringLiteral("no photo receipt kind: ") + r.receipt.header.khf);
  return *kind;
}

// A goods row as a line or gift needs it.
struct PhotoGoodsRow {
  QString kala;
  QString gooroh;
  double tedad = 0;
};

// The goods rows of the receipt's lines and gifts, read in one select.
QMap<qint64, PhotoGoodsRow> readPhotoGoodsRows(Database& db, const PhotoReceipt& receipt) {
  QList<qint64> codes;
  for (const PhotoReceiptLine& l : receipt.lines)
    if (!codes.contains(l.kalaid)) codes << l.kalaid;
  for (const PhotoGiftLine& g : receipt.gifts)
    if (!codes.contains(g.kalaid)) codes << g.kalaid;
  QMap<qint64, PhotoGoodsRow> rows;
  if (codes.isEmpty()) return rows;
  QStringList marks;
  QVariantList values;
  for (qint64 c : codes) {
    marks << QStringLiteral("?");
    values << c;
  }
  QSqlQuery q = db.query(QStringLiteral("SELECT cod, kala, gooroh, tedad FROM anbar WHERE cod IN (") +
                             marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                         values);
  while (q.next())
    rows.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
  return rows;
}

std::optional<PhotoGoodsRow> readPhotoGoodsRow(Database& db, qint64 cod) {
  QSqlQuery q = db.query(QStringLiteral("SELECT kala, gooroh, tedad FROM anbar WHERE cod = ?"), {cod});
  if (!q.next()) return std::nullopt;
  return PhotoGoodsRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()};
}

[[noreturn]] void raiseGoodsGone(qint64 cod, const QString& name) {
  throw AppError(phototext::goodsGoneLead() + QString::number(cod) + QLatin1Char(' ') + name);
}

// Moves the stock of one goods row, which must be there.
void movePhotoStock(Database& db, qint64 cod, const QString& name, double moved) {
  if (moveStockOf(db, cod, roundTo(moved, 3), name) != 1)
    raiseGoodsGone(cod, name);
}

// The price per first unit the service price list keeps of a line.
double servicePricePerFirstUnit(const PhotoReceiptLine& l) {
  return roundHalfEven(l.joz == 0 ? l.ghymat : l.ghymat / l.joz);
}

// The first and second price of a line by kind: the cost and the typed price
// for sale and purchase return, the other way round for purchase and sales
// return.
std::pair<double, double> linePrices(PhotoKind kind, const PhotoReceiptLine& l) {
  if (kind == PhotoKind::Sale || kind == PhotoKind::PurchaseReturn) return {l.ghymat1, l.ghymat};
  return {l.ghymat, l.ghymat1};
}

// ---- a closed year's receipt handed over in a later year

bool sameAmount(double a, double b) { return std::abs(a - b) < 0.0005; }

// An empty date or time reads alike however its field left it.
QString filledOrEmpty(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char(' '));
  t.remove(QLatin1Char('_'));
  return t == QLatin1String("//") || t == QLatin1String(":") ? QString() : t;
}

// Whether `handed` is the stored receipt with nothing changed but, at most,
// its delivery date and time: no figure, no line, no text of it.
bool onlyDeliveryChanged(const PhotoReceipt& stored, const PhotoReceipt& handed) {
  const PhotoReceiptHeader& s = stored.header;
  const PhotoReceiptHeader& h = handed.header;
  if (s.fnum.trimmed() != h.fnum.trimmed() || s.tarikhv != h.tarikhv || s.shakhs.trimmed() != h.shakhs.trimmed() ||
      photoKindOfWord(s.khf) != photoKindOfWord(h.khf) || !sameAmount(s.ghymatkol, h.ghymatkol) ||
      !sameAmount(s.pish, h.pish) || !sameAmount(s.naghd, h.naghd) || !sameAmount(s.gn, h.gn) ||
      !sameAmount(s.takhfif, h.takhfif) || s.makan != h.makan || s.pic != h.pic || s.tozihat != h.tozihat ||
      filledOrEmpty(s.tanjam) != filledOrEmpty(h.tanjam) || filledOrEmpty(s.sanjam) != filledOrEmpty(h.sanjam) ||
      s.telMob != h.telMob || s.archiveNo != h.archiveNo)
    return false;
  if (stored.lines.size() != handed.lines.size() || stored.gifts.size() != handed.gifts.size() ||
      stored.payments.size() != handed.payments.size())
    return false;
  for (qsizetype i = 0; i < stored.lines.size(); ++i) {
    const PhotoReceiptLine& a = stored.lines[i];
    const PhotoReceiptLine& b = handed.lines[i];
    if (a.kalaid != b.kalaid || !sameAmount(a.tedad, b.tedad) || a.vahed != b.vahed || !sameAmount(a.joz, b.joz) ||
        !sameAmount(a.ghymat, b.ghymat) || a.bw != b.bw || a.andazeh != b.andazeh || !sameAmount(a.vatVal, b.vatVal))
      return false;
  }
  for (qsizetype i = 0; i < stored.gifts.size(); ++i) {
    const PhotoGiftLine& a = stored.gifts[i];
    const PhotoGiftLine& b = handed.gifts[i];
    if (a.kalaid != b.kalaid || !sameAmount(a.tedad, b.tedad) || a.vahed != b.vahed || !sameAmount(a.joz, b.joz) ||
        !sameAmount(a.ghymat, b.ghymat) || a.sharh != b.sharh || a.tarikh != b.tarikh)
      return false;
  }
  for (qsizetype i = 0; i < stored.payments.size(); ++i) {
    const PhotoPaymentLine& a = stored.payments[i];
    const PhotoPaymentLine& b = handed.payments[i];
    if (a.sanadnum != b.sanadnum || a.bank != b.bank || a.tarikh != b.tarikh || !sameAmount(a.mablagh, b.mablagh) ||
        a.type != b.type || a.sharh != b.sharh || a.shhesab != b.shhesab)
      return false;
  }
  return true;
}

// Whether a stored moment lies in a year before the active one.
bool inClosedYear(Database& db, const QString& moment) {
  try {
    FiscalYearGuard::canDelete(db, moment);
    return false;
  } catch (const ClosedYearRefusal&) {
    return true;
  }
}

}  // namespace

QString photoCounterOf(PhotoFamily family) {
  return family == PhotoFamily::Personnel ? ReceiptCounters::personnelCounter() : ReceiptCounters::serviceCounter();
}

double photoShownRemainder(double total, double prepayment, double cash, double nonCash, double lines,
                           double discount, bool prepaymentAsCash) {
  if (prepaymentAsCash && prepayment - cash - nonCash - lines > 0) return total - prepayment - discount;
  return total - cash - nonCash - lines - discount;
}

QString photoBalanceLines(double before, double total, const QString& currency) {
  return phototext::balanceBeforeLead() + formatAmount(before) + QLatin1Char(' ') + currency + QStringLiteral("\r\n") +
         phototext::balanceTotalLead() + formatAmount(total) + QLatin1Char(' ') + currency;
}

double photoPersonBalance(Database& db, const QString& name) {
  return db.scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {name}).toDouble();
}

QStringList photoReceiptSaveTables() {
  QStringList tables = photoReceiptTables();
  tables << QStringLiteral("ANovAn") << QStringLiteral("anums");
  return tables;
}

double photoGoodsUnitPrice(double price, double joz) { return roundTo(joz == 0 ? price : price / joz, 3); }

double photoAveragePrice(double storedPrice, double stock, double unitPrice, double quantity) {
  // A stock below zero weighs nothing, as the invoice's average takes it: it
  // would otherwise multiply the price by the quantity over what is left.
  const double held = std::max(stock, 0.0);
  if (held + quantity == 0) return storedPrice;
  return roundTo((unitPrice * quantity + storedPrice * held) / (held + quantity), 3);
}

bool askNegativeStock(Database& db, PhotoFamily family, const PhotoReceiptToSave& r, const QString& caption) {
  const PhotoFamilyTexts texts = familyTexts(family);
  const PhotoKind kind = familyKind(family, r);
  const int stockSign = photoKindSigns(kind).stockSign;
  // Only a receipt that takes goods out of stock can take it below zero.
  if (stockSign > 0) return true;
  QMap<qint64, double> stock;  // what each goods row will hold, as the rows are written
  QMap<qint64, PhotoGoodsRow> goods = readPhotoGoodsRows(db, r.receipt);
  for (auto it = goods.cbegin(); it != goods.cend(); ++it) stock.insert(it.key(), it->tedad);
  auto goodsOf = [&](qint64 cod) -> const PhotoGoodsRow* {
    if (!goods.contains(cod)) {
      const std::optional<PhotoGoodsRow> row = readPhotoGoodsRow(db, cod);
      if (!row) return nullptr;
      goods.insert(cod, *row);
      stock.insert(cod, row->tedad);
    }
    return &goods[cod];
  };
  if (r.changeOf) {
    // The stored receipt's delete gives back what it took first.
    if (const std::optional<PhotoReceiptHeader> h = readPhotoReceiptHeader(db, *r.changeOf)) {
      const int storedSign = photoKindSigns(photoKindOfWord(h->khf).value_or(PhotoKind::Sale)).stockSign;
      for (const auto& [table, sign] : {std::pair{QStringLiteral("AFishDet"), storedSign}, {QStringLiteral("AMasraf"), -1}}) {
        QSqlQuery q = db.query(QStringLiteral("SELECT KalaID, tedad, joz FROM ") + table + QStringLiteral(" WHERE FID = ?"),
                               {*r.changeOf});
        QList<std::tuple<qint64, double, double>> rows;
        while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble()});
        q.finish();
        for (const auto& [cod, tedad, joz] : rows) {
          const PhotoGoodsRow* g = goodsOf(cod);
          if (g && !isNonStockGroup(g->gooroh)) stock[cod] -= tedad * sign * joz;
        }
      }
    }
  }
  auto take = [&](qint64 cod, double count, double joz) {
    const PhotoGoodsRow* g = goodsOf(cod);
    if (!g || isNonStockGroup(g->gooroh)) return true;  // a missing row fails inside the save
    stock[cod] += count * stockSign * joz;
    if (roundTo(stock[cod], 3) >= 0) return true;
    if (confirm(caption, phototext::negativeStockLead() + g->kala + phototext::codeTag() + QString::number(cod)))
      return true;
    fail(caption, phototext::processErrorLine() + phototext::userCancelled());
    return false;
  };
  if (texts.lineStock)
    for (const PhotoReceiptLine& l : r.receipt.lines)
      if (!take(l.kalaid, l.tedad, l.joz)) return false;
  for (const PhotoGiftLine& g : r.receipt.gifts)
    if (!take(g.kalaid, g.tedad, g.joz)) return false;
  return true;
}

SavedPhotoReceipt writePhotoReceipt(const PostingContext& ctx, BooksTransaction& tx, PhotoFamily family,
                                    const PhotoReceiptToSave& r, const QString& nowTime) {
  Database& db = ctx.db;
  const PhotoFamilyTexts texts = familyTexts(family);
  const PhotoKind kind = familyKind(family, r);
  const PhotoKindSigns& signs = photoKindSigns(kind);
  const double money = signs.moneySign;
  const PhotoReceiptHeader& in = r.receipt.header;

  PhotoReceiptHeader h = in;
  h.khf = signs.word;
  h.perother = texts.perother;
  if (family == PhotoFamily::Personnel) {
    h.tanjam = emptyDateMask();
    h.sanjam = QStringLiteral("  :  ");
  }
  h.cheque = r.receipt.paymentsTotal();
  std::optional<qint64> keptIdentity;
  if (r.changeOf) {
    // A change keeps the first save's time, tax identity and bill type; the
    // tax terminal's state decides whether it may change at all.
    const std::optional<PhotoReceiptHeader> stored = readPhotoReceiptHeader(db, *r.changeOf, true);
    if (!stored) throw AppError(phototext::receiptAlreadyDeleted());
    h.saatv = stored->saatv;
    h.taxStatus = checkInvoiceTaxState(DocChange, stored->taxStatus.value_or(TaxNotSent), false);
    if (stored->taxStatus) keptIdentity = stored->invIden;
    h.billType = stored->billType;
    // A number typed over the stored one is held to the numbers' rule.
    if (in.fnum.trimmed() != stored->fnum.trimmed() && !in.fnum.trimmed().isEmpty())
      h.fnum = ReceiptCounters(db).requireReceiptNumber(photoCounterOf(family), in.fnum.trimmed(), QString());
    removePhotoReceipt(ctx, tx, *r.changeOf, tx.checkRemoval(ctx.nowDateTime()), false);
  } else {
    h.saatv = nowTime;
    h.taxStatus = checkInvoiceTaxState(DocNew, TaxNotSent, false);
    h.billType = 0;
    ReceiptCounters counters(db);
    const QString counter = photoCounterOf(family);
    h.fnum = in.fnum.trimmed() == r.shownNumber.trimmed() || in.fnum.trimmed().isEmpty()
                 ? counters.NextNum(counter)
                 : counters.takeTypedNumber(counter, in.fnum.trimmed());
  }
  const QString number = h.fnum;
  // The receipt's date and the time of its first save: the moment every row
  // carries, asked as such (a change to another date asks the new one).
  const PostingMoment dt = tx.check(h.tarikhv + QLatin1Char('-') + h.saatv);
  auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, dt, {words::opAdd(), sharh, amount, book, karkard, ctx.user, other});
  };

  TableWriter& w = tx.writer();
  const qint64 fid = w.insertReturningKey(
      QStringLiteral("AFish"),
      QStringLiteral("FNum,billType,taxStatus,invIden,tarikhv,saatv,shakhs,KHF,tarikht,saatt,ghymatkol,pish,naghd,gn,"
                     "c_heck,takhfif,makan,pic,tozihat,perother,tanjam,sanjam,tel_mob,archive_no"),
      {h.fnum, h.billType, *h.taxStatus, QVariant(), momentValue(dt), momentValue(dt), h.shakhs, h.khf, h.tarikht,
       h.saatt, h.ghymatkol, h.pish, h.naghd, h.gn, h.cheque, h.takhfif, h.makan, h.pic, h.tozihat, h.perother,
       h.tanjam, h.sanjam, h.telMob, h.archiveNo},
      QStringLiteral("FID"));
  journal(texts.receiptRowLead + number, signs.receiptSign * h.ghymatkol, words::bookReceipt(), signs.opposite);
  w.update(QStringLiteral("AFish"), {setTo(QStringLiteral("invIden"), keptIdentity.value_or(fid))},
           {eq(QStringLiteral("FID"), fid)}, NoRow::ChangedByOthers);

  // The lines: goods move their stock (and on a new sale or purchase set
  // their price), services record their price per first unit.
  const bool setsGoodsPrice = !r.changeOf && r.priceRule != StockPriceRule::NoChange &&
                              (kind == PhotoKind::Sale || kind == PhotoKind::Purchase);
  const QString goodsPriceColumn = kind == PhotoKind::Sale || kind == PhotoKind::SaleReturn ? QStringLiteral("ghymatf")
                                                                                             : QStringLiteral("ghymat");
  QList<const PhotoReceiptLine*> priceListLines;
  const QMap<qint64, PhotoGoodsRow> goodsRows = readPhotoGoodsRows(db, r.receipt);
  for (const PhotoReceiptLine& l : r.receipt.lines) {
    const auto goods = goodsRows.constFind(l.kalaid);
    if (goods == goodsRows.cend()) raiseGoodsGone(l.kalaid, l.kala);
    if (!texts.lineStock || isNonStockGroup(goods->gooroh)) {
      priceListLines.append(&l);
      if (family == PhotoFamily::Service)
        storeServicePrice(db, l.kalaid, l.bw, l.andazeh, servicePricePerFirstUnit(l), kind, l.kala);
    } else {
      double storedPrice = 0, before = 0;
      if (setsGoodsPrice) {
        QSqlQuery q = db.query(QStringLiteral("SELECT tedad, ") + goodsPriceColumn +
                                   QStringLiteral(" FROM anbar WHERE cod = ?") + db.dialect().forUpdate(),
                               {l.kalaid});
        if (q.next()) {
          before = q.value(0).toDouble();
          storedPrice = q.value(1).toDouble();
        }
        q.finish();
      }
      movePhotoStock(db, l.kalaid, l.kala, l.tedad * signs.stockSign * l.joz);
      if (setsGoodsPrice) {
        const double unit = photoGoodsUnitPrice(l.ghymat, l.joz);
        const double price = r.priceRule == StockPriceRule::Average
                                 ? photoAveragePrice(storedPrice, before, unit, l.tedad * l.joz)
                                 : unit;
        // Computed here as the invoice computes it; the writer judges it by
        // its column (a ratio below 1 raises the price per first unit).
        w.update(QStringLiteral("anbar"), {setTo(goodsPriceColumn, price)}, {eq(QStringLiteral("cod"), l.kalaid)},
                 NoRow::ChangedOrDeleted, l.kala);
      }
    }
    const auto [first, second] = linePrices(kind, l);
    const IncludedVatSplit split = splitIncludedVat(l.vatIncluded, static_cast<int>(kind), first, second, l.tedad,
                                                    l.vatPercent, l.vatVal);
    w.insert(QStringLiteral("AFishDet"),
             QStringLiteral("FID,KalaID,tedad,vahed,joz,ghymat,Ghymat2,BW,Andazeh,VATPercentL,VATIncludedL,VATVal"),
             {fid, l.kalaid, l.tedad, l.vahed, l.joz, split.firstNet, split.secondNet, l.bw, l.andazeh, l.vatPercent,
              l.vatIncluded, split.vat},
             l.kala);
  }

  // Gifts and consumables: taken from stock (put back by a purchase), their
  // counts stored with the kind's sign. Their value never sets a price.
  for (const PhotoGiftLine& g : r.receipt.gifts) {
    const auto goods = goodsRows.constFind(g.kalaid);
    if (goods == goodsRows.cend()) raiseGoodsGone(g.kalaid, g.kala);
    if (!isNonStockGroup(goods->gooroh)) movePhotoStock(db, g.kalaid, g.kala, g.tedad * signs.stockSign * g.joz);
    // A gift's stock moves on its own date, at the receipt's time.
    const PostingMoment moved = g.tarikh.isEmpty() ? dt : tx.check(g.tarikh + QLatin1Char('-') + h.saatv);
    w.insert(QStringLiteral("AMasraf"), QStringLiteral("Tarikh,Saat,KalaID,tedad,Vahed,joz,ghymat,sharh,FID"),
             {momentValue(moved), momentValue(moved), g.kalaid, g.tedad * -signs.stockSign, g.vahed, g.joz, g.ghymat, g.sharh, fid},
             g.kala);
  }

  const QString lead = texts.lead + number;
  if (h.naghd != 0) {
    addCashBalance(db, money * h.naghd);
    journal(lead + texts.cashSeparator + h.shakhs, money * h.naghd, words::bookCash(), signs.direction);
  }
  if (h.gn != 0) journal(lead + QLatin1Char('-') + h.shakhs, money * h.gn, words::bookNonCash(), signs.direction);
  if (h.takhfif != 0) {
    journal(lead + QLatin1Char('-') + phototext::discountWord(), money * h.takhfif, words::bookExpense(),
            words::noDirection());
    ExpenseRow e;
    e.code = fid;
    e.kind = words::expenseDiscount();
    e.mablagh = h.takhfif;
    e.sharh = texts.discountSharhLead + number;
    e.pardar = signs.opposite;
    insertExpenseRow(db, QStringLiteral("hazineh"), dt, e);
  }

  // The payments, in their order: cheques, and transfers paid from the bank
  // account chosen (else the cash box) or received into the bank named.
  const SettlementDocument posting = photoPaymentPosting(fid, signs, dt, ctx.user);
  for (const PhotoPaymentLine& p : r.receipt.payments) {
    const formcheckh part{p.tarikh, p.bank, p.sanadnum, p.sharh, p.shhesab, QString::number(p.mablagh, 'g', 17)};
    if (p.type == QLatin1Char('c')) {
      SettlementParts parts;
      parts.cheques = {part};
      postSettlementParts(db, posting, dt, parts);
    } else {
      postTransfers(db, posting, dt, {{part, signs.direction == words::paid() ? p.paidFromBank : std::nullopt}});
    }
  }
  // The personnel receipt records its service's price after its payments.
  if (family == PhotoFamily::Personnel)
    for (const PhotoReceiptLine* l : priceListLines)
      storeServicePrice(db, l->kalaid, l->bw, l->andazeh, servicePricePerFirstUnit(*l), kind, l->kala);

  const double remainder = h.remainder();
  if (remainder != 0)
    journal(lead + QLatin1Char('-') + h.shakhs, money * remainder, words::bookPersons(), words::noDirection());
  if (texts.ledger && r.personHasAccount) {
    LedgerRow ledger;
    ledger.fchcode = fid;
    ledger.kind = words::entryPhotoReceipt();
    ledger.esmcode = h.shakhs;
    ledger.sharh = signs.word + phototext::ledgerMiddle() + number;
    ledger.amount = money * remainder;
    ledger.st = h.tarikhv;
    insertLedgerRow(db, words::ledgerPersons(), dt, ledger);
    updateBalance(db, QStringLiteral("mashkhas"), h.shakhs, money * remainder, dt);
  }
  return {fid, number, h.saatv, dt.text(), remainder};
}

std::optional<SavedPhotoReceipt> handOverPhotoReceipt(Database& db, const PhotoReceiptHeader& stored,
                                                      const PhotoReceiptHeader& handed, const QString& caption) {
  try {
    BooksTransaction tx(db);
    tx.writer().update(QStringLiteral("AFish"), {setTo(QStringLiteral("tarikht"), handed.tarikht),
                                                 setTo(QStringLiteral("saatt"), handed.saatt)},
                       {eq(QStringLiteral("FID"), stored.fid)}, NoRow::ChangedOrDeleted);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(caption, phototext::processErrorLine(), e);
    return std::nullopt;
  }
  ChangeNotifier::announce({{QStringLiteral("AFish")}, false});
  return SavedPhotoReceipt{stored.fid, stored.fnum, stored.saatv, stored.moment(), stored.remainder()};
}

std::optional<SavedPhotoReceipt> savePhotoReceipt(const PostingContext& ctx, PhotoFamily family,
                                                  const PhotoReceiptToSave& r, const QString& caption) {
  Database& db = ctx.db;
  try {
    if (r.changeOf) {
      if (!Session::instance().mayChangeDelete()) {
        inform(caption, sessiontext::changeDeleteRefused());
        return std::nullopt;
      }
      // A receipt of a closed year keeps its figures and texts; a later year
      // only hands it over: its delivery date and time, which move no figure.
      const std::optional<PhotoReceiptHeader> stored = readPhotoReceiptHeader(db, *r.changeOf);
      if (stored && inClosedYear(db, stored->moment())) {
        const std::optional<StoredPhotoReceipt> whole = loadStoredPhotoReceipt(db, *r.changeOf);
        if (!whole || !onlyDeliveryChanged(whole->receipt, r.receipt)) {
          warn(caption, phototext::closedYearChangeRefused());
          return std::nullopt;
        }
        return handOverPhotoReceipt(db, *stored, r.receipt.header, caption);
      }
      // The stored receipt may not go (a cheque passed, rows archived, the
      // tax terminal's state): refused before anything is written.
      const QString refusal = photoReceiptRefusal(db, *r.changeOf, false);
      if (!refusal.isEmpty()) {
        warn(caption, refusal);
        return std::nullopt;
      }
    }
    FiscalYearGuard::canInsert_Edit(db, r.receipt.header.tarikhv);
  } catch (const AppError& e) {
    warn(caption, e.text());
    return std::nullopt;
  }
  if (!askNegativeStock(db, family, r, caption)) return std::nullopt;
  std::optional<SavedPhotoReceipt> saved;
  try {
    BooksTransaction tx(db);
    // Asked again inside, holding the year: a year switched meanwhile refuses it.
    tx.check(r.receipt.header.tarikhv);
    saved = writePhotoReceipt(ctx, tx, family, r, FiscalYearGuard::nowTime());
    tx.commit();
  } catch (const std::exception& e) {
    failWith(caption, phototext::processErrorLine(), e);
    return std::nullopt;
  }
  ChangeNotifier::announce({photoReceiptSaveTables(), !r.changeOf});
  return saved;
}
