/*
 * Turns the archived ledger of one person into rows of display text and offers them to a list
 * view. buildDetailStatement reads the ledger whole, has readDetailInvoice collect the parts of
 * each invoice entry, and passes both to DetailBuilder, which appends the rows and keeps the
 * running totals. Amounts are signed throughout: zero or more is a debit of the person, less than
 * zero a credit, so the balance equals debit minus credit. The finished DetailStatement goes into
 * DetailStatementModel, which takes its column count from the captions, so captions, widths and
 * row cells must stay in step for each mode.
 */
#include "fiscal/archive_detail.h"

#include <QSqlQuery>
#include <cmath>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/list_routines.h"
#include "foundation/text/values.h"

namespace {

// Fills a cell that has no value of its own in that row.
const QString kTatweel = QStringLiteral("ـ");
// Trails the amounts and descriptions of the information rows in modes 1 and 2; mode 3 does
// without it.
const QString kThreeBlanks = QStringLiteral("   ");

// The side of an invoice: the business pays the person (a purchase or a
// sales return), or receives from him (anything else, or no line at all).
struct DetailSide {
  // Decides both which price of a line counts and which way the settlement moves the balance in
  // mode 3.
  bool paying = false;
  QString settlementWord() const { return paying ? QStringLiteral("پرداختی ها") : QStringLiteral("دریافتی ها"); }
  // Names who still has a claim: after a purchase the person is the creditor, after a sale he is
  // the debtor.
  QString remainderWord() const { return paying ? QStringLiteral("بستانكار") : QStringLiteral("بدهكار"); }
  QString modeThreeWord() const { return paying ? QStringLiteral("پرداخت") : QStringLiteral("دریافت"); }
};

// A goods line holds both prices, since the side of the invoice is known only after the lines are
// read: cost comes from ghymat and sale from ghymat_2.
struct DetailLine {
  QString kind, kala, vahed, anbarnum, tarikh;
  double tedad = 0, cost = 0, sale = 0;
};
// Without a header row the amounts stay 0, so the cash, non-cash and remainder rows drop out,
// while modes 1 and 2 still show a total row.
struct DetailHeader {
  bool found = false;
  double total = 0, naghd = 0, gn = 0, remainder = 0;
  QString tarikh, tozihat;
};
// One settlement item, already worded, so that the builder can treat cheques, vouchers, on-account
// entries and discounts alike.
struct DetailPart {
  QString description;  // without the three blanks of modes 1 and 2
  double amount = 0;
  QString tarikh;
};
struct DetailInvoice {
  QList<DetailLine> lines;
  DetailHeader header;
  QList<DetailPart> cheques, vouchers, onAccount, discounts;
  DetailSide side;
};

QString quantityText(double q) { return shortestDecimal(q); }

// Collects one invoice by its key f in five queries. The lines must come first, because the
// wording of the cheques depends on the side they settle. The mode matters here for the cheque
// texts alone.
DetailInvoice readDetailInvoice(Database& db, const QString& ledgerTable, const QString& person, qint64 f,
                                const QString& currencyWord, int mode) {
  DetailInvoice inv;
  // Both halves of the UNION ALL share this list, since they are matched by position; the value
  // indexes below follow the same order.
  const QString lineColumns = QStringLiteral("kind, kala, tedad, vahed, ghymat, ghymat_2, anbarnum, tarikh");
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + lineColumns + QStringLiteral(" FROM faktorl WHERE fakcode=? UNION ALL SELECT ") +
                             lineColumns + QStringLiteral(" FROM bfaktorl WHERE fakcode=?"),
                         {f, f});
  while (q.next()) {
    DetailLine l;
    l.kind = q.value(0).toString();
    l.kala = q.value(1).toString();
    l.tedad = q.value(2).toDouble();
    l.vahed = q.value(3).toString();
    l.cost = q.value(4).toDouble();
    l.sale = q.value(5).toDouble();
    l.anbarnum = q.value(6).toString();
    l.tarikh = q.value(7).toString();
    inv.lines << l;
  }
  // Closes the finished result before q is given the next query.
  q.finish();
  if (!inv.lines.isEmpty()) {
    const QString k = inv.lines.first().kind;
    // The first line read speaks for the whole invoice; the kinds of the later lines are not
    // looked at.
    inv.side.paying = k == words::invoicePurchase() || k == words::invoiceSalesReturn();
  }
  const QString headColumns = QStringLiteral("ghymatkolyfkh, naghd, gn, mondehfkh, tarikh, tozihat");
  q = db.query(QStringLiteral("SELECT ") + headColumns + QStringLiteral(" FROM faktor01 WHERE fakcode=? UNION ALL SELECT ") +
                   headColumns + QStringLiteral(" FROM bfaktor01 WHERE fakcode=?"),
               {f, f});
  // One header is enough: if both tables hold one, the first row returned is used and the other
  // ignored.
  if (q.next()) {
    inv.header.found = true;
    inv.header.total = q.value(0).toDouble();
    inv.header.naghd = q.value(1).toDouble();
    inv.header.gn = q.value(2).toDouble();
    inv.header.remainder = q.value(3).toDouble();
    inv.header.tarikh = q.value(4).toString();
    inv.header.tozihat = q.value(5).toString();
  }
  q.finish();
  const QString chequeColumns = QStringLiteral("bank, tarikh, shoomarehch, status, mablaghch, tarikhvoorod");
  // A cheque may be tied to the invoice through fakcode or faknum. Because both tests stand in one
  // WHERE, a cheque matching both is still listed once.
  q = db.query(QStringLiteral("SELECT ") + chequeColumns +
                   QStringLiteral(" FROM checkk WHERE fakcode=? OR faknum=? UNION ALL SELECT ") + chequeColumns +
                   QStringLiteral(" FROM bcheckk WHERE fakcode=? OR faknum=?"),
               {f, f, f, f});
  while (q.next()) {
    // The tail reads bank, cheque date and cheque number, joined by hyphens.
    const QString tail = q.value(0).toString() + QStringLiteral("-") + q.value(1).toString() + QStringLiteral("-") +
                         q.value(2).toString();
    const QString status = q.value(3).toString();
    QString text;
    // A transfer is tested first and is worded so on either side. A spent cheque gets its own word
    // only when the business pays; on a receiving invoice it falls through to the plain cheque
    // text.
    if (status == words::chequeTransfer())
      text = mode == 3 ? inv.side.modeThreeWord() + QStringLiteral(" حواله ") + tail : QStringLiteral("حواله ") + tail;
    else if (status == words::chequeSpent() && inv.side.paying)
      text = QStringLiteral("چك خرجی ") + tail;
    else
      text = mode == 3 ? inv.side.modeThreeWord() + QStringLiteral(" چك ") + tail : QStringLiteral("چك ") + tail;
    // The row is dated by the entry date (tarikhvoorod); the cheque's own date already stands in
    // the text.
    inv.cheques << DetailPart{text, q.value(4).toDouble(), q.value(5).toString()};
  }
  q.finish();
  // Vouchers come from bon alone, with no second half, and may be tied to the invoice by fakcode
  // or hcode.
  q = db.query(QStringLiteral("SELECT mablagh, darsad, mablaghNet, tarikhvoorod FROM bon WHERE fakcode=? OR hcode=?"),
               {f, f});
  while (q.next()) {
    // The sign of the percentage chooses the wording and the number is shown without it: 5 reads
    // as plus 5 percent, -5 as minus 5 percent. The text quotes mablagh, but the amount carried
    // into the row is mablaghNet.
    const double percent = q.value(1).toDouble();
    const QString lead = QStringLiteral("بن-") + formatAmount(q.value(0).toDouble()) + currencyWord;
    const QString text = percent >= 0
                             ? lead + QStringLiteral(" بن به علاوه ") + shortestDecimal(percent) + QStringLiteral(" درصد")
                             : lead + QStringLiteral(" بن منهای ") + shortestDecimal(-percent) + QStringLiteral(" درصد");
    inv.vouchers << DetailPart{text, q.value(2).toDouble(), q.value(3).toString()};
  }
  q.finish();
  // The archive twin of a table bears its name with a "b" in front: ashkhas gives bashkhas.
  const QString twin = QStringLiteral("b") + ledgerTable;
  // Invoice entries under the same document key but on another person's account are the part
  // settled through that person. Leaving out the person himself keeps his own ledger entry from
  // being counted as a settlement.
  q = db.query(QStringLiteral("SELECT esmcode, mondehf, tarikh FROM ") + ledgerTable +
                   QStringLiteral(" WHERE fchcode=? AND kind=? AND esmcode<>? UNION ALL SELECT esmcode, mondehf, tarikh FROM ") +
                   twin + QStringLiteral(" WHERE fchcode=? AND kind=? AND esmcode<>?"),
               {f, words::entryInvoice(), person, f, words::entryInvoice(), person});
  while (q.next())
    inv.onAccount << DetailPart{QStringLiteral("به حساب ") + q.value(0).toString(), q.value(1).toDouble(),
                                q.value(2).toString()};
  q.finish();
  q = db.query(QStringLiteral("SELECT mablagh, tarikh FROM hazineh WHERE fakcode=? UNION ALL SELECT mablagh, tarikh FROM "
                              "bhazineh WHERE fakcode=?"),
               {f, f});
  while (q.next()) inv.discounts << DetailPart{QStringLiteral("تخفیف"), q.value(0).toDouble(), q.value(1).toString()};
  return inv;
}

// The builder of one layout.
class DetailBuilder {
 public:
  // Mode and warehouse flag are fixed for the builder's life, while the rows and totals grow with
  // each call. Calls must therefore follow the order of the ledger, or the running balance shown
  // in the rows would be wrong.
  DetailBuilder(int mode, bool severalWarehouses) : mode_(mode), severalWarehouses_(severalWarehouses) {}

  // The opening row. It has eight cells in mode 3 and seven otherwise; add() appends the row
  // number, which makes the nine and eight columns of detailCaptions.
  void heading() {
    if (mode_ == 3)
      add({QString(), kTatweel, QStringLiteral("-"), QStringLiteral("-"), kTatweel, kTatweel,
           QStringLiteral("ـــ ریز حساب ـــ"), QStringLiteral("____/__/__")});
    else
      add({kTatweel, kTatweel, kTatweel, kTatweel, kTatweel, QStringLiteral("ـــ ریز حساب ـــ"),
           QStringLiteral("____/__/__")});
  }

  // The warehouse is named only when there is more than one to tell apart.
  QString goodsName(const DetailLine& l) const {
    return severalWarehouses_ ? l.kala + QStringLiteral("-انبار") + l.anbarnum : l.kala;
  }

  // Modes 1 and 2: a ledger row of another kind, or an invoice's own row.
  void ledgerRow(qint64 fchcode, const QString& kind, double amount, const QString& sharh, const QString& tarikh,
                 bool invoiceRow) {
    // The balance moves before the row is written, so the row shows the balance after itself.
    // Amounts of 500 and then -200 show balances of 500 and 300 and leave debit 500 and credit
    // 200.
    balance_ += amount;
    if (amount >= 0)
      debit_ += amount;
    else
      credit_ += -amount;
    const QString credit = amount < 0 ? formatAmount(-amount) : QStringLiteral("0");
    const QString debit = amount >= 0 ? formatAmount(amount) : QStringLiteral("0");
    // In mode 2 the invoice's own row leaves the caption empty; the information rows above it
    // carry the key instead.
    const QString caption = invoiceRow && mode_ == 2 ? QString() : QString::number(fchcode);
    // Mode 2 puts the balance in the second cell and a filler in the third. Mode 1 puts the kind
    // in the second, whose column has width 0, and the balance in the third.
    add({caption, mode_ == 2 ? formatAmount(balance_) : kind, mode_ == 2 ? kTatweel : formatAmount(balance_), credit,
         debit, sharh, tarikh});
  }

  // Mode 3: a row that moves the balance by a debit (>= 0) or credit.
  void movingRow(double debitAmount, const QString& price, const QString& quantity, const QString& text,
                 const QString& tarikh) {
    // Same bookkeeping as ledgerRow, but the balance has a column of its own and the price and
    // quantity cells are free for a goods line.
    balance_ += debitAmount;
    QString credit = QStringLiteral("0");
    QString debit = QStringLiteral("0");
    if (debitAmount >= 0) {
      debit_ += debitAmount;
      debit = formatAmount(debitAmount);
    } else {
      credit_ += -debitAmount;
      credit = formatAmount(-debitAmount);
    }
    add({QString(), formatAmount(balance_), credit, debit, price, quantity, text, tarikh});
  }

  void invoice(qint64 f, double amount, const QString& sharh, const QString& tarikh, const DetailInvoice& inv) {
    // Mode 3 leaves the entry's own amount out: the goods lines and settlement items make up the
    // balance, and adding the amount too would count the invoice twice.
    if (mode_ == 3) {
      invoiceModeThree(inv);
      return;
    }
    const QString star = mode_ == 2 ? kTatweel : QStringLiteral("*");
    const QString id = QString::number(f);
    const QString headDate = inv.header.tarikh;
    // A caption row for the goods lines below it: these columns hold line total, unit price and
    // quantity there, not the credit and debit named in the list's header.
    add({id, mode_ == 2 ? kTatweel : words::entryInvoice(), QStringLiteral("قیمت كل     "), QStringLiteral("قیمت   "),
         QStringLiteral("تعداد   "), sharh + QStringLiteral("-كالا"), tarikh});
    for (const DetailLine& l : inv.lines) {
      // Goods bought or taken back count at cost, others at the sale price.
      const double price = inv.side.paying ? l.cost : l.sale;
      add({id, star, formatAmount(l.tedad * price) + kThreeBlanks, formatAmount(price) + QStringLiteral(" "),
           quantityText(l.tedad) + QStringLiteral("(") + l.vahed + QStringLiteral(") "), goodsName(l) + kThreeBlanks,
           l.tarikh});
    }
    // From here down to the remainder the rows only inform; they go through add() and leave the
    // three totals untouched.
    add({id, star, formatAmount(inv.header.total) + kThreeBlanks, kTatweel, kTatweel,
         QStringLiteral("مبلغ كل فاكتور   "), headDate});
    add({id, star, QStringLiteral("مبلغ تسویه     "), QStringLiteral("ــــــ"), QStringLiteral("ــــــ"),
         QStringLiteral("نحوه تسویه-") + inv.side.settlementWord() + QStringLiteral(" "), headDate});
    // A zero cash amount gets no row, and the same holds for the non-cash amount and the
    // remainder.
    if (inv.header.naghd != 0)
      add({id, star, formatAmount(inv.header.naghd) + kThreeBlanks, kTatweel, kTatweel, QStringLiteral("نقد   "), headDate});
    if (inv.header.gn != 0)
      add({id, star, formatAmount(inv.header.gn) + kThreeBlanks, kTatweel, kTatweel, QStringLiteral("غیر نقد   "),
           headDate});
    for (const QList<DetailPart>* parts : {&inv.cheques, &inv.vouchers, &inv.onAccount, &inv.discounts})
      for (const DetailPart& p : *parts)
        add({id, star, formatAmount(p.amount) + kThreeBlanks, kTatweel, kTatweel, p.description + kThreeBlanks,
             p.tarikh});
    // The remainder is dated by the ledger entry, unlike the header amounts above, which carry the
    // header's date.
    if (inv.header.remainder != 0)
      add({id, star, formatAmount(inv.header.remainder) + kThreeBlanks, kTatweel, kTatweel,
           inv.side.remainderWord() + kThreeBlanks, tarikh});
    // The one row of the invoice that moves the balance in modes 1 and 2, placed last so that the
    // balance stands beneath the details.
    ledgerRow(f, words::entryInvoice(), amount,
              QStringLiteral("مانده ") + sharh + QStringLiteral("-") + inv.header.tozihat, tarikh, true);
  }

  void invoiceModeThree(const DetailInvoice& inv) {
    // The settlement moves the balance against the lines: paid out, it is a
    // debit of the person; received, a credit.
    const double settleSign = inv.side.paying ? 1 : -1;
    // A sale of 3 at 100 has settleSign -1, so the line is a debit of 300, and 300 received in
    // cash is then a credit that brings the balance back. For a purchase both signs turn round.
    for (const DetailLine& l : inv.lines) {
      const double price = inv.side.paying ? l.cost : l.sale;
      movingRow(-settleSign * l.tedad * price, formatAmount(price),
                quantityText(l.tedad) + QStringLiteral("(") + l.vahed + QStringLiteral(")"), goodsName(l), l.tarikh);
    }
    for (const QList<DetailPart>* parts : {&inv.cheques, &inv.vouchers})
      for (const DetailPart& p : *parts) movingRow(settleSign * p.amount, kTatweel, kTatweel, p.description, p.tarikh);
    // These amounts are signed entries of the other person's account, so they are negated whatever
    // the side: a debit of 200 on his account is a credit of 200 here.
    for (const DetailPart& p : inv.onAccount) movingRow(-p.amount, kTatweel, kTatweel, p.description, p.tarikh);
    if (inv.header.naghd != 0)
      movingRow(settleSign * inv.header.naghd, kTatweel, kTatweel, QStringLiteral("نقد"), inv.header.tarikh);
    if (inv.header.gn != 0)
      movingRow(settleSign * inv.header.gn, kTatweel, kTatweel, QStringLiteral("غیر نقد"), inv.header.tarikh);
    for (const DetailPart& p : inv.discounts)
      movingRow(settleSign * p.amount, kTatweel, kTatweel, p.description, p.tarikh);
  }

  void otherRow(qint64 fchcode, const QString& kind, double amount, const QString& sharh, const QString& tarikh) {
    // Mode 3 has no place for the document key or the kind, so both are left out of the row.
    if (mode_ == 3)
      movingRow(amount, kTatweel, kTatweel, sharh, tarikh);
    else
      ledgerRow(fchcode, kind, amount, sharh, tarikh, false);
  }

  DetailStatement take() {
    DetailStatement s;
    s.mode = mode_;
    s.captions = detailCaptions(mode_);
    s.widths = detailWidths(mode_);
    s.rows = rows_;
    s.balance = balance_;
    s.debit = debit_;
    s.credit = credit_;
    return s;
  }

 private:
  // Numbers the row as its last cell. The heading is therefore row 1, and a caller must pass
  // exactly one cell fewer than the mode has captions.
  void add(QStringList cells) {
    cells << QString::number(rows_.size() + 1);
    rows_ << cells;
  }
  int mode_;
  bool severalWarehouses_;
  QList<QStringList> rows_;
  double balance_ = 0;
  double debit_ = 0;
  double credit_ = 0;
};

}  // namespace

// The order here is the cell order the builder's rows follow. Modes 1 and 2 share their columns,
// and some captions name two or three things because ledger and information rows use the same
// column differently.
QStringList detailCaptions(int mode) {
  if (mode == 3)
    return {QString(), QStringLiteral("مانده كل"), QStringLiteral("بستانكار"), QStringLiteral("بدهكار"),
            QStringLiteral("فی كالا"), QStringLiteral("تعداد"), QStringLiteral("شرح / كالا"), QStringLiteral("تاریخ"),
            QStringLiteral("ردیف")};
  return {QString(),
          mode == 2 ? QStringLiteral("مانده كل") : QString(),
          mode == 2 ? QStringLiteral("فی كل/مبلغ تسویه") : QStringLiteral("مانده/فی كل/تسویه"),
          QStringLiteral("بستانكار/فی واحد"),
          QStringLiteral("بدهكار/تعداد"),
          QStringLiteral("شرح/كالا/نحوه تسویه"),
          QStringLiteral("تاریخ"),
          QStringLiteral("ردیف")};
}

// One width per caption. Column 0 gets 0 in each mode, since it holds the row's caption; in mode 1
// so does column 1, which holds the kind or the star.
QList<int> detailWidths(int mode) {
  if (mode == 3) return {0, 75, 66, 66, 60, 65, 190, 75, 40};
  if (mode == 2) return {0, 80, 95, 90, 88, 190, 83, 40};
  return {0, 0, 95, 90, 88, 190, 83, 40};
}

DetailStatement buildDetailStatement(Database& db, int mode, const QString& ledgerTable, const QString& person,
                                     const SqlFilter& ledgerSelect, const QString& currencyWord,
                                     const std::function<bool(int, int)>& step) {
  int warehouses = 0;
  {
    // Counts the distinct warehouse numbers; more than one makes the goods names carry the number.
    QSqlQuery w = db.query(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar"));
    while (w.next()) ++warehouses;
  }
  // The ledger rows first, read whole: the parts of each invoice are read
  // while walking them.
  struct LedgerEntry {
    qint64 fchcode = 0;
    QString kind, tarikh, sharh;
    double amount = 0;
  };
  QList<LedgerEntry> ledger;
  {
    // The select is read by position: key, kind, a column passed over here, date, description and
    // signed amount. A filter with another column order would fill the entries wrongly.
    QSqlQuery q = db.query(ledgerSelect.sql(), ledgerSelect.values());
    while (q.next())
      ledger << LedgerEntry{q.value(0).toLongLong(), q.value(1).toString(), q.value(3).toString(), q.value(4).toString(),
                            q.value(5).toDouble()};
  }
  DetailBuilder b(mode, warehouses > 1);
  b.heading();
  int done = 0;
  for (const LedgerEntry& e : ledger) {
    // The parts are read anew for each invoice entry, so the work grows with the number of
    // invoices; other entries need no further query.
    if (e.kind == words::entryInvoice())
      b.invoice(e.fchcode, e.amount, e.sharh, e.tarikh,
                readDetailInvoice(db, ledgerTable, person, e.fchcode, currencyWord, mode));
    else
      b.otherRow(e.fchcode, e.kind, e.amount, e.sharh, e.tarikh);
    // The count goes up only when a step is given, and the row is already built when it runs, so
    // stopping at 3 of 10 keeps three entries with matching totals.
    if (step && !step(++done, static_cast<int>(ledger.size()))) break;
  }
  return b.take();
}

DetailStatementModel::DetailStatementModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset, because another mode can change the number of columns as well as the rows.
void DetailStatementModel::setStatement(DetailStatement statement) {
  beginResetModel();
  statement_ = std::move(statement);
  endResetModel();
}

// The row is checked here because at() demands a valid index; value() itself gives an empty text
// for a column out of range.
QString DetailStatementModel::cell(int row, int column) const {
  if (row < 0 || row >= statement_.rows.size()) return QString();
  return statement_.rows.at(row).value(column);
}

// A flat table: a valid parent is a cell, and cells have no children.
int DetailStatementModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(statement_.rows.size());
}

int DetailStatementModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(statement_.captions.size());
}

QVariant DetailStatementModel::data(const QModelIndex& index, int role) const {
  // The row number is among the cells, so two lines with otherwise equal texts still differ in
  // what the key is made from.
  if (!index.isValid()) return QVariant();
  // A line by all it shows: the archive's lines change only with the archive.
  if (role == kListRowKeyRole) return compositeListKey(statement_.rows.value(index.row()));
  if (role == Qt::DisplayRole) return cell(index.row(), index.column());
  // Right-aligned on the screen whatever the layout direction.
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

QVariant DetailStatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return statement_.captions.value(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}
