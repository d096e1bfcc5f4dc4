/*
 * Opens the rows of a project's ledger, or of its deal list, into detail lines with a running
 * balance and serves them as a table model. A fill loads the rows, registers their document keys
 * with DrillParts, then walks the rows in order and writes lines through DrillLines. DrillParts
 * reads its tables when a part is first asked for and keeps the results by key, so the keys have
 * to be registered before that. DrillLines adds up debit, credit and balance on the way, and
 * fillWith hands the new store to the model in one reset.
 */
#include "construction/project_drilldown.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

// Up to this many documents of a kind are read by their keys; more are read
// through the project's own rows, one select per table either way.
constexpr int kDrillKeysInList = 500;

QString drillMarks(qsizetype n) {
  QString s;
  s.reserve(n * 2);
  for (qsizetype i = 0; i < n; ++i) s += i ? QStringLiteral(",?") : QStringLiteral("?");
  return s;
}

// A stored number as the lines write it.
QString drillNumber(double v) { return shortestDecimal(v); }

// Purchases and sales returns are the kinds where the project pays; a kind not named here counts
// as received.
bool drillPayingKind(const QString& kind) {
  return kind == words::invoicePurchase() || kind == words::invoiceSalesReturn();
}

// An amount shows a line only when its text is not "0": every amount from a
// thousandth up does, the smaller ones as they format.
bool drillShows(double amount) {
  if (amount == 0) return false;
  if (std::fabs(amount) >= 0.001) return true;
  return formatAmount(amount) != QStringLiteral("0");
}

// What stands for the documents of some kinds in a select: their keys when
// few, else a select of the project's rows that holds them all.
struct DrillKeys {
  // Text for the inside of IN (...): placeholders or a whole select. `values` must hold one value
  // for each "?" in it, in the same order.
  QString sql;
  QVariantList values;
  // The keys really asked for. The fallback select brings every document of the project of that
  // kind, so the readers check rows against this set before keeping them.
  QSet<qint64> wanted;
};

DrillKeys drillKeys(const QList<qint64>& keys, const QString& fallback, const QVariantList& fallbackValues) {
  DrillKeys k;
  // The set drops repeats, so the limit counts different keys: 800 ledger rows on 300 documents
  // still go as a list of 300, while 501 documents switch to the fallback.
  k.wanted = QSet<qint64>(keys.cbegin(), keys.cend());
  if (k.wanted.size() <= kDrillKeysInList) {
    k.sql = drillMarks(k.wanted.size());
    for (qint64 key : std::as_const(k.wanted)) k.values << key;
    if (k.wanted.isEmpty()) {
      // IN () is no SQL: a key no row has.
      k.sql = QStringLiteral("?");
      k.values << QVariant(qint64(-0x7fffffff));
    }
    return k;
  }
  k.sql = fallback;
  k.values = fallbackValues;
  return k;
}

// The select on `table` and, when `twin`, the same on its archive twin joined
// by UNION ALL ({t} the table, {in} the keys, bound `inLists` times).
QSqlQuery drillOpen(Database& db, const QString& select, const QString& table, int inLists, const DrillKeys& keys,
                    bool twin, const QString& order, const QVariantList& extra = {}) {
  auto one = [&](const QString& t) {
    return QString(select).replace(QStringLiteral("{t}"), t).replace(QStringLiteral("{in}"), keys.sql);
  };
  QString sql = one(table);
  QVariantList values;
  auto bind = [&] {
    // Values are bound by place: the key lists first, then `extra`. A select must therefore put
    // its own "?" after the last {in}. With 500 keys, two lists and a twin, that makes 500 × 2 × 2
    // = 2000 values.
    for (int i = 0; i < inLists; ++i) values << keys.values;
    values << extra;
  };
  bind();
  if (twin) {
    // The twin's name is the table's with a "b" in front, and its half needs its own set of values
    // in the same order.
    sql += QStringLiteral(" UNION ALL ") + one(QStringLiteral("b") + table);
    bind();
  }
  // The order applies to the union as a whole, which is why the callers with a twin name columns
  // by their place in the select list, such as "1, 10".
  if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
  QSqlQuery q = db.query(sql, values);
  q.setForwardOnly(true);
  return q;
}

// ---- the parts of the deals

// An item of a deal: its amount, price and quantity as numbers, formatted
// only when the line shows.
struct DrillItem {
  double amount = 0;
  double price = 0;
  double size = 0;
  QString unit;
  QString description;  // without the person
  QString entry;
};
struct DrillHeader {
  double naghd = 0, takhfif = 0, gn = 0;
  QString entry;
};
struct DrillDeal {
  // True when the project pays: items then go to the credit column and the payments to debit.
  // False until a reader sets it, so a deal without a direction counts as received.
  bool paid = false;
  QString kind;  // unit invoices: the invoice's kind, which their items name
  QList<DrillItem> items;
  // Empty until the deal's own row is read. Materials lines can create the deal before that, so
  // test it before use.
  std::optional<DrillHeader> header;
};
// The parts as their selects give them (the key the part belongs to with
// them), each read with readRow in the order of its select list.
struct DrillCheque {
  qint64 fakcode = 0, faknum = 0;
  QString status, bank, due, number, entered;
  double amount = 0;
};
struct DrillOnAccount {
  qint64 fchcode = 0;
  QString esmcode, sharh, st, tarikh;
  // Signed. PersonsDrill negates it, so 50 here becomes a credit of 50 and -50 a debit of 50.
  double mondehf = 0;
};
struct DrillGoods {
  qint64 fakcode = 0;
  QString kind, kala, vahed, anbarnum, tarikh;
  double tedad = 0, ghymat = 0, ghymat2 = 0;
};
struct DrillVoucher {
  qint64 fakcode = 0, hcode = 0;
  double face = 0, percent = 0, net = 0;
  QString entered;
};
struct DrillDated {
  double amount = 0;
  QString date;
};
struct DrillKeyedDated : DrillDated {
  qint64 key = 0;
};
struct DrillKeyedHeader : DrillHeader {
  qint64 key = 0;
};
// A deal's row: its key and header, then the member's own columns.
template <typename Own>
struct DrillDealRow : DrillHeader, Own {
  qint64 key = 0;
};
struct DrillNoColumns {};
struct DrillLandColumns {
  QString kind;
  double faknum = 0, sizel = 0, sizew = 0, price = 0;
  QString vahed;
};
struct DrillExpenseColumns {
  QString pardar, name;
  double num = 0, price = 0, size = 0;
  QString vahed;
};
struct DrillUnitInvoiceColumns {
  QString kind;
};
struct DrillMaterialsLine {
  qint64 fcode = 0;
  QString kind, mname;
  double size = 0, price = 0;
  QString vahed, entry;
};
struct DrillUnit {
  qint64 fid = 0, kid = 0;
  QString vname;
  double vsize = 0;
  QString vahed;
  double price = 0, kprice = 0;
};

// Reads the parts of the deals named by letter, each table once.
class DrillParts {
 public:
  // `fallback(letter)`: the select that holds every key of that letter when
  // they are too many for a list, with its values.
  using Fallback = std::function<std::pair<QString, QVariantList>(const QString& letters)>;

  DrillParts(Database& db, Fallback fallback) : db_(db), fallback_(std::move(fallback)) {}

  // Call this for every row before fetching anything. Each table is read once for the keys known
  // at that moment, so a key added after that would find no parts. Repeats do no harm, as
  // drillKeys drops them.
  void want(QChar letter, qint64 key) { keys_[letter] << key; }

  // Reads the letter's deals on the first call and answers from the hash later. Null means that
  // nothing was read for the key. The pointer goes into `deals_`, which keeps ownership; the
  // callers are done with it before they ask for the next deal.
  const DrillDeal* deal(QChar letter, qint64 key) {
    if (!dealsRead_.contains(letter)) readDeals(letter);
    const auto& byKey = deals_[letter];
    const auto found = byKey.constFind(key);
    return found == byKey.constEnd() ? nullptr : &*found;
  }
  QList<DrillCheque> cheques(qint64 key) {
    if (!chequesRead_) readCheques();
    return cheques_.value(key);
  }
  QList<DrillOnAccount> onAccount(QChar letter, qint64 key) {
    if (!onAccountRead_.contains(letter)) readOnAccount(letter);
    return onAccount_[letter].value(key);
  }
  // Invoices.
  QList<DrillGoods> goods(qint64 key) {
    readInvoices();
    return goods_.value(key);
  }
  QList<DrillVoucher> vouchers(qint64 key) {
    readInvoices();
    return vouchers_.value(key);
  }
  std::optional<DrillHeader> invoiceHeader(qint64 key) {
    readInvoices();
    const auto h = invoiceHeaders_.constFind(key);
    return h == invoiceHeaders_.constEnd() ? std::nullopt : std::optional<DrillHeader>(*h);
  }
  QList<DrillDated> discounts(qint64 key) {
    readInvoices();
    return discounts_.value(key);
  }

 private:
  // Only the kinds listed: a kind without rows costs no select of its own.
  DrillKeys keysOf(const QString& letters) const {
    // Several letters are merged into one key list, so the cheque reader can serve deals and
    // invoices with one select. `listed` keeps the letters that have keys, and the fallback then
    // selects from those kinds alone.
    QList<qint64> keys;
    QString listed;
    for (QChar letter : letters)
      if (const auto found = keys_.constFind(letter); found != keys_.constEnd()) {
        keys << *found;
        listed += letter;
      }
    // Without keys the fallback is not asked, as it would build an empty select; the empty list
    // turns into a key that matches nothing.
    if (listed.isEmpty()) return drillKeys({}, QString(), {});
    const auto [sql, values] = fallback_(listed);
    return drillKeys(keys, sql, values);
  }

  void readDeals(QChar letter) {
    dealsRead_.insert(letter);
    const DrillKeys keys = keysOf(QString(letter));
    switch (letter.unicode()) {
      case 'i': {
        using L = DrillLandColumns;
        readDealRows<L>(
            letter, keys, QStringLiteral("uzamin"), QStringLiteral("fakcode"),
            QStringLiteral("kind, faknum, sizel, sizew, price, vahed"),
            [](const L& r, DrillDeal& d) {
              d.paid = drillPayingKind(r.kind);
              // `price` is per unit of area: 10 by 20 at 5 gives a quantity of 200 and an amount
              // of 1000.
              const double area = r.sizel * r.sizew;
              // `fill` runs after the header is set in readDealRows, so `d.header` can be read
              // here without a test.
              d.items << DrillItem{area * r.price, r.price, area, r.vahed,
                                   r.kind + QStringLiteral(" زمین-سند ") + drillNumber(r.faknum), d.header->entry};
            },
            &L::kind, &L::faknum, &L::sizel, &L::sizew, &L::price, &L::vahed);
        return;
      }
      case 'q': {
        using E = DrillExpenseColumns;
        readDealRows<E>(
            letter, keys, QStringLiteral("uhazineh"), QStringLiteral("scode"),
            QStringLiteral("pardar, name, num, price, s_ize, vahed"),
            [](const E& r, DrillDeal& d) {
              d.paid = r.pardar == words::paid();
              d.items << DrillItem{r.price * r.size, r.price, r.size, r.vahed,
                                   QStringLiteral("هزینه ") + r.name + QStringLiteral(" سند ") + drillNumber(r.num),
                                   d.header->entry};
            },
            &E::pardar, &E::name, &E::num, &E::price, &E::size, &E::vahed);
        return;
      }
      case 'p': {
        // Materials come from two tables: the lines first, which create the deal and its items,
        // then the deal row for the header. readDealRows tests the header, not the presence of the
        // deal, so it completes what the lines began.
        QHash<qint64, DrillDeal>& out = deals_[letter];
        QSqlQuery q = drillOpen(db_,
                                QStringLiteral("SELECT fcode, kind, mname, s_ize, price, vahed, tarikhv FROM {t} WHERE "
                                               "fcode IN ({in})"),
                                QStringLiteral("UMsList"), 1, keys, false, QString());
        // `paid` is false both before it is set and for a received deal, so this set tells whether
        // a deal already has its direction.
        QSet<qint64> directed;
        using M = DrillMaterialsLine;
        while (q.next()) {
          DrillMaterialsLine m;
          readRow(q, m, &M::fcode, &M::kind, &M::mname, &M::size, &M::price, &M::vahed, &M::entry);
          const qint64 k = m.fcode;
          if (!keys.wanted.contains(k)) continue;
          DrillDeal& d = out[k];
          // The direction is the first line's.
          if (!directed.contains(k)) {
            directed.insert(k);
            d.paid = drillPayingKind(m.kind);
          }
          d.items << DrillItem{m.size * m.price, m.price, m.size, m.vahed, m.kind + QLatin1Char(' ') + m.mname, m.entry};
        }
        // A deal without lines counts as received.
        readDealRows<DrillNoColumns>(letter, keys, QStringLiteral("umasaleh"), QStringLiteral("fakcode"), QString(),
                                     [](const DrillNoColumns&, DrillDeal&) {});
        return;
      }
      case 'r': {
        using K = DrillUnitInvoiceColumns;
        readDealRows<K>(
            letter, keys, QStringLiteral("uvhfak"), QStringLiteral("fid"), QStringLiteral("kind"),
            [](const K& r, DrillDeal& d) {
              d.kind = r.kind;
              // Anything but a sale counts as paid, and `kind` is kept because the unit lines
              // begin with it. The invoices must be read before the units, which look up the
              // direction and the entry time here.
              d.paid = d.kind != words::invoiceSale();
            },
            &K::kind);
        // A sale lists the units sold by it (FID), a purchase those bought (KID).
        QHash<qint64, DrillDeal>& out = deals_[letter];
        QSqlQuery q = drillOpen(db_,
                                QStringLiteral("SELECT FID, KID, Vname, Vsize, V_Vahed, Price, kprice FROM {t} WHERE FID IN "
                                               "({in}) OR KID IN ({in})"),
                                QStringLiteral("uvaheds"), 2, keys, false, QStringLiteral("VID"));
        using U = DrillUnit;
        while (q.next()) {
          DrillUnit u;
          readRow(q, u, &U::fid, &U::kid, &U::vname, &U::vsize, &U::vahed, &U::price, &U::kprice);
          // One unit row can serve two invoices. With FID 9 and KID 7 it is listed under sale 9 at
          // `price` and under purchase 7 at `kprice`.
          for (const qint64 k : {u.fid, u.kid}) {
            const auto found = out.find(k);
            if (found == out.end()) continue;
            DrillDeal& d = *found;
            // A key has to match the field for the deal's own direction: a purchase found through
            // FID, or a sale found through KID, gets no item.
            if ((d.paid ? u.kid : u.fid) != k) continue;
            const double price = d.paid ? u.kprice : u.price;
            d.items << DrillItem{u.vsize * price, price, u.vsize, u.vahed,
                                 d.kind + QStringLiteral(" واحد ") + u.vname, d.header->entry};
            // With both fields naming the same invoice, the second pass would list the unit again.
            if (u.fid == u.kid) break;
          }
        }
        return;
      }
      default:
        return;
    }
  }

  // The deal rows of a letter: each deal's key and header (cash, discount,
  // non-cash, entry date-time), then the member's own columns, `ownColumns`
  // read into the members `own` of an `Own`, which `fill` takes. A deal is
  // read once.
  template <typename Own, typename Fill, typename... OwnMembers>
  void readDealRows(QChar letter, const DrillKeys& keys, const QString& table, const QString& keyColumn,
                    const QString& ownColumns, Fill fill, const OwnMembers&... own) {
    QHash<qint64, DrillDeal>& out = deals_[letter];
    // The select list starts with the key and the four header columns, and `own` must name the
    // members in the order of `ownColumns`, because readRow fills them by place.
    QSqlQuery q = drillOpen(db_,
                            QStringLiteral("SELECT ") + keyColumn + QStringLiteral(", naghd, takhfif, gn, tarikhv") +
                                (ownColumns.isEmpty() ? QString() : QStringLiteral(", ") + ownColumns) +
                                QStringLiteral(" FROM {t} WHERE ") + keyColumn + QStringLiteral(" IN ({in})"),
                            table, 1, keys, false, QString());
    using R = DrillDealRow<Own>;
    while (q.next()) {
      R r;
      readRow(q, r, &R::key, &R::naghd, &R::takhfif, &R::gn, &R::entry, own...);
      if (!keys.wanted.contains(r.key)) continue;
      DrillDeal& d = out[r.key];
      // A second row with the same key is skipped, which also keeps `fill` from adding the item
      // twice.
      if (d.header) continue;
      d.header = static_cast<const DrillHeader&>(r);
      fill(static_cast<const Own&>(r), d);
    }
  }

  // The cheques and transfers of every deal and invoice, live and archived; a
  // received cheque spent on a deal carries the deal's key in `faknum`.
  void readCheques() {
    chequesRead_ = true;
    // Cheques are filed by key without the letter, so a key is taken to stand for one document
    // across the five kinds.
    const DrillKeys keys = keysOf(QStringLiteral("iqprk"));
    QSqlQuery q = drillOpen(db_,
                            QStringLiteral("SELECT code, fakcode, faknum, status, bank, tarikh, shoomarehch, mablaghch, "
                                           "tarikhvoorod FROM {t} WHERE fakcode IN ({in}) OR faknum IN ({in})"),
                            QStringLiteral("checkk"), 2, keys, true, QStringLiteral("1"));
    using C = DrillCheque;
    while (q.next()) {
      DrillCheque c;
      readRow(q, c, kSkipColumn, &C::fakcode, &C::faknum, &C::status, &C::bank, &C::due, &C::number, &C::amount,
              &C::entered);
      if (keys.wanted.contains(c.fakcode)) cheques_[c.fakcode] << c;
      // A cheque that names two documents is filed under both; the inequality keeps one with the
      // same key in both fields from being counted twice.
      if (c.faknum != c.fakcode && keys.wanted.contains(c.faknum)) cheques_[c.faknum] << c;
    }
  }

  // The parts of expenses ("m") and materials deals ("x") put on persons'
  // accounts, live and archived.
  void readOnAccount(QChar dealLetter) {
    onAccountRead_.insert(dealLetter);
    // Both letters read the same book by the same column, so the entry kind is what keeps expenses
    // and materials apart. It is bound after the keys.
    const QString kind = dealLetter == QLatin1Char('q') ? words::entryProjectExpenseOnAccount()
                                                        : words::entryMaterialsOnAccount();
    const DrillKeys keys = keysOf(QString(dealLetter));
    QSqlQuery q = drillOpen(db_,
                            QStringLiteral("SELECT fchcode, esmcode, sharh, st, tarikh, mondehf FROM {t} WHERE fchcode IN "
                                           "({in}) AND kind = ?"),
                            words::ledgerPersons(), 1, keys, true, QString(), {kind});
    readOnAccountRows(q, keys, onAccount_[dealLetter]);
  }

  // The rows of "SELECT fchcode, esmcode, sharh, st, tarikh, mondehf" of the
  // persons' book, by the key they belong to.
  static void readOnAccountRows(QSqlQuery& q, const DrillKeys& keys, QHash<qint64, QList<DrillOnAccount>>& out) {
    using O = DrillOnAccount;
    while (q.next()) {
      DrillOnAccount o;
      readRow(q, o, &O::fchcode, &O::esmcode, &O::sharh, &O::st, &O::tarikh, &O::mondehf);
      if (keys.wanted.contains(o.fchcode)) out[o.fchcode] << o;
    }
  }

  void readInvoices() {
    // The five lists are filled together on the first request, and every invoice getter calls this
    // first, so the order of the getters does not matter.
    if (invoicesRead_) return;
    invoicesRead_ = true;
    const DrillKeys keys = keysOf(QStringLiteral("k"));
    {
      // UNION ALL: two lines alike in every column are two lines.
      QSqlQuery q = drillOpen(db_,
                              QStringLiteral("SELECT fakcode, kind, kala, tedad, ghymat, ghymat_2, vahed, anbarnum, "
                                             "tarikh, mrowid FROM {t} WHERE fakcode IN ({in})"),
                              QStringLiteral("faktorl"), 1, keys, true, QStringLiteral("1, 10"));
      using G = DrillGoods;
      while (q.next()) {
        DrillGoods g;
        readRow(q, g, &G::fakcode, &G::kind, &G::kala, &G::tedad, &G::ghymat, &G::ghymat2, &G::vahed, &G::anbarnum,
                &G::tarikh, kSkipColumn);
        // Rows come by invoice and then by `mrowid`, so the first in each list is the one with the
        // lowest `mrowid`; PersonsDrill::invoice takes the direction from it.
        if (keys.wanted.contains(g.fakcode)) goods_[g.fakcode] << g;
      }
    }
    {
      // Vouchers name an invoice in `fakcode` or `hcode` and are filed under each, once when both
      // are the same. The table is read without a twin.
      QSqlQuery q = drillOpen(db_,
                              QStringLiteral("SELECT code, fakcode, hcode, mablagh, darsad, mablaghNet, tarikhvoorod FROM "
                                             "{t} WHERE fakcode IN ({in}) OR hcode IN ({in})"),
                              QStringLiteral("bon"), 2, keys, false, QStringLiteral("code"));
      using V = DrillVoucher;
      while (q.next()) {
        DrillVoucher v;
        readRow(q, v, kSkipColumn, &V::fakcode, &V::hcode, &V::face, &V::percent, &V::net, &V::entered);
        if (keys.wanted.contains(v.fakcode)) vouchers_[v.fakcode] << v;
        if (v.hcode != v.fakcode && keys.wanted.contains(v.hcode)) vouchers_[v.hcode] << v;
      }
    }
    {
      QSqlQuery q = drillOpen(db_,
                              QStringLiteral("SELECT fchcode, esmcode, sharh, st, tarikh, mondehf FROM {t} WHERE fchcode "
                                             "IN ({in}) AND kind = ?"),
                              words::ledgerPersons(), 1, keys, true, QString(), {words::entryInvoice()});
      readOnAccountRows(q, keys, invoiceOthers_);
    }
    {
      QSqlQuery q = drillOpen(db_, QStringLiteral("SELECT fakcode, naghd, gn, tarikh FROM {t} WHERE fakcode IN ({in})"),
                              QStringLiteral("faktor01"), 1, keys, true, QString());
      using H = DrillKeyedHeader;
      while (q.next()) {
        DrillKeyedHeader h;
        readRow(q, h, &H::key, &H::naghd, &H::gn, &H::entry);
        // The first row given for a key stands, so an invoice found in both the live and the
        // archive table shows its cash once.
        if (!keys.wanted.contains(h.key) || invoiceHeaders_.contains(h.key)) continue;
        invoiceHeaders_.insert(h.key, h);
      }
    }
    {
      QSqlQuery q = drillOpen(db_,
                              QStringLiteral("SELECT fakcode, mablagh, tarikh, code FROM {t} WHERE fakcode IN ({in}) AND "
                                             "kind = ?"),
                              QStringLiteral("hazineh"), 1, keys, true, QStringLiteral("1, 4"),
                              {words::expenseDiscount()});
      using A = DrillKeyedDated;
      while (q.next()) {
        DrillKeyedDated a;
        readRow(q, a, &A::key, &A::amount, &A::date, kSkipColumn);
        if (keys.wanted.contains(a.key)) discounts_[a.key] << a;
      }
    }
  }

 public:
  // The invoice's parts on persons' accounts (every person; the caller
  // leaves out the invoice's own).
  QList<DrillOnAccount> invoiceOthers(qint64 key) {
    readInvoices();
    return invoiceOthers_.value(key);
  }

 private:
  Database& db_;
  Fallback fallback_;
  QHash<QChar, QList<qint64>> keys_;
  // The flags and sets of this kind record that a read took place, since an empty result would
  // look the same as one not read yet.
  QSet<QChar> dealsRead_;
  QHash<QChar, QHash<qint64, DrillDeal>> deals_;
  bool chequesRead_ = false;
  QHash<qint64, QList<DrillCheque>> cheques_;
  QSet<QChar> onAccountRead_;
  QHash<QChar, QHash<qint64, QList<DrillOnAccount>>> onAccount_;
  bool invoicesRead_ = false;
  QHash<qint64, QList<DrillGoods>> goods_;
  QHash<qint64, QList<DrillVoucher>> vouchers_;
  QHash<qint64, QList<DrillOnAccount>> invoiceOthers_;
  QHash<qint64, DrillHeader> invoiceHeaders_;
  QHash<qint64, QList<DrillDated>> discounts_;
};

// The lines of one fill with their running balance and totals, written
// into the list's row and text stores.
class DrillLines {
 public:
  using Line = ProjectDrilldownModel::StoredLine;
  using Ref = TextStore::Ref;

  explicit DrillLines(ProjectDrilldownModel::Lines& out) : out_(out) {}

  double balance = 0, debit = 0, credit = 0;

  Ref text(QStringView t) { return out_.texts.add(t); }
  // The parts one after another, kept in the lines' texts.
  template <typename... Pieces>
  Ref join(const Pieces&... pieces) {
    buffer_.resize(0);
    (buffer_ += ... += pieces);
    return out_.texts.add(buffer_);
  }

  void heading() {
    const Ref date = text(QStringLiteral("____/__/__"));
    // The heading takes number 1 and leaves the amounts at zero, so the first real line is number
    // 2.
    Line& l = push(text(QStringLiteral("ـــ جزییات ـــ")), date, date);
    l.heading = true;
  }
  // A debit (receipt) line when `credit` is false, else a credit (payment)
  // line; the columns of price and quantity show "ـ".
  Line& add(double amount, bool credit, Ref description, Ref date, Ref entry) {
    Line& l = push(description, date, entry);
    if (credit) {
      // Debit raises the balance and credit lowers it: 300 in debit and then 100 in credit leave
      // 200. The amount comes in as it should stand in its column.
      balance -= amount;
      this->credit += amount;
      l.credit = amount;
    } else {
      balance += amount;
      debit += amount;
      l.debit = amount;
    }
    l.balance = balance;
    return l;
  }
  // A signed amount: a debit when not negative, else a credit of its size.
  void addSigned(double amount, Ref description, Ref date, Ref entry) {
    // Zero goes to the debit side and still makes a line; -40 becomes a credit of 40.
    if (amount >= 0)
      add(amount, false, description, date, entry);
    else
      add(-amount, true, description, date, entry);
  }
  // An item of a deal: its price, and its quantity with the unit after a blank.
  void item(const DrillItem& i, bool credit, Ref description, Ref date) {
    Line& l = add(i.amount, credit, description, date, text(i.entry));
    priced(l, i.price, i.size, i.unit, ProjectDrilldownModel::QuantityForm::Spaced);
  }
  void priced(Line& l, double price, double quantity, const QString& unit, ProjectDrilldownModel::QuantityForm form) {
    l.price = price;
    l.hasPrice = true;
    l.quantity = quantity;
    l.unit = text(unit);
    l.quantityForm = form;
  }

 private:
  Line& push(Ref description, Ref date, Ref entry) {
    Line l{};
    l.description = description;
    l.date = date;
    l.entry = entry;
    l.number = static_cast<int>(out_.rows.size()) + 1;
    l.quantityForm = ProjectDrilldownModel::QuantityForm::None;
    out_.rows.push_back(l);
    return out_.rows[out_.rows.size() - 1];
  }

  ProjectDrilldownModel::Lines& out_;
  QString buffer_;
};

QString drillSideWord(bool paid) { return paid ? QStringLiteral("پرداخت") : QStringLiteral("دریافت"); }

// The persons view: one ledger row opened into its lines.
class PersonsDrill {
 public:
  using Ref = TextStore::Ref;

  PersonsDrill(DrillParts& parts, DrillLines& out, const QString& currency, bool warehouses)
      : parts_(parts), out_(out), currency_(currency), warehouses_(warehouses) {}

  void row(const ProjectLedgerRow& r) {
    // The first letter of the kind chooses the reader. A row with an empty kind gets a null letter
    // and falls to `default`, where its own amount makes one line.
    const QChar letter = r.kind.isEmpty() ? QChar() : r.kind.at(0);
    const QString& p = r.esmcode;
    const QLatin1Char dash('-');
    // Every line of the row carries its document date.
    const Ref st = out_.text(r.st);
    switch (letter.unicode()) {
      case 'i':
      case 'q':
      case 'p':
      case 'r': {
        const DrillDeal* deal = parts_.deal(letter, r.fchcode);
        // Items and payments take opposite sides. A purchase of 1000 with 400 in cash: the item is
        // a credit, balance -1000, and the cash a debit, balance -600, so 600 is left unpaid. A
        // missing deal counts as received, and its cheques still show.
        const bool paid = deal && deal->paid;
        if (deal)
          for (const DrillItem& i : deal->items) out_.item(i, paid, out_.join(i.description, dash, p), st);
        cheques(r, st, paid, letter == QLatin1Char('p') || letter == QLatin1Char('q'));
        // The parts on other accounts keep their own date, and their amount is turned in sign
        // before it chooses a column.
        if (letter == QLatin1Char('q') || letter == QLatin1Char('p'))
          for (const DrillOnAccount& o : parts_.onAccount(letter, r.fchcode))
            out_.addSigned(-o.mondehf, out_.join(QStringLiteral("به حساب "), o.esmcode, QLatin1Char(' '), o.sharh),
                           out_.text(o.st), out_.text(o.tarikh));
        // A materials deal can have lines but no header row, and then no cash, discount or
        // non-cash line is made.
        if (deal && deal->header) {
          const DrillHeader& h = *deal->header;
          header(h.naghd, QStringLiteral("نقد-"), paid, r, st, h.entry);
          header(h.takhfif, QStringLiteral("تخفیف-"), paid, r, st, h.entry);
          header(h.gn, QStringLiteral("غیر نقد-"), paid, r, st, h.entry);
        }
        return;
      }
      case 'k':
        invoice(r, st);
        return;
      default:
        out_.addSigned(r.mondehf, out_.join(r.sharh, dash, p), st, out_.text(r.tarikh));
        return;
    }
  }

 private:
  void header(double amount, const QString& word, bool paid, const ProjectLedgerRow& r, Ref st, const QString& entry) {
    if (drillShows(amount)) out_.add(amount, !paid, out_.join(word, r.esmcode), st, out_.text(entry));
  }

  void cheques(const ProjectLedgerRow& r, Ref st, bool paid, bool dealTransfers) {
    const QString side = drillSideWord(paid);
    const QLatin1Char dash('-');
    for (const DrillCheque& c : parts_.cheques(r.fchcode)) {
      QString lead;
      // Transfers marked with the deals' own word are recognised for expenses and materials alone;
      // elsewhere such a row is worded as a cheque.
      if (c.status == words::chequeTransfer() || (dealTransfers && c.status == words::chequeDealTransfer()))
        lead = side + QStringLiteral(" حواله ");
      else if (c.status == words::chequeSpent() && paid)
        lead = QStringLiteral("چك خرجی ");
      else
        lead = side + QStringLiteral(" چك ");
      out_.add(c.amount, !paid, out_.join(lead, c.bank, dash, c.due, dash, c.number, dash, r.esmcode), st,
               out_.text(c.entered));
    }
  }

  void invoice(const ProjectLedgerRow& r, Ref st) {
    const qint64 k = r.fchcode;
    const QString& p = r.esmcode;
    const QLatin1Char dash('-');
    const QList<DrillGoods> goods = parts_.goods(k);
    // An invoice without goods lines counts as received.
    const bool paid = !goods.isEmpty() && drillPayingKind(goods.first().kind);
    for (const DrillGoods& g : goods) {
      // A paid invoice counts goods at `ghymat`, a received one at `ghymat2`: 3 pieces with prices
      // 10 and 12 give 30 or 36.
      const double price = paid ? g.ghymat : g.ghymat2;
      const Ref description = warehouses_
                                  ? out_.join(g.kind, QLatin1Char(' '), g.kala, QStringLiteral("-انبار"), g.anbarnum)
                                  : out_.join(g.kind, QLatin1Char(' '), g.kala, dash, p);
      DrillLines::Line& l = out_.add(g.tedad * price, paid, description, st, out_.text(g.tarikh));
      out_.priced(l, price, g.tedad, g.vahed, ProjectDrilldownModel::QuantityForm::Bracketed);
    }
    cheques(r, st, paid, false);
    for (const DrillVoucher& v : parts_.vouchers(k)) {
      const QString face = QStringLiteral("بن-") + formatAmount(v.face) + currency_;
      // A percent of 5 is worded as added and -5 as taken off, written without its minus sign. The
      // amount of the line is the net value, not the face.
      const Ref description =
          v.percent >= 0
              ? out_.join(face, QStringLiteral(" بن به علاوه "), drillNumber(v.percent), QStringLiteral(" درصد"), dash, p)
              : out_.join(face, QStringLiteral(" بن منهای "), drillNumber(-v.percent), QStringLiteral(" درصد"));
      out_.add(v.net, !paid, description, st, out_.text(v.entered));
    }
    // Parts put on the invoice's own person are no parts of another account.
    for (const DrillOnAccount& o : parts_.invoiceOthers(k))
      if (o.esmcode != p)
        out_.addSigned(-o.mondehf, out_.join(QStringLiteral("به حساب "), o.esmcode, dash, p), st, out_.text(o.tarikh));
    // Cash and non-cash come from here. The discount field is not read for invoices, and the rows
    // fetched below supply the discounts.
    if (const auto h = parts_.invoiceHeader(k)) {
      header(h->naghd, QStringLiteral("نقد-"), paid, r, st, h->entry);
      header(h->gn, QStringLiteral("غیر نقد-"), paid, r, st, h->entry);
    }
    for (const DrillDated& d : parts_.discounts(k))
      out_.add(d.amount, !paid, out_.join(QStringLiteral("تخفیف-"), p), st, out_.text(d.date));
  }

  DrillParts& parts_;
  DrillLines& out_;
  QString currency_;
  bool warehouses_;
};

// The select of every document of the project of some kinds: the deals by
// their own table's project, the invoices by the project's ledger rows.
DrillParts::Fallback drillProjectDocuments(qint64 projectId) {
  return [projectId](const QString& letters) {
    QStringList selects;
    QVariantList values;
    for (QChar letter : letters) {
      switch (letter.unicode()) {
        case 'i': selects << QStringLiteral("SELECT fakcode FROM uzamin WHERE pid = ?"); break;
        case 'q': selects << QStringLiteral("SELECT scode FROM uhazineh WHERE pid = ?"); break;
        case 'p': selects << QStringLiteral("SELECT fakcode FROM umasaleh WHERE pid = ?"); break;
        case 'r': selects << QStringLiteral("SELECT fid FROM uvhfak WHERE pid = ?"); break;
        default:
          // Letters without a deal table are looked up in the ledger by kind, which takes a second
          // value. `continue` skips the shared push below, so the values stay in step with the "?"
          // marks.
          selects << QStringLiteral("SELECT fchcode FROM ashkhas WHERE PID = ? AND kind = ?");
          values << projectId << QString(letter);
          continue;
      }
      values << projectId;
    }
    return std::pair{selects.join(QStringLiteral(" UNION ALL ")), values};
  };
}

}  // namespace

// ---------------------------------------------------------------- model

ProjectDrilldownModel::ProjectDrilldownModel(QObject* parent)
    : QAbstractTableModel(parent), lines_(std::make_unique<Lines>()) {}

ProjectDrilldownModel::~ProjectDrilldownModel() = default;

void ProjectDrilldownModel::clear() {
  // The rows, their texts and the totals are emptied inside one reset, so views do not ask for
  // lines whose texts are gone.
  beginResetModel();
  lines_->rows.clear();
  lines_->texts.clear();
  balance_ = debit_ = credit_ = 0;
  endResetModel();
}

template <typename Fill>
bool ProjectDrilldownModel::fillWith(DrilldownMode mode, Fill fill) {
  mode_ = mode;
  clear();
  // Filled apart; whatever happens, the lines built so far show with their
  // totals.
  auto lines = std::make_unique<Lines>();
  DrillLines out(*lines);
  auto publish = [&] {
    // `out` refers to the Lines object itself, which stays where it is when the pointer moves into
    // `lines_`. publish must run once, on one path or the other, since it leaves `lines` empty.
    beginResetModel();
    lines_ = std::move(lines);
    balance_ = out.balance;
    debit_ = out.debit;
    credit_ = out.credit;
    endResetModel();
  };
  bool finished = true;
  try {
    // A false result means that the caller's step stopped the fill; the partial lines are still
    // published and the result is passed on. An exception publishes them too and then goes on to
    // the caller.
    finished = fill(out);
  } catch (...) {
    publish();
    throw;
  }
  publish();
  return finished;
}

bool ProjectDrilldownModel::fillPersons(Database& db, qint64 projectId, const LedgerListFilter& filter,
                                        const QString& currencyWord, const DrilldownStep& step) {
  return fillWith(DrilldownMode::Persons, [&](DrillLines& out) {
    const QList<ProjectLedgerRow> rows = loadProjectLedger(db, projectId, filter);
    // Goods lines name their warehouse when there is more than one.
    int warehouses = 0;
    {
      // Counting stops at two, as the question is just whether there is more than one.
      QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar"));
      while (q.next() && warehouses < 2) ++warehouses;
    }
    DrillParts parts(db, drillProjectDocuments(projectId));
    for (const ProjectLedgerRow& r : rows)
      if (!r.kind.isEmpty()) parts.want(r.kind.at(0), r.fchcode);
    PersonsDrill drill(parts, out, currencyWord, warehouses > 1);
    out.heading();
    const int total = static_cast<int>(rows.size());
    // The call with 0 comes before any row is opened; with 10 rows `step` sees 0, 1 and so on to
    // 10 and can stop the fill each time by returning false. An empty `step` is skipped.
    if (step && !step(0, total)) return false;
    for (int i = 0; i < total; ++i) {
      drill.row(rows.at(i));
      if (step && !step(i + 1, total)) return false;
    }
    return true;
  });
}

bool ProjectDrilldownModel::fillDeals(Database& db, qint64 projectId, const DealListFilter& filter,
                                      const DrilldownStep& step) {
  return fillWith(DrilldownMode::Deals, [&](DrillLines& out) {
    const QList<DealListRow> rows = loadDealList(db, projectId, filter);
    DrillParts parts(db, drillProjectDocuments(projectId));
    // Rows with the letter `w` have no document to read: their amount and text are in the row
    // itself.
    for (const DealListRow& r : rows)
      if (r.k != QLatin1Char('w')) parts.want(r.k, r.key);
    out.heading();
    const int total = static_cast<int>(rows.size());
    if (step && !step(0, total)) return false;
    for (int i = 0; i < total; ++i) {
      const DealListRow& r = rows.at(i);
      const TextStore::Ref date = out.text(r.tarikh);
      if (r.k == QLatin1Char('w')) {
        // Materials brought in are paid for, those taken out received.
        out.add(r.kol, r.kind == QStringLiteral("افزایش"), out.text(r.sharh), date, out.text(r.tarikhv));
      } else if (const DrillDeal* deal = parts.deal(r.k, r.key)) {
        // This view lists the items and the discount and leaves out cash, cheques and on-account
        // parts. A sale of 500 with a discount of 50 gives a debit of 500 and a credit of 50,
        // balance 450.
        for (const DrillItem& item : deal->items)
          out.item(item, deal->paid, out.join(item.description, QLatin1Char('-'), r.esmcode), date);
        if (deal->header && drillShows(deal->header->takhfif))
          out.add(deal->header->takhfif, !deal->paid, out.join(QStringLiteral("تخفیف-"), r.esmcode), date,
                  out.text(deal->header->entry));
      }
      if (step && !step(i + 1, total)) return false;
    }
    return true;
  });
}

QString ProjectDrilldownModel::quantityText(const StoredLine& l) const {
  if (l.quantityForm == QuantityForm::None) return QStringLiteral("ـ");
  const bool bracketed = l.quantityForm == QuantityForm::Bracketed;
  // Twelve with the unit m reads "12 m" for deals and "12(m)" for invoice goods.
  QString text = drillNumber(l.quantity);
  text += bracketed ? QLatin1Char('(') : QLatin1Char(' ');
  text += lines_->texts.view(l.unit);
  if (bracketed) text += QLatin1Char(')');
  return text;
}

DrilldownLine ProjectDrilldownModel::line(int i) const {
  const StoredLine& s = stored(i);
  const TextStore& t = lines_->texts;
  DrilldownLine l;
  l.balance = s.balance;
  l.credit = s.credit;
  l.debit = s.debit;
  l.price = s.hasPrice ? formatAmount(s.price) : QStringLiteral("ـ");
  l.quantity = quantityText(s);
  l.description = t.text(s.description);
  l.date = t.text(s.date);
  l.entry = t.text(s.entry);
  l.number = s.number;
  l.heading = s.heading;
  return l;
}

QString ProjectDrilldownModel::cellText(int row, int column) const {
  const StoredLine& l = stored(row);
  const TextStore& t = lines_->texts;
  switch (column) {
    // The heading has no amounts of its own, so a mark is shown in place of its zeros. Price and
    // quantity need no such test, as the heading has neither.
    case kDrillBalance: return l.heading ? QStringLiteral("ـ") : formatAmount(l.balance);
    case kDrillCredit: return l.heading ? QStringLiteral("-") : formatAmount(l.credit);
    case kDrillDebit: return l.heading ? QStringLiteral("-") : formatAmount(l.debit);
    case kDrillPrice: return l.hasPrice ? formatAmount(l.price) : QStringLiteral("ـ");
    case kDrillQuantity: return quantityText(l);
    case kDrillDescription: return t.text(l.description);
    case kDrillDate: return t.text(l.date);
    case kDrillEntry: return t.text(l.entry);
    case kDrillNumber: return QString::number(l.number);
    default: return QString();
  }
}

int ProjectDrilldownModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_->rows.size());
}

int ProjectDrilldownModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDrillColumns; }

QVariant ProjectDrilldownModel::data(const QModelIndex& index, int role) const {
  // A row outside the list must not reach stored(). The column needs no test here, since cellText
  // gives an empty text for one it does not know.
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

QVariant ProjectDrilldownModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kDrillColumns)
    return drilldownColumnCaptions(mode_).at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

// headerData takes a caption by column number, so the order must match the kDrill columns and the
// list must reach as far as kDrillColumns. The mode changes just the two amount captions.
QStringList drilldownColumnCaptions(DrilldownMode mode) {
  const bool deals = mode == DrilldownMode::Deals;
  return {QString(),
          QStringLiteral("مجموع"),
          deals ? QStringLiteral("پرداختی") : QStringLiteral("بستانكار"),
          deals ? QStringLiteral("دریافتی") : QStringLiteral("بدهكار"),
          QStringLiteral("فی "),
          QStringLiteral("تعداد/مقدار"),
          QStringLiteral("شرح / كالا"),
          QStringLiteral("تاریخ "),
          QStringLiteral("تاریخ ورود"),
          QStringLiteral("ردیف")};
}

QString drilldownSumText(const ProjectDrilldownModel& model, const QList<int>& selectedRows) {
  double x = 0, y = 0;  // the credit column, the debit column
  auto addLine = [&](int r) {
    x += model.creditOf(r);
    y += model.debitOf(r);
  };
  // One selected row, or none, means the whole list; two or more limit the sum to themselves.
  if (selectedRows.size() < 2) {
    for (int r = 0; r < model.rowCount(); ++r) addLine(r);
  } else {
    for (int r : selectedRows)
      if (r >= 0 && r < model.rowCount()) addLine(r);
  }
  // In the persons view, debit 300 and credit 100 give a last line of 200 with the debit word;
  // equal sums give 0 with no word.
  const double e = std::fabs(y - x);
  const QString debitWord = QStringLiteral("بدهكار");
  const QString creditWord = QStringLiteral("بستانكار");
  const bool deals = model.mode() == DrilldownMode::Deals;
  QString last;
  if (deals)
    last = QStringLiteral("سود");
  else if (y > x)
    last = debitWord;
  else if (y < x)
    last = creditWord;
  // Four lines split by carriage returns: the debit sum, the credit sum, a rule of 75 tatweel
  // characters and the difference.
  return formatAmount(y) + (deals ? creditWord : debitWord) + QLatin1Char('\r') + formatAmount(x) +
         (deals ? debitWord : creditWord) + QLatin1Char('\r') + QString(75, QChar(0x0640)) + QLatin1Char('\r') +
         formatAmount(e) + last;
}

QString drilldownPrintFooter(const QString& debit, const QString& credit, const QString& balance) {
  return QStringLiteral("بدهكار/مبلغ كل:") + debit + QStringLiteral(" بستانكار/مبلغ كل:") + credit +
         QStringLiteral(" مجموع:") + balance;
}
