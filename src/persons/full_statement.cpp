/*
 * Builds a person's statement in which a ledger row that stands for a document is replaced by the
 * document's goods or deal lines and the payments that settled it. The model's fill reads the
 * ledger rows, gives their keys to a Filler, then passes the rows in one by one. The Filler reads
 * the related tables when a kind first needs them, hashes them by document key and appends lines
 * with a running balance. Lines and their pooled texts grow in a separate store, put in the model
 * at the end, on success, stop or exception alike; the view is answered from that store.
 */
#include "persons/full_statement.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/db/sql_builders.h"
#include "foundation/list_routines.h"
#include "foundation/text/values.h"
#include "persons/statement_view_texts.h"

// Widths go by position: ten of them, the first and the eighth 0. A column that moves must take
// its width along.
QList<int> fullStatementColumnWidths() { return {0, 110, 100, 100, 90, 45, 200, 0, 95, 45}; }

// The amount of a goods line with its tax added and its discount taken off. Quantity 3 at price
// 100 with discount 30 and tax 27 gives 27 + 300 - 30 = 297, and the note names the discount as 30
// / 300 * 100 = 10 percent, followed by the tax.
InvoiceLineAmount discountNote(double quantity, double price, double rowDiscount, double vat) {
  InvoiceLineAmount a;
  const double gross = quantity * price;
  a.amount = vat + gross - rowDiscount;
  if (rowDiscount != 0) {
    a.note = stmttext::discountNoteLead();
    // A zero gross, from a zero quantity or price, has no percentage and would divide by zero; the
    // note then carries the discount as an amount.
    if (gross != 0)
      a.note += formatAmount(roundTo(rowDiscount / gross * 100, 2)) + stmttext::percentSign();
    else
      a.note += formatAmount(rowDiscount);
  }
  // The blank leads because the caller joins the note directly to the goods name; without a
  // discount the note is just this part.
  if (vat != 0) a.note += QLatin1Char(' ') + stmttext::taxWord() + formatAmount(vat);
  return a;
}

namespace {

// Up to this many documents of a kind are read by their keys; more are read
// through the person's own ledger rows, one select per table either way.
constexpr int kKeysInList = 500;

// Placeholders for an IN list: 3 gives "?,?,?" and 0 gives an empty text. The count must match the
// values bound for it.
QString marks(qsizetype n) {
  QString s;
  s.reserve(n * 2);
  for (qsizetype i = 0; i < n; ++i) s += i ? QStringLiteral(",?") : QStringLiteral("?");
  return s;
}

// A number stored in a numeric column, as the list writes it.
QString numberText(const QVariant& v) { return shortestDecimal(v.toDouble()); }

// For these two kinds the goods are credited and the settlement parts debited. Another kind, an
// empty one included, counts as the receiving side.
bool isPayingKind(const QString& kind) {
  return kind == words::invoicePurchase() || kind == words::invoiceSalesReturn();
}

// Each struct below reads one select's rows, its members in the order of the
// select list (readRow checks their number).
struct GoodsLine {
  qint64 fakcode = 0;
  QString kind;
  QString kala;
  QString faknum;
  double tedad = 0;
  double ghymat = 0;
  double ghymat2 = 0;
  double rowDiscount = 0;
  double vat = 0;
  QString tarikh;
};
struct ChequePart {
  qint64 code = 0;
  qint64 fakcode = 0;
  // Here a document key beside fakcode, unlike the faknum of GoodsLine, which is shown in the text
  // as the invoice number.
  qint64 faknum = 0;
  QString status;
  QString bank;
  QString due;
  QString number;
  QString sharh;
  double amount = 0;
  QString entered;
};
struct VoucherPart {
  qint64 fakcode = 0;
  qint64 hcode = 0;
  double face = 0;
  // Signed: below zero the line says minus and shows the figure without its sign. The net amount
  // is read from the row, not worked out from face and percent.
  double percent = 0;
  double net = 0;
  QString date;
};
struct OtherPart {
  qint64 fchcode = 0;
  QString esmcode;
  QString sharh;
  QString tarikh;
  QString st;
  double amount = 0;
};
struct SettlementHeader {
  double naghd = 0;
  double gn = 0;
  // Stays 0 for invoices, whose header select does not read it; their discounts come from
  // Parts::discounts. The deals fill it.
  double takhfif = 0;
  QString date;
};
struct DatedAmount {
  double amount = 0;
  QString date;
};
// A document's settlement as its header row holds it, with the document's key.
struct KeyedHeader : SettlementHeader {
  // Picks the hash entry, then is cut off: what is stored is the SettlementHeader part.
  qint64 key = 0;
};
struct KeyedAmount : DatedAmount {
  qint64 key = 0;
};
struct KeyedText {
  qint64 key = 0;
  QString text;
};
// The rows of the construction deals: a land deal, a project expense, a line
// of a materials deal, a unit invoice and a unit.
struct LandDealRow : SettlementHeader {
  qint64 key = 0;
  qint64 pid = 0;
  QString kind;
  double faknum = 0;
  double sizel = 0;
  double sizew = 0;
  double price = 0;
  QString vahed;
};
struct ExpenseDealRow : SettlementHeader {
  qint64 key = 0;
  qint64 pid = 0;
  QString pardar;
  QString name;
  double num = 0;
  double price = 0;
  double size = 0;
  QString vahed;
};
struct MaterialsLineRow {
  qint64 key = 0;
  qint64 pid = 0;
  QString kind;
  QString name;
  double size = 0;
  double price = 0;
  QString vahed;
  QString date;
};
struct UnitInvoiceRow : SettlementHeader {
  qint64 key = 0;
  qint64 pid = 0;
  QString kind;
};
struct UnitRow {
  qint64 fid = 0;
  qint64 kid = 0;
  QString name;
  double size = 0;
  QString vahed;
  // The unit's price on the invoice in fid; kprice is its price on the invoice in kid.
  double price = 0;
  double kprice = 0;
};
// One line of a construction deal.
struct DealLine {
  double amount = 0;
  double price = 0;
  QString quantity;
  QString description;
  QString date;
};
struct Deal {
  bool paying = false;
  QList<DealLine> lines;
  // Empty when no header row was read; the cash, discount and non-cash lines are then left out.
  std::optional<SettlementHeader> settlement;
};

// The documents of the listed ledger rows, each table read once.
struct Parts {
  // Lists keep the order in which the select returned the rows; the first goods line decides the
  // side of the whole invoice.
  QHash<qint64, QList<GoodsLine>> goods;
  QHash<qint64, QList<ChequePart>> cheques;  // by fakcode and by faknum
  QHash<qint64, QList<VoucherPart>> vouchers;  // by fakcode and by hcode
  QHash<qint64, QList<OtherPart>> others;  // invoice parts on other persons
  QHash<qint64, SettlementHeader> headers;
  QHash<qint64, QList<DatedAmount>> discounts;
  QHash<qint64, QString> chequeSharh;  // by code, for cheque, transfer and bank-payment rows
  QHash<QString, QHash<qint64, Deal>> deals;  // by kind letter
  QHash<QString, QHash<qint64, QList<OtherPart>>> dealOthers;  // by kind letter of the deal
  QHash<qint64, QString> projects;
};

// Turns ledger rows into stored lines and keeps the running sums. prepare must come before the
// first call of row: a reader runs once, for the keys gathered by then, and its flag stops a
// second read, so a key added later would find nothing. The database, the book and the line store
// are held by reference and must outlive the Filler.
class Filler {
 public:
  using Line = FullStatementModel::StoredLine;
  using Ref = TextStore::Ref;

  Filler(Database& db, const StatementBook& book, const QString& currencyWord, FullStatementModel::Lines& out)
      : db_(db), book_(book), currency_(currencyWord), out_(out) {}

  // Listed before the header line, so its amount is already in the balance that the later lines
  // carry on from.
  void openingRow(const StatementRow& r) { plain(r, nullptr); }

  // A line of amount 0: it takes a number but leaves the sums as they were. The header flag makes
  // cellText show dashes and blanks in place of figures.
  void headerRow() {
    const Ref date = out_.texts.add(stmttext::headerDate());
    Line& l = add(0, false, out_.texts.add(stmttext::headerTitle()), date, date);
    l.header = true;
  }

  // The documents the listed rows name, by kind letter; read on demand.
  void prepare(const std::vector<StatementRow>& rows) {
    // Keys may be gathered twice here; source folds them into a set.
    for (const StatementRow& r : rows) {
      const QChar letter = r.kind.isEmpty() ? QChar() : r.kind.at(0);
      switch (letter.unicode()) {
        case 'k':
        case 'c':
        case 'h':
        case 'l':
        case 'i':
        case 'q':
        case 'p':
        case 'r':
          keys_[letter] << r.fchcode;
          // What passes this test is i, q, p and r, the deals, whose lines name their project. The
          // project ids are gathered so that the names can be read in one select.
          if (letter != QLatin1Char('k') && letter != QLatin1Char('c') && letter != QLatin1Char('h') &&
              letter != QLatin1Char('l'))
            projects_ << r.pid;
          break;
        default: break;
      }
    }
  }

  // Dispatches on the first letter of the kind. Cheque rows keep their ledger amount and gain a
  // description; invoices and deals are replaced by the lines of their parts, and the ledger row's
  // own amount is not added; other kinds, an empty one included, are listed as they stand.
  void row(const StatementRow& r) {
    const QChar letter = r.kind.isEmpty() ? QChar() : r.kind.at(0);
    switch (letter.unicode()) {
      case 'c':
      case 'h':
      case 'l': {
        // Read on first use: a statement without such a row costs no select, and a reader started
        // from here has at least one key for its IN list.
        if (!sharhRead_) readChequeSharh();
        const auto sharh = parts_.chequeSharh.constFind(r.fchcode);
        // The pointer goes to the text inside the hash, which stays put because plain adds nothing
        // to parts_.
        plain(r, sharh == parts_.chequeSharh.constEnd() ? nullptr : &*sharh);
        return;
      }
      case 'k':
        if (!invoicesRead_) readInvoices();
        if (!chequesRead_) readCheques();
        invoice(r);
        return;
      case 'i':
      case 'q':
      case 'p':
      case 'r':
        if (!dealsRead_) readDeals();
        if (!chequesRead_) readCheques();
        deal(r, QString(letter));
        return;
      default: plain(r, nullptr); return;
    }
  }

  double balance() const { return s_; }
  double debit() const { return d_; }
  // Summed with a minus sign: credits of 200 and 50 give -250. The balance is therefore debit() +
  // credit(), not their difference.
  double credit() const { return c_; }

 private:
  // ---- lines
  // The text of the parts one after another, kept in the lines' texts.
  template <typename... Pieces>
  Ref text(const Pieces&... pieces) {
    // One buffer serves line after line; without emptying it the previous text would lead the next
    // one.
    buffer_.resize(0);
    (buffer_ += ... += pieces);
    return out_.texts.add(buffer_);
  }
  // Appends a line and moves the sums by it; the direction comes from `credit`, not from a sign.
  // After a debit of 297, a credit of 200 leaves the balance at 97, d_ at 297 and c_ at -200.
  // Price and quantity are set through the returned reference, which callers use before they add
  // another line.
  Line& add(double amount, bool credit, Ref description, Ref st, Ref date) {
    if (credit) {
      s_ -= amount;
      c_ -= amount;
    } else {
      s_ += amount;
      d_ += amount;
    }
    Line l{};
    l.amount = amount;
    l.credit = credit;
    // Taken after the sums have moved, so the balance includes this line.
    l.balance = s_;
    l.description = description;
    l.st = st;
    l.date = date;
    l.number = ++n_;
    l.quantityForm = FullStatementModel::Quantity::None;
    out_.rows.push_back(l);
    return out_.rows[out_.rows.size() - 1];
  }
  // A ledger row as it stands, with its own sign, its description followed
  // by `appended` after a blank when there is one.
  void plain(const StatementRow& r, const QString* appended) {
    // The sign becomes the side and the amount is stored positive: -80 is listed as a credit of
    // 80, and 0 as a debit of 0.
    const bool credit = r.amount < 0;
    const Ref description = appended ? text(r.sharh, QLatin1Char(' '), *appended) : out_.texts.add(r.sharh);
    add(credit ? -r.amount : r.amount, credit, description, out_.texts.add(r.st), out_.texts.add(r.tarikh));
  }
  static QString sideWord(bool paying) { return paying ? stmttext::payWord() : stmttext::receiveWord(); }

  // ---- an invoice
  void invoice(const StatementRow& r) {
    // The ledger row gives just its key and st here. The lines come in a fixed order: goods,
    // cheques, vouchers, parts on other persons, cash and non-cash, discounts. A sale with goods
    // of 297 and 200 paid in cash lists a debit of 297, then a credit of 200, and moves the
    // balance by 97.
    const qint64 k = r.fchcode;
    // Every line of the document carries its ledger row's date.
    const Ref st = out_.texts.add(r.st);
    const QList<GoodsLine> goods = parts_.goods.value(k);
    // One side for the whole invoice, taken from its first goods line; without goods it counts as
    // receiving.
    const bool paying = !goods.isEmpty() && isPayingKind(goods.first().kind);
    // Goods lines are credits on the paying side; settlement parts the other way.
    for (const GoodsLine& g : goods) {
      // A purchase or a sales return is priced by ghymat, other kinds by ghymat2. The chosen price
      // goes into the amount as well as the price column.
      const double price = paying ? g.ghymat : g.ghymat2;
      const InvoiceLineAmount a = discountNote(g.tedad, price, g.rowDiscount, g.vat);
      Line& l = add(a.amount, paying,
                    text(g.kind, QLatin1Char(' '), g.kala, a.note, stmttext::invoiceNumberWord(), g.faknum), st,
                    out_.texts.add(g.tarikh));
      // Filled in after add, which leaves price and quantity unset because the settlement lines
      // have neither.
      l.price = price;
      l.hasPrice = true;
      l.quantity = g.tedad;
      l.quantityForm = FullStatementModel::Quantity::Number;
    }
    const QString side = sideWord(paying);
    for (const ChequePart& c : parts_.cheques.value(k)) {
      QString lead = stmttext::spentChequeLead();
      QString word;
      // Three wordings: a transfer takes the side word and the transfer word; a spent cheque on
      // the paying side keeps the spent lead alone; what is left, a spent cheque on the receiving
      // side included, takes the side word and the cheque word.
      if (c.status == words::chequeTransfer()) {
        lead = side;
        word = stmttext::transferWord();
      } else if (!(c.status == words::chequeSpent() && paying)) {
        lead = side;
        word = stmttext::chequeWord();
      }
      add(c.amount, !paying,
          text(lead, word, c.bank, QLatin1Char('-'), c.due, QLatin1Char('-'), c.number, QLatin1Char(' '), c.sharh), st,
          out_.texts.add(c.entered));
    }
    for (const VoucherPart& v : parts_.vouchers.value(k)) {
      const QString face = formatAmount(v.face) + currency_;
      const Ref description =
          v.percent >= 0
              ? text(stmttext::voucherLead(), face, stmttext::voucherPlus(), shortestDecimal(v.percent),
                     stmttext::voucherPercent())
              : text(stmttext::voucherLead(), face, stmttext::voucherMinus(), shortestDecimal(-v.percent),
                     stmttext::voucherPercent());
      // The net amount moves the balance; the face value and the percentage appear just in the
      // text.
      add(v.net, !paying, description, st, out_.texts.add(v.date));
    }
    // A part put on another person: a credit when that person owes it,
    // whatever the side.
    for (const OtherPart& o : parts_.others.value(k)) {
      // An amount of 50 on the other person takes 50 off this one, and -50 adds 50 here; the
      // stored amount is positive either way.
      const bool credit = o.amount >= 0;
      add(credit ? o.amount : -o.amount, credit, text(stmttext::onAccountOf(), o.esmcode), st,
          out_.texts.add(o.tarikh));
    }
    // An invoice without a header row gets no cash or non-cash line, and neither does an amount of
    // 0.
    if (const auto h = parts_.headers.constFind(k); h != parts_.headers.constEnd()) {
      if (h->naghd != 0 || h->gn != 0) {
        const Ref date = out_.texts.add(h->date);
        if (h->naghd != 0) add(h->naghd, !paying, words_.cash, st, date);
        if (h->gn != 0) add(h->gn, !paying, words_.nonCash, st, date);
      }
    }
    for (const DatedAmount& d : parts_.discounts.value(k))
      add(d.amount, !paying, words_.discount, st, out_.texts.add(d.date));
  }

  // ---- a construction deal
  void deal(const StatementRow& r, const QString& letter) {
    // Follows the pattern of invoice with the deal's own lines. Those are found by kind letter as
    // well as by key, so deals of two kinds under one key stay apart; cheques are looked up by the
    // key alone.
    const qint64 k = r.fchcode;
    const Ref st = out_.texts.add(r.st);
    const Deal deal = parts_.deals.value(letter).value(k);
    for (const DealLine& d : deal.lines) {
      Line& l = add(d.amount, deal.paying, out_.texts.add(d.description), st, out_.texts.add(d.date));
      l.price = d.price;
      l.hasPrice = true;
      // Kept as text because it carries its unit of measure, which a stored number could not.
      l.quantityText = out_.texts.add(d.quantity);
      l.quantityForm = FullStatementModel::Quantity::Text;
    }
    const QString side = sideWord(deal.paying);
    // Project expenses and materials deals read "v" as a transfer too.
    const bool vIsTransfer = letter == QLatin1String("q") || letter == QLatin1String("p");
    for (const ChequePart& c : parts_.cheques.value(k)) {
      QString lead = stmttext::spentChequeLead();
      QString word;
      if (c.status == words::chequeTransfer() || (vIsTransfer && c.status == words::chequeDealTransfer())) {
        lead = side;
        word = stmttext::transferWord();
      } else if (!(c.status == words::chequeSpent() && deal.paying)) {
        lead = side;
        word = stmttext::chequeWord();
      }
      add(c.amount, !deal.paying, text(lead, word, c.bank, QLatin1Char('-'), c.due, QLatin1Char('-'), c.number), st,
          out_.texts.add(c.entered));
    }
    for (const OtherPart& o : parts_.dealOthers.value(letter).value(k)) {
      // Turned round first: an amount of 50 on the other person gives e = -50, a credit of 50
      // here. These lines show the part's own st, not that of the ledger row.
      const double e = -o.amount;
      add(e >= 0 ? e : -e, e < 0, text(stmttext::onAccountOf(), o.esmcode, QLatin1Char(' '), o.sharh),
          out_.texts.add(o.st), out_.texts.add(o.tarikh));
    }
    if (deal.settlement) {
      const SettlementHeader& h = *deal.settlement;
      const Ref date = out_.texts.add(h.date);
      if (h.naghd != 0) add(h.naghd, !deal.paying, words_.cash, st, date);
      // A deal's discount stands in its header, unlike an invoice's, which is read from separate
      // expense rows.
      if (h.takhfif != 0) add(h.takhfif, !deal.paying, words_.discount, st, date);
      if (h.gn != 0) add(h.gn, !deal.paying, words_.nonCash, st, date);
    }
  }

  // ---- reading the documents
  // What stands for the documents of some kinds in a select: their keys when
  // few, else the person's ledger rows of those kinds (live and archived).
  struct KeySource {
    // What takes the place of {in}: a run of question marks or a whole subselect. `values` must
    // hold one value per question mark, in the same order.
    QString sql;
    QVariantList values;
    // The subselect can also return documents that are not listed, so the readers test their rows
    // against this set.
    QSet<qint64> wanted;  // the keys listed
  };
  // Gathers the keys of several kind letters into one set, so a key listed twice is bound once.
  // With 600 keys for the five letters "kiqpr" the subselect is used and binds 12 values instead
  // of 600: the person and five letters, for two tables.
  KeySource source(const QString& letters) const {
    KeySource k;
    QList<qint64> keys;
    for (QChar letter : letters) keys << keys_.value(letter);
    k.wanted = QSet<qint64>(keys.cbegin(), keys.cend());
    if (k.wanted.size() <= kKeysInList) {
      k.sql = marks(k.wanted.size());
      for (qint64 key : std::as_const(k.wanted)) k.values << key;
      return k;
    }
    QStringList kinds;
    for (QChar letter : letters) kinds << QString(letter);
    const QString ofKinds = QStringLiteral(" WHERE esmcode = ? AND kind IN (") + marks(kinds.size()) + QLatin1Char(')');
    k.sql = QStringLiteral("SELECT fchcode FROM ") + checkedIdentifier(book_.ledgerTable) + ofKinds +
            QStringLiteral(" UNION ALL SELECT fchcode FROM ") + checkedIdentifier(book_.archiveTable()) + ofKinds;
    // The condition stands in both halves of the UNION ALL, the live ledger and its archive, so
    // its values are needed once for either.
    for (int twice = 0; twice < 2; ++twice) {
      k.values << book_.person;
      for (const QString& kind : kinds) k.values << kind;
    }
    return k;
  }

  // The select on the live table and, when `twin`, the same on its archive
  // twin, for the documents of `keys` (bound once per IN list the select
  // names).
  QSqlQuery open(const QString& select, const QString& table, int inLists, const KeySource& keys, bool twin,
                 const QString& order, const QVariantList& extra = {}) {
    // Fills in the select's placeholders: {t} becomes the checked table name and {in} the key
    // source, wherever they stand.
    auto one = [&](const QString& t) {
      return QString(select).replace(QStringLiteral("{t}"), checkedIdentifier(t)).replace(QStringLiteral("{in}"), keys.sql);
    };
    QString sql = one(table);
    QVariantList values;
    // The IN lists are bound before `extra`, so a select must place its other question marks after
    // its IN lists. With the twin the same run is bound again for the second half.
    auto bind = [&] {
      for (int i = 0; i < inLists; ++i) values << keys.values;
      values << extra;
    };
    bind();
    // The twin's name is the table's with a leading "b". UNION ALL keeps rows that look alike,
    // such as two equal goods lines, where a plain UNION would merge them.
    if (twin) {
      sql += QStringLiteral(" UNION ALL ") + one(QStringLiteral("b") + table);
      bind();
    }
    // The order applies to the joined result, so its columns must stand in the select list; that
    // is why some selects fetch a column which readRow then skips.
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    return db_.query(sql, values);
  }

  void readInvoices() {
    invoicesRead_ = true;
    const KeySource keys = source(QStringLiteral("k"));
    const QSet<qint64>& wanted = keys.wanted;
    {
      // Ordering by mrowid within a document fixes which goods line comes first, and with it the
      // side of the invoice.
      QSqlQuery q = open(QStringLiteral("SELECT fakcode, kind, kala, faknum, tedad, ghymat, ghymat_2, rowDiscount, "
                                        "VATVal, tarikh, mrowid FROM {t} WHERE fakcode IN ({in})"),
                         QStringLiteral("faktorl"), 1, keys, true, QStringLiteral("fakcode, mrowid"));
      using G = GoodsLine;
      while (q.next()) {
        GoodsLine g;
        readRow(q, g, &G::fakcode, &G::kind, &G::kala, readWith(&G::faknum, numberText), &G::tedad, &G::ghymat,
                &G::ghymat2, &G::rowDiscount, &G::vat, &G::tarikh, kSkipColumn);
        if (wanted.contains(g.fakcode)) parts_.goods[g.fakcode] << g;
      }
    }
    {
      QSqlQuery q = open(QStringLiteral("SELECT code, fakcode, hcode, mablagh, darsad, mablaghNet, tarikhvoorod FROM "
                                        "{t} WHERE fakcode IN ({in}) OR hcode IN ({in})"),
                         QStringLiteral("bon"), 2, keys, false, QStringLiteral("code"));
      using V = VoucherPart;
      while (q.next()) {
        VoucherPart v;
        readRow(q, v, kSkipColumn, &V::fakcode, &V::hcode, &V::face, &V::percent, &V::net, &V::date);
        if (wanted.contains(v.fakcode)) parts_.vouchers[v.fakcode] << v;
        // A voucher with fakcode 7 and hcode 9 is listed under both documents. With 7 in both
        // columns this test keeps it from appearing twice under 7.
        if (v.hcode != v.fakcode && wanted.contains(v.hcode)) parts_.vouchers[v.hcode] << v;
      }
    }
    {
      // Finds the ledger rows that share an invoice's key but belong to a person other than the
      // statement's own. The two extra values fill the question marks after the IN list, in that
      // order.
      QSqlQuery q = open(QStringLiteral("SELECT fchcode, esmcode, mondehf, tarikh, st, sharh FROM {t} WHERE fchcode IN "
                                        "({in}) AND kind = ? AND esmcode <> ?"),
                         book_.ledgerTable, 1, keys, true, QStringLiteral("fchcode, tarikh, esmcode"),
                         {words::entryInvoice(), book_.person});
      while (q.next()) {
        const OtherPart o = readOtherPart(q);
        if (wanted.contains(o.fchcode)) parts_.others[o.fchcode] << o;
      }
    }
    {
      QSqlQuery q = open(QStringLiteral("SELECT fakcode, naghd, gn, tarikh FROM {t} WHERE fakcode IN ({in})"),
                         QStringLiteral("faktor01"), 1, keys, true, QString());
      using H = KeyedHeader;
      while (q.next()) {
        KeyedHeader h;
        readRow(q, h, &H::key, &H::naghd, &H::gn, &H::date);
        // The first row read for a key stays; a later one is passed over, so a document has a
        // single cash and non-cash pair.
        if (!wanted.contains(h.key) || parts_.headers.contains(h.key)) continue;
        parts_.headers.insert(h.key, h);
      }
    }
    {
      // The discounts of an invoice are expense rows of their own kind. A document may have
      // several, and each becomes a line with its own date.
      QSqlQuery q = open(QStringLiteral("SELECT fakcode, mablagh, tarikh, code FROM {t} WHERE fakcode IN ({in}) AND "
                                        "kind = ?"),
                         QStringLiteral("hazineh"), 1, keys, true, QStringLiteral("fakcode, code"),
                         {words::expenseDiscount()});
      using A = KeyedAmount;
      while (q.next()) {
        KeyedAmount a;
        readRow(q, a, &A::key, &A::amount, &A::date, kSkipColumn);
        if (wanted.contains(a.key)) parts_.discounts[a.key] << a;
      }
    }
  }

  // The cheques and transfers of the block's documents: a received cheque
  // spent on a document carries that document's key in `faknum`.
  void readCheques() {
    chequesRead_ = true;
    // Takes the keys of invoices and of the four deal kinds together, because the cheques are read
    // a single time for both, whichever comes first in the statement.
    const KeySource keys = source(QStringLiteral("kiqpr"));
    const QSet<qint64>& wanted = keys.wanted;
    QSqlQuery q = open(QStringLiteral("SELECT code, fakcode, faknum, status, bank, tarikh, shoomarehch, sharh, "
                                      "mablaghch, tarikhvoorod FROM {t} WHERE fakcode IN ({in}) OR faknum IN ({in})"),
                       QStringLiteral("checkk"), 2, keys, true, QStringLiteral("code"));
    using C = ChequePart;
    while (q.next()) {
      ChequePart c;
      readRow(q, c, &C::code, &C::fakcode, &C::faknum, &C::status, &C::bank, &C::due, &C::number, &C::sharh,
              &C::amount, &C::entered);
      if (wanted.contains(c.fakcode)) parts_.cheques[c.fakcode] << c;
      // Listed under both documents when the two keys differ, and once when they are the same.
      if (c.faknum != c.fakcode && wanted.contains(c.faknum)) parts_.cheques[c.faknum] << c;
    }
  }

  void readChequeSharh() {
    sharhRead_ = true;
    // For these rows the ledger key is the cheque's own code, hence the match on code and not on
    // fakcode.
    const KeySource codes = source(QStringLiteral("chl"));
    QSqlQuery q = open(QStringLiteral("SELECT code, sharh FROM {t} WHERE code IN ({in})"), QStringLiteral("checkk"), 1,
                       codes, false, QString());
    for (const KeyedText& c : readRows<KeyedText>(q, &KeyedText::key, &KeyedText::text))
      if (codes.wanted.contains(c.key)) parts_.chequeSharh.insert(c.key, c.text);
  }

  // Gives an empty name for a project that was not read.
  QString project(qint64 pid) const { return parts_.projects.value(pid); }

  void readDeals() {
    // Project names are read first because the deal lines take them into their descriptions as
    // they are built. After that comes a block per deal kind; its test on keys_ saves the selects
    // of a kind that is not listed, whose IN list would have no key.
    dealsRead_ = true;
    {
      KeySource projects;
      projects.wanted = QSet<qint64>(projects_.cbegin(), projects_.cend());
      projects.sql = marks(projects.wanted.size());
      for (qint64 pid : std::as_const(projects.wanted)) projects.values << pid;
      QSqlQuery q = open(QStringLiteral("SELECT ProID, Pname FROM {t} WHERE ProID IN ({in})"), QStringLiteral("uprj"), 1,
                         projects, false, QString());
      for (const KeyedText& p : readRows<KeyedText>(q, &KeyedText::key, &KeyedText::text))
        parts_.projects.insert(p.key, p.text);
    }
    // The deal rows carry their project: the lines name it.
    if (keys_.contains(QLatin1Char('i'))) {
      const KeySource keys = source(QStringLiteral("i"));
      // Used while nothing else is inserted in parts_.deals; an insert there could move the entry
      // this refers to.
      QHash<qint64, Deal>& out = parts_.deals[QStringLiteral("i")];
      QSqlQuery q = open(QStringLiteral("SELECT fakcode, pid, kind, faknum, sizel, sizew, price, vahed, naghd, takhfif, "
                                        "gn, tarikhv FROM {t} WHERE fakcode IN ({in})"),
                         QStringLiteral("uzamin"), 1, keys, false, QString());
      using R = LandDealRow;
      while (q.next()) {
        LandDealRow r;
        readRow(q, r, &R::key, &R::pid, &R::kind, &R::faknum, &R::sizel, &R::sizew, &R::price, &R::vahed, &R::naghd,
                &R::takhfif, &R::gn, &R::date);
        if (!keys.wanted.contains(r.key)) continue;
        Deal& d = out[r.key];
        // With sizel 10 and sizew 20 the area is 200; at a price of 5 the line amounts to 1000,
        // and its quantity reads 200 followed by the unit.
        const double area = r.sizel * r.sizew;
        DealLine l;
        l.price = r.price;
        l.amount = area * l.price;
        l.quantity = formatAmount(area) + QLatin1Char(' ') + r.vahed;
        l.description = r.kind + stmttext::landDeal() + shortestDecimal(r.faknum) + stmttext::projectWord() +
                        project(r.pid);
        l.date = r.date;
        // Side and settlement come from the first row of a key; further rows add lines but do not
        // replace the cash and discount.
        if (d.lines.isEmpty()) {
          d.paying = isPayingKind(r.kind);
          d.settlement = static_cast<const SettlementHeader&>(r);
        }
        d.lines << l;
      }
    }
    if (keys_.contains(QLatin1Char('q'))) {
      const KeySource keys = source(QStringLiteral("q"));
      QHash<qint64, Deal>& out = parts_.deals[QStringLiteral("q")];
      QSqlQuery q = open(QStringLiteral("SELECT scode, pid, pardar, name, num, price, s_ize, vahed, naghd, takhfif, gn, "
                                        "tarikhv FROM {t} WHERE scode IN ({in})"),
                         QStringLiteral("uhazineh"), 1, keys, false, QString());
      using R = ExpenseDealRow;
      while (q.next()) {
        ExpenseDealRow r;
        readRow(q, r, &R::key, &R::pid, &R::pardar, &R::name, &R::num, &R::price, &R::size, &R::vahed, &R::naghd,
                &R::takhfif, &R::gn, &R::date);
        if (!keys.wanted.contains(r.key)) continue;
        Deal& d = out[r.key];
        DealLine l;
        l.price = r.price;
        // Price times size: 4 at a price of 25 gives 100. The num column takes no part in it and
        // goes into the description.
        l.amount = l.price * r.size;
        l.quantity = shortestDecimal(r.size) + QLatin1Char(' ') + r.vahed;
        l.description = stmttext::projectExpense() + r.name + stmttext::documentWord() + shortestDecimal(r.num) +
                        stmttext::projectWord() + project(r.pid);
        l.date = r.date;
        if (d.lines.isEmpty()) {
          // The side comes from a direction word here, not from an invoice kind; a word other than
          // the paid one counts as receiving.
          d.paying = r.pardar == words::paid();
          d.settlement = static_cast<const SettlementHeader&>(r);
        }
        d.lines << l;
      }
      readDealOthers(QStringLiteral("q"), words::entryProjectExpenseOnAccount(), keys);
    }
    if (keys_.contains(QLatin1Char('p'))) {
      const KeySource keys = source(QStringLiteral("p"));
      QHash<qint64, Deal>& out = parts_.deals[QStringLiteral("p")];
      {
        QSqlQuery q = open(QStringLiteral("SELECT fcode, pid, kind, mname, s_ize, price, vahed, tarikhv FROM {t} WHERE "
                                          "fcode IN ({in})"),
                           QStringLiteral("UMsList"), 1, keys, false, QString());
        using R = MaterialsLineRow;
        while (q.next()) {
          MaterialsLineRow r;
          readRow(q, r, &R::key, &R::pid, &R::kind, &R::name, &R::size, &R::price, &R::vahed, &R::date);
          if (!keys.wanted.contains(r.key)) continue;
          Deal& d = out[r.key];
          DealLine l;
          l.price = r.price;
          l.amount = r.size * l.price;
          l.quantity = shortestDecimal(r.size) + QLatin1Char(' ') + r.vahed;
          l.description = r.kind + QLatin1Char(' ') + r.name + stmttext::ofProject() + project(r.pid);
          l.date = r.date;
          // The first line sets the side. The settlement is in a second table, read below, since a
          // deal can have several lines but keeps one header.
          if (d.lines.isEmpty()) d.paying = isPayingKind(r.kind);
          d.lines << l;
        }
      }
      QSqlQuery q = open(QStringLiteral("SELECT fakcode, naghd, takhfif, gn, tarikhv FROM {t} WHERE fakcode IN ({in})"),
                         QStringLiteral("umasaleh"), 1, keys, false, QString());
      using H = KeyedHeader;
      while (q.next()) {
        KeyedHeader h;
        readRow(q, h, &H::key, &H::naghd, &H::takhfif, &H::gn, &H::date);
        if (!keys.wanted.contains(h.key)) continue;
        // Creates the deal if no line was read for it, so that its settlement still shows, then on
        // the receiving side.
        Deal& d = out[h.key];
        if (!d.settlement) d.settlement = static_cast<const SettlementHeader&>(h);
      }
      readDealOthers(QStringLiteral("p"), words::entryMaterialsOnAccount(), keys);
    }
    if (keys_.contains(QLatin1Char('r'))) {
      const KeySource keys = source(QStringLiteral("r"));
      QHash<qint64, Deal>& out = parts_.deals[QStringLiteral("r")];
      // Kept aside until the units are read: a unit's line is described with the kind, date and
      // project of its invoice, not with columns of its own.
      QHash<qint64, QString> kinds;
      QHash<qint64, QString> dates;
      QHash<qint64, qint64> pids;
      {
        QSqlQuery q = open(QStringLiteral("SELECT fid, pid, kind, naghd, takhfif, gn, tarikhv FROM {t} WHERE fid IN "
                                          "({in})"),
                           QStringLiteral("uvhfak"), 1, keys, false, QString());
        using R = UnitInvoiceRow;
        while (q.next()) {
          UnitInvoiceRow r;
          readRow(q, r, &R::key, &R::pid, &R::kind, &R::naghd, &R::takhfif, &R::gn, &R::date);
          const qint64 k = r.key;
          // The first header of a key is kept. Units are attached below to the keys found here, so
          // this loop has to run before the unit select is read.
          if (!keys.wanted.contains(k) || kinds.contains(k)) continue;
          Deal& d = out[k];
          kinds.insert(k, r.kind);
          dates.insert(k, r.date);
          pids.insert(k, r.pid);
          // Wider than isPayingKind: a kind other than a sale counts as paying.
          d.paying = r.kind != words::invoiceSale();
          d.settlement = static_cast<const SettlementHeader&>(r);
        }
      }
      // A sale lists the units sold by it (fid), a purchase those bought (kid).
      QSqlQuery q = open(QStringLiteral("SELECT fid, kid, Vname, Vsize, V_Vahed, Price, kprice, VID FROM {t} WHERE fid "
                                        "IN ({in}) OR kid IN ({in})"),
                         QStringLiteral("uvaheds"), 2, keys, false, QStringLiteral("VID"));
      using U = UnitRow;
      while (q.next()) {
        UnitRow u;
        readRow(q, u, &U::fid, &U::kid, &U::name, &U::size, &U::vahed, &U::price, &U::kprice, kSkipColumn);
        // One unit row can serve two listed invoices. With fid 12 and kid 5, sale 12 gets a line
        // at price and purchase 5 a line at kprice. If 5 is a sale, kid is not the key that ties a
        // unit to it, and the row is passed over.
        for (const qint64 k : {u.fid, u.kid}) {
          const auto found = out.find(k);
          if (found == out.end()) continue;
          Deal& d = *found;
          const bool byKey = d.paying ? u.kid == k : u.fid == k;
          if (!byKey) continue;
          DealLine l;
          l.price = d.paying ? u.kprice : u.price;
          l.amount = u.size * l.price;
          l.quantity = shortestDecimal(u.size) + QLatin1Char(' ') + u.vahed;
          l.description = kinds.value(k) + stmttext::unitWord() + u.name + stmttext::ofProject() +
                          project(pids.value(k));
          l.date = dates.value(k);
          d.lines << l;
          // With equal keys the second turn would add the same line again.
          if (u.fid == u.kid) break;
        }
      }
    }
  }

  // The parts of project expenses ("m") and materials deals ("x") put on
  // persons' accounts, in the persons' book and its archive.
  void readDealOthers(const QString& dealLetter, const QString& kind, const KeySource& keys) {
    // Reads the persons' ledger even when the statement is of another book. The parts are filed
    // under the letter of the deal, because the rows themselves carry a different kind.
    QSqlQuery q = open(QStringLiteral("SELECT fchcode, esmcode, mondehf, tarikh, st, sharh FROM {t} WHERE fchcode IN "
                                      "({in}) AND kind = ?"),
                       words::ledgerPersons(), 1, keys, true, QString(), {kind});
    QHash<qint64, QList<OtherPart>>& out = parts_.dealOthers[dealLetter];
    while (q.next()) {
      const OtherPart o = readOtherPart(q);
      if (keys.wanted.contains(o.fchcode)) out[o.fchcode] << o;
    }
  }

  // A row of "SELECT fchcode, esmcode, mondehf, tarikh, st, sharh" of a persons' book.
  static OtherPart readOtherPart(const QSqlQuery& q) {
    using O = OtherPart;
    OtherPart o;
    readRow(q, o, &O::fchcode, &O::esmcode, &O::amount, &O::tarikh, &O::st, &O::sharh);
    return o;
  }

  Database& db_;
  const StatementBook& book_;
  QString currency_;
  FullStatementModel::Lines& out_;
  // The fixed lines' texts, kept once.
  struct FixedWords {
    Ref cash;
    Ref nonCash;
    Ref discount;
  };
  // Initialized through out_, so it must stay declared after it. The references belong to this one
  // text store and are of no use with another.
  FixedWords words_{out_.texts.add(stmttext::cashLine()), out_.texts.add(stmttext::nonCashLine()),
                    out_.texts.add(stmttext::discountLine())};
  QString buffer_;
  Parts parts_;
  // Ledger keys by the first letter of their kind, duplicates included.
  QHash<QChar, QList<qint64>> keys_;
  QList<qint64> projects_;
  bool invoicesRead_ = false;
  bool chequesRead_ = false;
  bool sharhRead_ = false;
  bool dealsRead_ = false;
  double s_ = 0;
  double d_ = 0;
  double c_ = 0;
  int n_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- model

FullStatementModel::FullStatementModel(QObject* parent)
    : QAbstractTableModel(parent), lines_(std::make_unique<Lines>()) {}

FullStatementModel::~FullStatementModel() = default;

// Lines and texts are emptied together, as the lines hold references into the text store. The
// totals go with them, inside the same reset.
void FullStatementModel::clear() {
  beginResetModel();
  lines_->rows.clear();
  lines_->texts.clear();
  balance_ = debit_ = credit_ = 0;
  endResetModel();
}

// Returns false when `step` asked to stop and rethrows what a read raised; in both cases the lines
// made so far are shown with their totals. An empty `step` means no progress and no stopping.
bool FullStatementModel::fill(Database& db, const StatementBook& book, const StatementFilterChoices& choices,
                              const QString& currencyWord, const FullStatementStep& step) {
  // The old list goes at once, so a view repainted during the progress meets an empty model, not
  // lines of the previous statement.
  clear();
  // Filled apart, the shown list staying whole while the progress shows.
  auto lines = std::make_unique<Lines>();
  Filler filler(db, book, currencyWord, *lines);
  // Whatever happens, the lines listed so far show with their totals.
  auto publish = [&] {
    // Lines and totals change inside one reset, so the view does not see them out of step. The
    // filler refers to the Lines object, not to the pointer, and the move leaves that object in
    // place.
    beginResetModel();
    lines_ = std::move(lines);
    balance_ = filler.balance();
    debit_ = filler.debit();
    credit_ = filler.credit();
    endResetModel();
  };
  bool finished = true;
  try {
    // An archived listing has no opening row. The query may also return none; the header line then
    // takes number 1.
    if (!choices.archived && choices.summaryRow) {
      QSqlQuery q = buildSummaryRowQuery(book.person, book.ledgerTable).open(db);
      if (q.next()) filler.openingRow(readStatementRow(q));
    }
    // Read to the end before a document is looked up: the progress needs the total, and prepare
    // needs the keys of the whole list.
    std::vector<StatementRow> rows;
    {
      QSqlQuery q = buildStatementListQuery(choices, book.person, book.ledgerTable).open(db);
      q.setForwardOnly(true);
      while (q.next()) rows.push_back(readStatementRow(q));
    }
    filler.headerRow();
    const int total = static_cast<int>(rows.size());
    // The progress starts once the rows are counted.
    if (step && !step(0, total)) finished = false;
    filler.prepare(rows);
    // A stop before the first row leaves just the opening row, if there is one, and the header. A
    // later stop falls between ledger rows, so a document is not cut in the middle by it.
    for (size_t i = 0; i < rows.size() && finished; ++i) {
      filler.row(rows[i]);
      if (step && !step(static_cast<int>(i + 1), total)) finished = false;
    }
  } catch (...) {
    publish();
    throw;
  }
  publish();
  return finished;
}

// Copies a stored line out with its texts looked up, so the result does not depend on the store. A
// line without a quantity keeps the default of FullStatementLine.
FullStatementLine FullStatementModel::line(int i) const {
  const StoredLine& s = stored(i);
  const TextStore& t = lines_->texts;
  FullStatementLine l;
  l.balance = s.balance;
  l.amount = s.amount;
  l.price = s.price;
  if (s.quantityForm == Quantity::Number)
    l.quantity = shortestDecimal(s.quantity);
  else if (s.quantityForm == Quantity::Text)
    l.quantity = t.text(s.quantityText);
  l.description = t.text(s.description);
  l.st = t.text(s.st);
  l.date = t.text(s.date);
  l.number = s.number;
  l.credit = s.credit;
  l.hasPrice = s.hasPrice;
  l.header = s.header;
  return l;
}

QString FullStatementModel::description(int i) const { return lines_->texts.text(stored(i).description); }

// The header line is stored as a debit of 0, so it adds nothing here or in creditAmount.
double FullStatementModel::debitAmount(int i) const {
  const StoredLine& s = stored(i);
  return s.credit ? 0 : s.amount;
}

double FullStatementModel::creditAmount(int i) const {
  const StoredLine& s = stored(i);
  return s.credit ? s.amount : 0;
}

QString FullStatementModel::cellText(int row, int column) const {
  const StoredLine& l = stored(row);
  const TextStore& t = lines_->texts;
  const QString blank = stmttext::blankCell();
  // The header line is answered first; below, its 0 and the balance it carries would be formatted
  // as figures.
  if (l.header) {
    switch (column) {
      case kFullBalance:
      case kFullPrice:
      case kFullQuantity: return blank;
      case kFullCredit:
      case kFullDebit: return stmttext::headerDash();
      case kFullDescription: return t.text(l.description);
      case kFullSt:
      case kFullDate: return stmttext::headerDate();
      case kFullNumber: return QString::number(l.number);
      default: return QString();
    }
  }
  switch (column) {
    case kFullBalance: return formatAmount(l.balance);
    // The side a line is not on shows "0", not a blank: a credit of 80 gives "80" here and "0"
    // under debit.
    case kFullCredit: return l.credit ? formatAmount(l.amount) : QStringLiteral("0");
    case kFullDebit: return l.credit ? QStringLiteral("0") : formatAmount(l.amount);
    case kFullPrice: return l.hasPrice ? formatAmount(l.price) : blank;
    case kFullQuantity:
      switch (l.quantityForm) {
        case Quantity::Number: return shortestDecimal(l.quantity);
        case Quantity::Text:
          // A text of size 0 shows the blank cell, the same as a line with no quantity.
          if (l.quantityText.size != 0) return t.text(l.quantityText);
          return blank;
        case Quantity::None: return blank;
      }
      return blank;
    case kFullDescription: return t.text(l.description);
    case kFullSt: return t.text(l.st);
    case kFullDate: return t.text(l.date);
    case kFullNumber: return QString::number(l.number);
    default: return QString();
  }
}

// The table is flat, so a valid parent has no rows under it, as Qt expects of a table model.
int FullStatementModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_->rows.size());
}

int FullStatementModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFullColumns; }

QVariant FullStatementModel::data(const QModelIndex& index, int role) const {
  // Tested before the row number is used to reach into the lines.
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  // The same key whichever column asks. Balance and number are left out because they shift when an
  // earlier line is added; two lines alike in the seven columns used share one key.
  if (role == kListRowKeyRole) {
    // A line by what it shows, but for its running balance and number.
    QStringList parts;
    for (int c : {kFullDate, kFullSt, kFullDescription, kFullQuantity, kFullPrice, kFullDebit, kFullCredit})
      parts << cellText(index.row(), c);
    return compositeListKey(parts);
  }
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant((index.column() == kFullDescription ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  return QVariant();
}

QVariant FullStatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The range test comes before at(), which must not be given an index outside the list; other
  // requests go to the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kFullColumns)
    return stmttext::fullColumnCaptions().at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags FullStatementModel::flags(const QModelIndex& index) const {
  // Adds dragging to the base flags for a real cell; an invalid index gets nothing more.
  return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

// Must name the formats that mimeData produces, so both are taken from the shared list routines.
QStringList FullStatementModel::mimeTypes() const { return listRowsMimeTypes(); }

QMimeData* FullStatementModel::mimeData(const QModelIndexList& indexes) const { return listRowsMimeData(this, indexes); }
