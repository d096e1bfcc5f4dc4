#include "invoicing/installments.h"

#include "foundation/db/database.h"

void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind) {
  const int state = settledText.toLower() == QLatin1String("false") ? 0 : 1;
  db.exec(QStringLiteral("INSERT INTO tghest (fakid,shid,tarikh,mablagh,state,nov) VALUES (?,?,?,?,?,?)"),
          {fakid, shid, dueDate, amount, state, kind});
}
