#include "construction/project_expenses.h"

#include <QSqlQuery>

#include "foundation/db/database.h"

DealHeader ProjectExpense::header() const {
  DealHeader h;
  h.member = DealMember::Expense;
  h.key = scode;
  h.pid = pid;
  h.kind = pardar;
  h.name = name;
  h.number = num;
  h.party = esm;
  h.code = code;
  h.tarikh = tarikh;
  h.tarikhv = tarikhv;
  h.total = total();
  h.naghd = naghd;
  h.gn = gn;
  h.takhfif = takhfif;
  h.mondeh = mondeh;
  return h;
}

std::optional<ProjectExpense> readProjectExpense(Database& db, qint64 scode) {
  QSqlQuery q = db.query(QStringLiteral("SELECT scode, pid, name, pardar, esm, code, tarikh, tarikhv, num, vahed, price, "
                                        "s_ize, naghd, gn, takhfif, mondeh, tozihat, bakhsh FROM uhazineh "
                                        "WHERE scode = ?"),
                         {scode});
  if (!q.next()) return std::nullopt;
  ProjectExpense e;
  e.scode = q.value(0).toLongLong();
  e.pid = q.value(1).toLongLong();
  e.name = q.value(2).toString();
  e.pardar = q.value(3).toString();
  e.esm = q.value(4).toString();
  e.code = q.value(5).isNull() ? -1 : q.value(5).toLongLong();
  e.tarikh = q.value(6).toString();
  e.tarikhv = q.value(7).toString();
  e.num = q.value(8).toDouble();
  e.vahed = q.value(9).toString();
  e.price = q.value(10).toDouble();
  e.s_ize = q.value(11).isNull() ? 1 : q.value(11).toDouble();
  e.naghd = q.value(12).toDouble();
  e.gn = q.value(13).toDouble();
  e.takhfif = q.value(14).toDouble();
  e.mondeh = q.value(15).toDouble();
  e.tozihat = q.value(16).toString();
  e.bakhsh = q.value(17).toString();
  return e;
}

namespace {

DealSave projectExpenseSave(const ProjectExpenseSave& request) {
  DealSave save;
  ProjectExpense e = request.expense;
  if (e.lumpSum()) e.s_ize = 1;
  save.header = e.header();
  save.payment = request.payment;
  save.projectName = request.projectName;
  save.change = request.change;
  save.writeRow = [e, change = request.change](Database& db, const DealHeader& h) {
    const QVariantList values{h.pid,  e.name,  e.pardar, h.party, h.code,     h.tarikh, h.tarikhv,
                              h.number, e.vahed, e.price,  e.s_ize, h.naghd,  h.gn,     h.takhfif,
                              h.mondeh, e.tozihat, e.bakhsh, h.key};
    if (change)
      db.execOne(QStringLiteral("UPDATE uhazineh SET pid = ?, name = ?, pardar = ?, esm = ?, code = ?, tarikh = ?, "
                                "tarikhv = ?, num = ?, vahed = ?, price = ?, s_ize = ?, naghd = ?, gn = ?, "
                                "takhfif = ?, mondeh = ?, tozihat = ?, bakhsh = ? WHERE scode = ?"),
                 values);
    else
      db.exec(QStringLiteral("INSERT INTO uhazineh (pid, name, pardar, esm, code, tarikh, tarikhv, num, vahed, price, "
                             "s_ize, naghd, gn, takhfif, mondeh, tozihat, bakhsh, scode) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
  };
  save.tables = {QStringLiteral("uhazineh")};
  return save;
}

}  // namespace

DealSaveResult settleProjectExpense(const PostingContext& ctx, const ProjectExpenseSave& request,
                                    const QString& caption) {
  return settleDealSave(ctx, projectExpenseSave(request), caption);
}

qint64 writeProjectExpense(const PostingContext& ctx, const ProjectExpenseSave& request) {
  return writeDealSave(ctx, projectExpenseSave(request));
}
