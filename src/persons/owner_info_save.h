#pragma once
// The save of the business owner's details (the one row of `yourInfo`,
// books/owner_info.h): one service that asks, checks and writes the row in
// one transaction; and the tax offices the owner window offers.

#include <QList>
#include <QString>
#include <optional>

#include "persons/owner_info_rules.h"

class Database;

// The tax head offices to choose from, by name.
struct TaxOffice {
  qint64 code = 0;
  QString name;
};
QList<TaxOffice> listTaxOffices(Database& db);

enum class OwnerInfoSave {
  Saved,
  NotConfirmed,  // No to the question: nothing was checked or written
  Refused,  // a check failed; its message was shown
};
// The save of the owner window: the settings right (AppError without it); the
// texts made Latin and the mobile's "0" put in front; the question "آیا صحت
// اطلاعات وارد شده را تایید می نمایید؟…", asked before anything is written;
// the checks in their order, the first failing one shown as a warning; then
// the row written in one transaction (the first row of an empty table,
// otherwise the one row changed) and "اطلاعات با موفقیت ثبت شدند." shown.
OwnerInfoSave saveOwnerInfo(Database& db, const OwnerInfoRecord& record);
