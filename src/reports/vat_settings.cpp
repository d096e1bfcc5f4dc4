#include "reports/vat_settings.h"

#include <QSqlQuery>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "reports/vat_texts.h"

namespace {

// The number a percent or amount field holds, nothing when it is no number.
std::optional<double> vatFieldNumber(const QString& text) {
  try {
    return toFloat(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

bool vatAdministratorOnly() {
  if (Session::instance().isAdministrator()) return true;
  inform(QString(), sessiontext::onlyAdminAction());
  return false;
}

VatSettingsResult vatRefused(const QString& message, VatSettingsField focus) {
  inform(vattext::settingsCaption(), message);
  return {false, focus, false};
}

// The columns of a year's row the window shows and a save or delete
// compares with what the window read.
const QString kVatYearSelect =
    QStringLiteral("SELECT vYear, vVAT, vMuni, vLimit, vConfirmed FROM VATInfo WHERE vYear = ?");

// The moment the year's guard is asked about a solar year's rates: the first
// moment of the solar year that the active fiscal year holds. That is the
// solar year's own first moment, or the active year's start where the active
// year began during the solar year (a year switch starts the new year on its
// day at that day's time). So the rates of a solar year the active year runs
// in are the user's to set, and only those of a solar year that lies wholly
// before the active year (or after its end) are refused: its documents are
// all in a closed year.
QString vatYearMoment(Database& db, const QString& year) {
  const QString first = year + QStringLiteral("/01/01-00:00:00");
  const QString next = QStringLiteral("%1/01/01-00:00:00").arg(year.toInt() + 1, 4, 10, QLatin1Char('0'));
  QSqlQuery q = db.query(QStringLiteral("SELECT startDate FROM NYYearInfo WHERE isActive = 1 ORDER BY aKey"));
  // Without an active year the guard refuses whatever it is asked.
  if (!q.next()) return first;
  const QString activeStart = q.value(0).toString();
  return activeStart > first && activeStart < next ? activeStart : first;
}

// The guard's answer for the year's rates, asked before any question (the
// transaction asks again): its refusal's text when the active fiscal year
// holds no day of the year, nothing when the rates may change.
std::optional<QString> closedVatYearRefusal(Database& db, const QString& year, bool deleting) {
  try {
    if (deleting)
      FiscalYearGuard::canDelete(db, vatYearMoment(db, year));
    else
      FiscalYearGuard::canInsert_Edit(db, vatYearMoment(db, year));
  } catch (const AppError& e) {
    return e.text();
  }
  return std::nullopt;
}

// The year's row as the window read it, held for the rest of the
// transaction: a row changed or deleted since, or made where the window read
// none, is refused as changed by others.
void lockVatYearAsRead(Database& db, const QString& year, const QVariantList& asRead) {
  if (!asRead.isEmpty()) {
    lockRowAsRead(db, kVatYearSelect, {year}, asRead);
    return;
  }
  QSqlQuery q = db.query(kVatYearSelect + db.dialect().forUpdate(), {year});
  if (q.next()) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
}

const QStringList kVatSwitchTables{QStringLiteral("VATInfo"), QStringLiteral("anbar"), QStringLiteral("NAutoRowBuy"),
                                   QStringLiteral("NAutoRowSell"), QStringLiteral("NAutoRowRevBuy"),
                                   QStringLiteral("NAutoRowRevSell")};

}  // namespace

QStringList vatYears(Database& db) {
  QStringList years;
  QSqlQuery q = db.query(QStringLiteral("SELECT id, vYear FROM VATInfo ORDER BY id"));
  while (q.next()) years << q.value(1).toString();
  return years;
}

VatYearShown loadYearVATInfo(Database& db, const QString& yearOrDate) {
  VatYearShown shown;
  QSqlQuery q = db.query(kVatYearSelect, {yearOrDate.left(4)});
  if (!q.next()) return shown;
  shown.asRead = rowValues(q);
  shown.found = true;
  shown.year = q.value(0).toString();
  shown.vat = shortestDecimal(q.value(1).toDouble());
  shown.muni = shortestDecimal(q.value(2).toDouble());
  const double limit = q.value(3).toDouble();
  shown.ttms = limit != 0;
  shown.limit = shown.ttms ? formatAmount(limit) : QStringLiteral("0");
  return shown;
}

void writeVatYear(Database& db, const QString& year, double vat, double muni, double limit,
                  const std::optional<QVariantList>& asRead) {
  FiscalYearGuard::canInsert_Edit(db, vatYearMoment(db, year));
  if (asRead) lockVatYearAsRead(db, year, *asRead);
  try {
    // Where the window read no row, only a new one: a row another computer
    // stores after the check above (the check holds no row on the server)
    // is refused by the unique year, never overwritten.
    VatRateTable row(db, -1, year, vat, muni, limit, 1);
    if (asRead && asRead->isEmpty())
      row.insertNewRow();
    else
      row.insertRow();
  } catch (const DbError& e) {
    // Another computer made the year's row at the same moment (the year is
    // unique): its rates stand, this save is refused.
    if (e.kind() == DbError::Kind::UniqueViolation) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    throw;
  }
  enableOldStyleVAT(db);
}

VatSettingsResult saveVatSettings(Database& db, const VatSettingsForm& typed, const QString& today) {
  if (!vatAdministratorOnly()) return {};
  VatSettingsForm f = typed;
  f.year = latinDigits(f.year.trimmed());
  f.vat = latinDigits(f.vat.trimmed());
  f.muni = latinDigits(f.muni.trimmed());
  f.limit = latinDigits(f.limit.trimmed());
  forgetVATInfoCache();

  if (!f.enabled) {
    try {
      if (disableOldStyleVAT(db)) inform(QString(), oldStyleVatOffText());
    } catch (const std::exception& e) {
      failWith(vattext::settingsCaption(), vattext::failedLine(), e);
      return {};
    }
    ChangeNotifier::announce({kVatSwitchTables, false});
    return {true, VatSettingsField::None, false};
  }

  // The checks, in order; each stops the save.
  if (f.vat.isEmpty() || f.muni.isEmpty() || f.year.isEmpty())
    return vatRefused(vattext::fillEverything(),
                      f.year.isEmpty() ? VatSettingsField::Year
                                       : (f.vat.isEmpty() ? VatSettingsField::Vat : VatSettingsField::Muni));
  if (f.year.size() != 4) return vatRefused(vattext::yearFourDigits(), VatSettingsField::Year);
  if (!isDigits(f.year)) return vatRefused(vattext::yearNotDigits(), VatSettingsField::Year);
  if (const std::optional<QString> closed = closedVatYearRefusal(db, f.year, false))
    return vatRefused(*closed, VatSettingsField::Year);
  if (f.year != today.left(4) && !ask(vattext::settingsCaption(), vattext::otherYear(), DefaultAnswer::No))
    return {false, VatSettingsField::Year, false};
  const std::optional<double> vat = vatFieldNumber(f.vat);
  const std::optional<double> muni = vatFieldNumber(f.muni);
  if (!vat || !muni || *vat < 1 || *vat > 90 || *muni < 0 || *muni > 90 || *vat + *muni < 1 || *vat + *muni > 90)
    return vatRefused(vattext::percentsWrong(), !vat || *vat < 1 || *vat > 90 ? VatSettingsField::Vat
                                                                              : VatSettingsField::Muni);
  double limit = 0;
  if (f.ttms) {
    const std::optional<double> typedLimit = vatFieldNumber(f.limit);
    if (!typedLimit || *typedLimit <= 1000) return vatRefused(vattext::limitWrong(), VatSettingsField::Limit);
    limit = *typedLimit;
  }

  QString question = vattext::confirmStart() + vattext::confirmYear() + f.year + QStringLiteral("\r\n") +
                     vattext::confirmVat() + f.vat + vattext::confirmPercent() + QStringLiteral("\r\n") +
                     vattext::confirmMuni() + f.muni + vattext::confirmPercent();
  if (f.ttms)
    question += QStringLiteral("\r\n") + vattext::confirmLimit() + f.limit + vattext::confirmRial();
  else
    question += QStringLiteral("\r\n") + vattext::confirmNoTtms();
  if (!ask(vattext::settingsCaption(), question)) return {};

  try {
    BooksTransaction tx(db);
    writeVatYear(db, f.year, *vat, *muni, limit, f.asRead);
    tx.commit();
  } catch (const std::exception& e) {
    forgetVATInfoCache();
    failWith(vattext::settingsCaption(), vattext::failedLine(), e);
    return {};
  }
  forgetVATInfoCache();
  setTTMSRepEnabled(f.ttms);
  ChangeNotifier::announce({kVatSwitchTables, false});
  inform(QString(), vattext::vatSwitchedOn());

  VatSettingsResult done{true, VatSettingsField::None, false};
  try {
    if (checkVATReady(db, today, [&db] { disableOldStyleVAT(db); }) &&
        db.scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala <> ?"), {words::articleVat()}).toLongLong() > 0) {
      inform(vattext::settingsCaption(), vattext::checkGoodsTypes());
      done.reviewGoods = true;
    }
  } catch (const std::exception& e) {
    failWith(vattext::settingsCaption(), vattext::failedLine(), e);
  }
  return done;
}

bool deleteVatYear(Database& db, const QString& typedYear, const std::optional<QVariantList>& asRead) {
  if (!vatAdministratorOnly()) return false;
  const QString year = latinDigits(typedYear.trimmed());
  if (year.isEmpty()) {
    inform(vattext::settingsCaption(), vattext::enterYear());
    return false;
  }
  // A text that is no year has no row: the delete says so itself.
  const bool wholeYear = year.size() == 4 && isDigits(year);
  if (wholeYear) {
    if (const std::optional<QString> closed = closedVatYearRefusal(db, year, true)) {
      inform(vattext::settingsCaption(), *closed);
      return false;
    }
  }
  if (!ask(vattext::settingsCaption(), vattext::deleteYearQuestion(year), DefaultAnswer::No)) return false;
  try {
    BooksTransaction tx(db);
    if (wholeYear) tx.checkRemoval(vatYearMoment(db, year));
    if (asRead) lockVatYearAsRead(db, year, *asRead);
    VatRateTable::deleteRow(db, year);
    tx.commit();
  } catch (const std::exception& e) {
    forgetVATInfoCache();
    failWith(vattext::settingsCaption(), vattext::deleteFailed(), e);
    return false;
  }
  ChangeNotifier::announce({{QStringLiteral("VATInfo")}, false});
  inform(vattext::settingsCaption(), vattext::deleteDone());
  return true;
}

// ---------------------------------------------------------------- tax report switch

bool mayOpenTaxReportSwitch(Database& db, const QString& today) {
  if (!vatAdministratorOnly()) return false;
  if (checkVATReady(db, today, [&db] { disableOldStyleVAT(db); })) return true;
  inform(QString(), vattext::vatFirst());
  return false;
}

bool saveTaxReportSwitch(Database& db, bool enable, const QString& limitText, const QString& today) {
  if (!mayOpenTaxReportSwitch(db, today)) return false;
  if (enable) {
    const std::optional<double> amount = vatFieldNumber(latinDigits(limitText.trimmed()));
    if (!amount || *amount <= 0) {
      inform(vattext::switchCaption(), vattext::amountWrong());
      return false;
    }
  }
  setTTMSRepEnabled(enable);
  return true;
}
