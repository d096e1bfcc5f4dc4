/*
 * Turns one `uhazineh` row into a ProjectExpense, and an edited ProjectExpense into the save that
 * the deal settlement runs. Reading takes the stored state along with the values, so a record
 * handed back for a change carries the state it was based on. Saving builds a header for the
 * settlement and a row writer that joins the header it is given with the expense's own fields.
 */
#include "construction/project_expenses.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "foundation/db/database.h"

DealHeader ProjectExpense::header() const {
  DealHeader h;
  static_cast<DealRecord&>(h) = *this;
  h.member = DealMember::Expense;
  h.key = scode;
  h.kind = pardar;
  h.name = name;
  h.number = num;
  h.party = esm;
  h.total = total();
  return h;
}

std::optional<ProjectExpense> readProjectExpense(Database& db, qint64 scode) {
  // Taken before the values: a change committed in between makes the
  // state older than the values, and the save refuses rather than
  // overwrite it.
  const std::optional<QVariantList> state = storedDealState(db, DealMember::Expense, scode);
  if (!state) return std::nullopt;
  // The shared deal columns are read from 0 and the expense's own from 8, so dealRecordColumns()
  // has to give exactly eight columns; one more there shifts each index below.
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + dealRecordColumns() +
                             QStringLiteral(", scode, name, pardar, esm, num, vahed, price, s_ize, tozihat, bakhsh "
                                            "FROM uhazineh WHERE scode = ?"),
                         {scode});
  if (!q.next()) return std::nullopt;
  ProjectExpense e;
  readDealRecord(q, 0, e);
  e.asStored = *state;
  e.scode = q.value(8).toLongLong();
  e.name = q.value(9).toString();
  e.pardar = q.value(10).toString();
  e.esm = q.value(11).toString();
  e.num = q.value(12).toDouble();
  e.vahed = q.value(13).toString();
  e.price = q.value(14).toDouble();
  // A null quantity reads as 1, so total() stays the price instead of falling to 0.
  e.s_ize = q.value(15).isNull() ? 1 : q.value(15).toDouble();
  e.tozihat = q.value(16).toString();
  e.bakhsh = q.value(17).toString();
  return e;
}

namespace {

DealSave projectExpenseSave(const ProjectExpenseSave& request) {
  DealSave save;
  ProjectExpense e = request.expense;
  // Must come before header(), which computes the total: a lump sum of 5000 with a left-over
  // quantity of 3 would otherwise settle as 15000.
  if (e.lumpSum()) e.s_ize = 1;
  save.header = e.header();
  save.payment = request.payment;
  save.projectName = request.projectName;
  save.change = request.change;
  // The writer keeps its own copies of the expense and the flag, because it runs after this
  // function has returned. Party, document date, number, settled amounts and key come from the
  // header it is given, the other fields from the copy.
  save.writeRow = [e, change = request.change](TableWriter& w, const DealHeader& h, const PostingMoment& at) {
    writeDealRow(w, QStringLiteral("uhazineh"),
                 {QStringLiteral("pid"), QStringLiteral("name"), QStringLiteral("pardar"), QStringLiteral("esm"),
                  QStringLiteral("code"), QStringLiteral("tarikh"), QStringLiteral("tarikhv"), QStringLiteral("num"),
                  QStringLiteral("vahed"), QStringLiteral("price"), QStringLiteral("s_ize"), QStringLiteral("naghd"),
                  QStringLiteral("gn"), QStringLiteral("takhfif"), QStringLiteral("mondeh"), QStringLiteral("tozihat"),
                  QStringLiteral("bakhsh"), QStringLiteral("scode")},
                 {h.pid, e.name, e.pardar, h.party, h.code, h.tarikh, momentValue(at), h.number, e.vahed, e.price,
                  e.s_ize, h.naghd, h.gn, h.takhfif, h.mondeh, e.tozihat, e.bakhsh, h.key},
                 change);
  };
  save.tables = {QStringLiteral("uhazineh")};
  return save;
}

}  // namespace

DealSaveResult settleProjectExpense(const PostingContext& ctx, const ProjectExpenseSave& request,
                                    const QString& caption) {
  return settleDealSave(ctx, projectExpenseSave(request), caption);
}
