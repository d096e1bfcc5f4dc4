#include "reports/vat_settings.h"

#include <QSqlQuery>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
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
  const std::unique_ptr<VatRateTable> row = VatRateTable::createVATInfo(db, yearOrDate);
  if (!row) return shown;
  shown.found = true;
  shown.year = row->getYear();
  shown.vat = shortestDecimal(row->getVAT());
  shown.muni = shortestDecimal(row->getMuni());
  shown.ttms = row->getLimit() != 0;
  shown.limit = shown.ttms ? formatAmount(row->getLimit()) : QStringLiteral("0");
  return shown;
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
      fail(vattext::settingsCaption(), vattext::failedLine() + userErrorText(e));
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
    VatRateTable(db, -1, f.year, *vat, *muni, limit, 1).insertRow();
    enableOldStyleVAT(db);
    tx.commit();
  } catch (const std::exception& e) {
    forgetVATInfoCache();
    fail(vattext::settingsCaption(), vattext::failedLine() + userErrorText(e));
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
    fail(vattext::settingsCaption(), vattext::failedLine() + userErrorText(e));
  }
  return done;
}

bool deleteVatYear(Database& db, const QString& typedYear) {
  if (!vatAdministratorOnly()) return false;
  const QString year = latinDigits(typedYear.trimmed());
  if (year.isEmpty()) {
    inform(vattext::settingsCaption(), vattext::enterYear());
    return false;
  }
  if (!ask(vattext::settingsCaption(), vattext::deleteYearQuestion(year), DefaultAnswer::No)) return false;
  try {
    VatRateTable::deleteRow(db, year);
  } catch (const std::exception& e) {
    fail(vattext::settingsCaption(), vattext::deleteFailed() + userErrorText(e));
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
