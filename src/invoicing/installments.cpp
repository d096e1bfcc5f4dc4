#include "invoicing/installments.h"

#include <QSqlQuery>

#include "foundation/db/database.h"

void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind) {
  const int state = settledText.toLower() == QLatin1String("false") ? 0 : 1;
  db.exec(QStringLiteral("INSERT INTO tghest (fakid,shid,tarikh,mablagh,state,nov) VALUES (?,?,?,?,?,?)"),
          {fakid, shid, dueDate, amount, state, kind});
}

QList<InstallmentRow> readInstallments(Database& db, qint64 fakcode) {
  QList<InstallmentRow> rows;
  QSqlQuery q =
      db.query(QStringLiteral("SELECT Id, tarikh, mablagh, state FROM tghest WHERE fakid = ? ORDER BY tarikh, Id"),
               {fakcode});
  while (q.next())
    rows << InstallmentRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                           q.value(3).toInt() != 0};
  return rows;
}
