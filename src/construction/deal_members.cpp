/*
 * Holds what differs between the deal members, so that one path of code can post and reverse them
 * all. lockDealAsRead compares a stored deal with what the caller read earlier, using the flat
 * value list of storedDealState, and then gives its header from readDealHeader. The header's
 * member and kind in turn select the traits, the direction and the wording of the postings. The
 * selects and the fixed column indexes that read them depend on each other's order, so they must
 * change together.
 */
#include "construction/deal_members.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "books/books_writer.h"
#include "construction/construction_texts.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

// The table entries are built on the first call and live until the program ends, so callers may
// keep the returned reference. A null QChar as the to-account letter marks a member without such
// lines; callers test it with isNull().
const DealMemberTraits& dealMemberTraits(DealMember member) {
  static const DealMemberTraits kLand{DealMember::Land, QStringLiteral("uzamin"), QStringLiteral("fakcode"),
                                      QLatin1Char('i'), QChar(), true, true, false, DocCounter::Land};
  static const DealMemberTraits kMaterials{DealMember::Materials, QStringLiteral("umasaleh"),
                                           QStringLiteral("fakcode"), QLatin1Char('p'), QLatin1Char('x'), false,
                                           true, false, DocCounter::Materials};
  static const DealMemberTraits kExpense{DealMember::Expense, QStringLiteral("uhazineh"), QStringLiteral("scode"),
                                         QLatin1Char('q'), QLatin1Char('m'), false, false, true, DocCounter::Expense};
  static const DealMemberTraits kUnit{DealMember::Unit, QStringLiteral("uvhfak"), QStringLiteral("fid"),
                                      QLatin1Char('r'), QChar(), true, true, false, DocCounter::Unit};
  switch (member) {
    case DealMember::Land:
      return kLand;
    case DealMember::Materials:
      return kMaterials;
    case DealMember::Expense:
      return kExpense;
    case DealMember::Unit:
      return kUnit;
  }
  // Reached only by a value outside the enum, which then gets the land traits.
  return kLand;
}

// For an expense `kind` holds the `pardar` word, so it is compared with the direction word itself
// and not with an invoice kind. Land and units share the default branch.
DealDirection DealHeader::direction() const {
  switch (member) {
    case DealMember::Materials:
      return materialsDirection(kind);
    case DealMember::Expense:
      return expenseDirection(kind);
    default:
      return landDirection(kind);
  }
}

QString DealHeader::subject() const {
  switch (member) {
    case DealMember::Land:
      return kind + ct::landWord();
    case DealMember::Materials:
      return kind + ct::materialsWord();
    case DealMember::Unit:
      return kind + ct::unitWord();
    case DealMember::Expense:
      return ct::expenseLead() + name;
  }
  return kind;
}

QString DealHeader::numberText() const { return shortestDecimal(number); }

QString dealDocumentText(const DealHeader& d, const QString& projectName) {
  return d.subject() + QLatin1Char('-') + d.tarikh + ct::documentLead() + d.numberText() + ct::projectLead() +
         projectName + QLatin1Char('-') + d.party;
}

QString dealLedgerText(const DealHeader& d, const QString& projectName) {
  return d.subject() + ct::documentLead() + d.numberText() + ct::projectLead() + projectName;
}

// Expenses name the project here because their subject carries only the expense's name; the other
// members use the same lead as their reversal rows.
QString dealPartText(const DealHeader& d, const QString& projectName) {
  if (d.member == DealMember::Expense)
    return d.subject() + ct::projectLead() + projectName + QLatin1Char('-') + d.party;
  return dealReversalPrefix(d);
}

QString dealReversalPrefix(const DealHeader& d) { return d.subject() + QLatin1Char('-') + d.party; }

QString dealDiscountExpenseText(const DealHeader& d, const QString& projectName) {
  QString text = ct::discountLead() + dealReversalPrefix(d);
  if (d.member == DealMember::Materials) text += QLatin1Char('-') + projectName;
  return text;
}

// Both forms are cut to 255 characters. The party's name stands last, so an overlong text loses
// that first and keeps the lead with the other person's name.
QString dealToAccountText(const DealHeader& d, const QString& projectName, const QString& other) {
  const QString lead = ct::toAccountLead() + other + QLatin1Char('-');
  if (d.member == DealMember::Expense)
    return (lead + dealLedgerText(d, projectName) + QLatin1Char('-') + d.party).left(255);
  return (lead + d.subject() + QLatin1Char('-') + d.party).left(255);
}

// The wording depends on the member and, for some, on the line's kind. Only the to-account texts,
// which add the party's name, are cut to 255 characters.
QString dealLineText(const DealHeader& d, const QString& projectName, DealLineKind line) {
  const QString plain = dealLedgerText(d, projectName);
  switch (d.member) {
    case DealMember::Materials:
      if (line == DealLineKind::ToAccount) return (plain + QLatin1Char(' ') + d.party).left(255);
      if (line == DealLineKind::ReceivedTransfer) return plain;
      // Cheques and paid transfers of a materials deal get a space between the subject and the
      // document lead, which the plain ledger text does not have.
      return d.kind + ct::materialsWord() + QLatin1Char(' ') + ct::documentLead() + d.numberText() +
             ct::projectLead() + projectName;
    case DealMember::Expense:
      if (line == DealLineKind::ToAccount) return (plain + QLatin1Char(' ') + d.party).left(255);
      return plain;
    case DealMember::Unit:
      // mid(1) drops the first character of the document lead, and the space added before it takes
      // its place. Other unit lines keep the plain ledger text.
      if (line == DealLineKind::Cheque)
        return d.kind + ct::unitWord() + QLatin1Char(' ') + ct::documentLead().mid(1) + d.numberText() +
               ct::projectLead() + projectName;
      return plain;
    case DealMember::Land:
      return plain;
  }
  return plain;
}

void readDealRecord(const QSqlQuery& q, int first, DealRecord& r) {
  r.pid = q.value(first).toLongLong();
  // A null code has to be told apart here, since toLongLong() would turn it into 0. The reversal
  // leaves the person's balance and ledger rows alone only when the code is -1.
  r.code = q.value(first + 1).isNull() ? -1 : q.value(first + 1).toLongLong();
  r.tarikh = q.value(first + 2).toString();
  r.tarikhv = q.value(first + 3).toString();
  r.naghd = q.value(first + 4).toDouble();
  r.gn = q.value(first + 5).toDouble();
  r.takhfif = q.value(first + 6).toDouble();
  r.mondeh = q.value(first + 7).toDouble();
}

// Names eight columns in the order readDealRecord takes them, so whatever a select adds after them
// starts at index 8.
QString dealRecordColumns(const QString& codeColumn) {
  return QStringLiteral("pid, ") + codeColumn + QStringLiteral(", tarikh, tarikhv, naghd, gn, takhfif, mondeh");
}

void writeDealRow(TableWriter& w, const QString& table, const QStringList& columns, const QVariantList& values,
                  bool change) {
  if (change) {
    QList<Assignment> sets;
    // The loop stops one short of the end because the last pair is the key, which belongs in the
    // condition: with columns a, b, key it sets a and b where key matches. An insert below writes
    // all three.
    for (qsizetype i = 0; i + 1 < columns.size(); ++i) sets << setTo(columns.at(i), values.at(i));
    w.update(table, sets, {eq(columns.last(), values.last())}, NoRow::ChangedByOthers);
  } else {
    w.insert(table, columns.join(QLatin1Char(',')), values);
  }
}

// Each select yields the eight record columns and then six more in one common order, so the
// reading below needs no case per member. An expense supplies its `pardar` as the kind and its
// `num` as the number; the others supply an empty name.
std::optional<DealHeader> readDealHeader(Database& db, DealMember member, qint64 key, bool lock) {
  // Per member, after the record: key, kind, name, number, party and the
  // total before the discount.
  QString select;
  switch (member) {
    case DealMember::Land:
      // A null `sizel` counts as 1, otherwise the whole product would be null and read as 0: price
      // 100, `sizew` 50 and no `sizel` give a total of 5000.
      select = QStringLiteral("SELECT ") + dealRecordColumns() +
               QStringLiteral(", fakcode, kind, '', faknum, esmcode, price*coalesce(sizel,1)*sizew FROM uzamin "
                              "WHERE fakcode = ?");
      break;
    case DealMember::Materials:
      select = QStringLiteral("SELECT ") + dealRecordColumns() +
               QStringLiteral(", fakcode, kind, '', faknum, esm, ghymatkoly FROM umasaleh WHERE fakcode = ?");
      break;
    case DealMember::Expense:
      select = QStringLiteral("SELECT ") + dealRecordColumns() +
               QStringLiteral(", scode, pardar, name, num, esm, price*s_ize FROM uhazineh WHERE scode = ?");
      break;
    case DealMember::Unit:
      // This table keeps the person's code in `ecode`, so the default column name is replaced; the
      // position stays the same.
      select = QStringLiteral("SELECT ") + dealRecordColumns(QStringLiteral("ecode")) +
               QStringLiteral(", fid, kind, '', fnum, esm, ghymatkoly FROM uvhfak WHERE fid = ?");
      break;
  }
  // The lock clause has to come after the WHERE condition, so it is appended once the select is
  // complete.
  if (lock) select += db.dialect().forUpdate();
  QSqlQuery q = db.query(select, {key});
  if (!q.next()) return std::nullopt;
  DealHeader h;
  readDealRecord(q, 0, h);
  h.member = member;
  h.key = q.value(8).toLongLong();
  h.kind = q.value(9).toString();
  h.name = q.value(10).toString();
  h.number = q.value(11).toDouble();
  h.party = q.value(12).toString();
  h.total = q.value(13).toDouble();
  return h;
}

// Flattens all values into one list that is compared as a whole, so the same deal must give the
// same order each time. That is why the line and unit queries are sorted. Only the deal's own row
// is locked, not its lines or units.
std::optional<QVariantList> storedDealState(Database& db, DealMember member, qint64 key, bool lock) {
  const DealMemberTraits& t = dealMemberTraits(member);
  QVariantList state;
  auto add = [&state](QSqlQuery& q) {
    while (q.next())
      for (int i = 0; i < q.record().count(); ++i) state << q.value(i);
  };
  {
    QSqlQuery row = db.query(QStringLiteral("SELECT * FROM ") + t.table + QStringLiteral(" WHERE ") + t.keyColumn +
                                 QStringLiteral(" = ?") + (lock ? db.dialect().forUpdate() : QString()),
                             {key});
    add(row);
  }
  // Tested before lines or units are added, so that leftovers of a vanished deal cannot make it
  // look stored.
  if (state.isEmpty()) return std::nullopt;
  if (member == DealMember::Materials) {
    // Sorting by all four selected columns leaves ties only between identical lines, whose order
    // cannot change the result.
    QSqlQuery lines = db.query(QStringLiteral("SELECT mname, s_ize, price, vahed FROM UMsList WHERE fcode = ? "
                                              "ORDER BY mname, s_ize, price, vahed"),
                               {key});
    add(lines);
  } else if (member == DealMember::Unit) {
    // A unit may be tied to the invoice through either FID or KID, so the key is bound twice.
    QSqlQuery units = db.query(
        QStringLiteral("SELECT VID, FID, KID, Price, kprice FROM uvaheds WHERE FID = ? OR KID = ? ORDER BY VID"),
        {key, key});
    add(units);
  }
  return state;
}

// Call it inside the transaction that will change the deal, since the lock lasts only that long.
// The state is read with the lock already requested, so what is compared is what the later steps
// work on.
DealHeader lockDealAsRead(Database& db, DealMember member, qint64 key, const QVariantList& asRead) {
  const std::optional<QVariantList> state = storedDealState(db, member, key, true);
  if (!state || (!asRead.isEmpty() && *state != asRead)) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  // Read again after the comparison, because the state list has no column names; the header then
  // comes from the row locked above.
  const std::optional<DealHeader> stored = readDealHeader(db, member, key, true);
  if (!stored) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  return *stored;
}
