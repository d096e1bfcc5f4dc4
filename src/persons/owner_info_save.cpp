/*
 * Lists the tax offices and runs the save of the owner's details in a fixed order: right,
 * question, checks, write, announcement, message.
 */
#include "persons/owner_info_save.h"

#include <QSqlQuery>

#include "books/session.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "persons/owner_info_texts.h"

QList<TaxOffice> listTaxOffices(Database& db) {
  QList<TaxOffice> list;
  QSqlQuery q = db.query(QStringLiteral("SELECT EdareKolCode, EdareKolName FROM mainOffices ORDER BY EdareKolName, "
                                        "EdareKolCode"));
  while (q.next()) list << TaxOffice{q.value(0).toLongLong(), q.value(1).toString()};
  return list;
}

OwnerInfoSave saveOwnerInfo(Database& db, const OwnerInfoRecord& typed) {
  Session::instance().requireSettingsRight();
  // The checks and the write both take this converted copy, so the row is written from the same
  // values that passed.
  const OwnerInfoRecord r = normalizedOwnerInfo(typed);
  if (!ask(ownertext::confirmCaption(), ownertext::confirmQuestion())) return OwnerInfoSave::NotConfirmed;
  if (const std::optional<QString> problem = ownerInfoProblem(r)) {
    warn(ownertext::caption(), *problem);
    return OwnerInfoSave::Refused;
  }
  writeOwnerInfo(db, r);
  // Reached only once writeOwnerInfo has returned; an exception from it skips both the
  // announcement and the success message.
  ChangeNotifier::announce({{QStringLiteral("yourInfo")}, false});
  inform(ownertext::caption(), ownertext::saved());
  return OwnerInfoSave::Saved;
}
