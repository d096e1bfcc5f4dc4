/*
 * Loads the two lists of a project, its deals and its person-ledger rows, and sums deals into a
 * profit. For the deals one SQL text is put together from a table of selects; each row read then
 * gets its description and is checked against the kind boxes in memory. The ledger list leaves its
 * filtering to SQL. In both, conditions and bound values are appended side by side, so their order
 * must stay in step. The profit counts just the rows handed to it, so a filtered list gives the
 * profit of that selection.
 */
#include "construction/project_hub.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

// The whole upper day of an entry date-time range.
QString dayEnd(const QString& date) { return date + QStringLiteral("-23:59:59"); }

int countTicked(std::initializer_list<bool> boxes) {
  int n = 0;
  for (bool b : boxes) n += b ? 1 : 0;
  return n;
}

// One part of the deal list: the deal letter, its table and columns.
struct DealListPart {
  QChar letter;
  const char* select;  // the columns after the letter
  const char* projectColumn;
};

// The selects are joined and read by position, so each gives twelve columns in the same order,
// with 0 or '' where a deal has no such value. The sixth is the amount; land of 10 by 20 at 50
// with 500 off gives 9500. Transfers are tied to the project by `fPID`.
const DealListPart kDealListParts[] = {
    {QLatin1Char('i'),
     "fakcode, tarikhv, tarikh, kind, faknum, sizel*sizew*price-takhfif, 0, esmcode, '', 0, '', '' FROM uzamin",
     "pid"},
    {QLatin1Char('r'), "fid, tarikhv, tarikh, kind, fnum, ghymatkoly-takhfif, 0, esm, '', 0, '', '' FROM uvhfak", "pid"},
    {QLatin1Char('p'), "fakcode, tarikhv, tarikh, kind, faknum, ghymatkoly-takhfif, 0, esm, '', 0, '', '' FROM umasaleh",
     "pid"},
    {QLatin1Char('q'), "scode, tarikhv, tarikh, pardar, num, price*s_ize-takhfif, 0, esm, name, 0, '', '' FROM uhazineh",
     "pid"},
    {QLatin1Char('w'), "TID, tarikhv, tarikh, kind, 0, tprice*tsize, rid, '', mname, tsize, tvahed, toname FROM utrans",
     "fPID"},
};

// Uses r.kind and r.esmcode, so the caller fills those first. Name, quantity, unit and target are
// passed apart because the row doesn't keep them.
QString dealRowText(const DealListRow& r, const QString& name, double tsize, const QString& tvahed,
                    const QString& toname) {
  switch (r.k.unicode()) {
    case 'i':
      return r.kind + QStringLiteral(" زمين -") + r.esmcode;
    case 'r':
      return r.kind + QStringLiteral(" واحد-") + r.esmcode;
    case 'p':
      return r.kind + QStringLiteral(" مصالح-") + r.esmcode;
    case 'q':
      return QStringLiteral("هزينه ") + name + QLatin1Char('-') + r.esmcode;
    default:
      return r.kind + QLatin1Char(' ') + shortestDecimal(tsize) + QLatin1Char(' ') + tvahed + QLatin1Char(' ') + name +
             QLatin1Char('-') + toname;
  }
}

}  // namespace

int DealListFilter::dealKindCount() const { return countTicked({land, expense, materials, unit, transfer}); }

int DealListFilter::documentKindCount() const {
  return countTicked({purchase, sale, returnFrom, returnTo, increase, decrease, received, paid});
}

std::optional<QString> dealFilterRefusal(const DealListFilter& f) {
  // An empty deal group would hide every row. When both groups are empty, this message is the one
  // given.
  if (f.dealKindCount() == 0) return ct::noDealKindChosen();
  if (f.documentKindCount() == 0) return ct::noDocumentKindChosen();
  return std::nullopt;
}

bool dealRowShown(const DealListFilter& f, const DealListRow& row) {
  // With all 13 boxes ticked nothing is examined, so a row with an unlisted letter shows too.
  if (!f.filtering()) return true;
  switch (row.k.unicode()) {
    case 'i':
      if (!f.land) return false;
      break;
    case 'p':
      if (!f.materials) return false;
      break;
    case 'q':
      if (!f.expense) return false;
      break;
    case 'r':
      if (!f.unit) return false;
      break;
    case 'w':
      if (!f.transfer) return false;
      break;
    default:
      return false;
  }
  // A row without a document kind is decided by its deal box alone.
  if (row.kind.isEmpty()) return true;
  const QChar first = row.kind.at(0);
  if (first == QChar(0x0627)) return f.increase;  // ا
  if (first == QChar(0x062E)) return f.purchase;  // خ
  if (first == QChar(0x062F)) return f.received;  // د
  if (first == QChar(0x0641)) return f.sale;  // ف
  // The Arabic and the Persian kaf are different characters that look alike; either counts as a
  // decrease.
  if (first == QChar(0x0643) || first == QChar(0x06A9)) return f.decrease;  // ك
  if (first == QChar(0x067E)) return f.paid;  // پ
  // The size test guards the read at index 7: a kind of seven letters or fewer counts as returnTo.
  if (first == QChar(0x0645))  // م: a return, told apart by the eighth letter
    return row.kind.size() > 7 && row.kind.at(7) == QChar(0x0627) ? f.returnFrom : f.returnTo;
  return true;
}

QList<DealListRow> loadDealList(Database& db, qint64 projectId, const DealListFilter& f) {
  QString range;
  QVariantList rangeValues;
  if (f.entryRange) {
    // Dates compare as text. An entry made on the last day is the date followed by a time and
    // sorts after the bare date, hence dayEnd() on the upper bound.
    range += QStringLiteral(" AND tarikhv >= ? AND tarikhv <= ?");
    rangeValues << f.entryFrom << dayEnd(f.entryTo);
  }
  if (f.documentRange) {
    range += QStringLiteral(" AND tarikh >= ? AND tarikh <= ?");
    rangeValues << f.documentFrom << f.documentTo;
  }
  QStringList parts;
  QVariantList values;
  for (const DealListPart& p : kDealListParts) {
    parts << QStringLiteral("SELECT '") + p.letter + QStringLiteral("' AS k, ") + QLatin1String(p.select) +
                 QStringLiteral(" WHERE ") + QLatin1String(p.projectColumn) + QStringLiteral(" = ?") + range;
    // Each part has its own placeholders, so the values are repeated for it: with both ranges on,
    // five values for each of five parts, 25 in all.
    values << projectId << rangeValues;
  }
  // Column positions in the joined select, indexed by DealListFilter::Order: Total is 2 and sorts
  // by column 7. An order out of range falls back to the entry date.
  static const char* const orders[] = {"3", "4", "7", "6", "1", "5"};
  const int o = f.order >= 0 && f.order < 6 ? f.order : 0;
  const QString dir = f.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  // Deal letter and key settle ties, ascending in either direction, so equal dates keep a steady
  // order.
  const QString sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") +
                      QLatin1String(orders[o]) + dir + QStringLiteral(", 1, 2");
  QList<DealListRow> rows;
  QSqlQuery q = db.query(sql, values);
  while (q.next()) {
    DealListRow r;
    r.k = q.value(0).toString().at(0);
    r.key = q.value(1).toLongLong();
    r.tarikhv = q.value(2).toString();
    r.tarikh = q.value(3).toString();
    r.kind = q.value(4).toString();
    r.faknum = q.value(5).toDouble();
    r.kol = q.value(6).toDouble();
    r.rid = q.value(7).toInt();
    r.esmcode = q.value(8).toString();
    r.sharh = dealRowText(r, q.value(9).toString(), q.value(10).toDouble(), q.value(11).toString(),
                          q.value(12).toString());
    if (dealRowShown(f, r)) rows << r;
  }
  return rows;
}

QStringList ledgerKindLetters(int box) {
  static const char* const letters[] = {"i", "q", "p", "r", "c", "u", "j", "h,v,l", "n", "g", "b", "a", "s"};
  if (box < 0 || box >= 13) return {};
  return QString::fromLatin1(letters[box]).split(QLatin1Char(','));
}

QList<ProjectLedgerRow> loadProjectLedger(Database& db, qint64 projectId, const LedgerListFilter& f) {
  QString sql = QStringLiteral("SELECT fchcode, kind, esmcode, tarikh, st, sharh, mondehf, PK FROM ashkhas WHERE PID = ?");
  QVariantList values{projectId};
  if (f.entryRange) {
    sql += QStringLiteral(" AND tarikh >= ? AND tarikh <= ?");
    values << f.entryFrom << dayEnd(f.entryTo);
  }
  if (f.documentRange) {
    sql += QStringLiteral(" AND st >= ? AND st <= ?");
    values << f.documentFrom << f.documentTo;
  }
  // The to-account rows show under their deal, never here.
  sql += QStringLiteral(" AND kind NOT IN (?, ?)");
  values << words::entryMaterialsOnAccount() << words::entryProjectExpenseOnAccount();
  QStringList kinds;
  for (int box = 0; box < 13; ++box)
    if (f.kinds[box]) kinds << ledgerKindLetters(box);
  // One box can stand for several letters: all 13 ticked give 15 placeholders. With none ticked
  // the condition is left out and the kinds are not limited, since an empty IN list would match
  // nothing.
  if (!kinds.isEmpty()) {
    sql += QStringLiteral(" AND kind IN (") + QStringList(kinds.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
           QLatin1Char(')');
    for (const QString& k : kinds) values << k;
  }
  if (f.partnershipOn) {
    sql += f.partnershipRows ? QStringLiteral(" AND PK = ?") : QStringLiteral(" AND PK <> ?");
    values << words::sourcePartnership();
  }
  // An amount of zero goes with the debit side.
  if (f.sideOn) sql += f.creditRows ? QStringLiteral(" AND mondehf < 0") : QStringLiteral(" AND mondehf >= 0");
  static const char* const orders[] = {"esmcode", "tarikh", "st", "mondehf"};
  const int o = f.order >= 0 && f.order < 4 ? f.order : 1;
  sql += QStringLiteral(" ORDER BY ") + QLatin1String(orders[o]) +
         (f.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + QStringLiteral(", fchcode");
  QList<ProjectLedgerRow> rows;
  QSqlQuery q = db.query(sql, values);
  while (q.next())
    rows << ProjectLedgerRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(),   q.value(4).toString(), q.value(5).toString(),
                             q.value(6).toDouble(),   q.value(7).toString()};
  return rows;
}

ProjectProfit projectProfit(const QList<DealListRow>& rows) {
  ProjectProfit p;
  for (const DealListRow& r : rows) {
    switch (r.k.unicode()) {
      case 'i':
        (r.kind == words::invoicePurchase() ? p.landBought : p.landSold) += r.kol;
        break;
      case 'q':
        // Receipts lower the expenses and are not added to income: 800 paid and 300 received leave
        // 500.
        p.expenses += r.kind == words::paid() ? r.kol : -r.kol;
        break;
      // A sales return brings materials back, so its amount joins the purchases.
      case 'p':
        (r.kind == words::invoicePurchase() || r.kind == words::invoiceSalesReturn() ? p.materialsBought
                                                                                      : p.materialsSold) += r.kol;
        break;
      case 'r':
        (r.kind == words::invoiceSale() ? p.unitsSold : p.unitsBought) += r.kol;
        break;
      // Materials coming in count as a cost and those going out as income; any kind but this one
      // counts as going out.
      case 'w':
        (r.kind == QStringLiteral("افزایش") ? p.materialsIn : p.materialsOut) += r.kol;
        break;
      default:
        break;
    }
  }
  return p;
}
