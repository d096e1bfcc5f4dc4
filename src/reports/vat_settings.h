#pragma once
// The per-year VAT settings and the tax report switch: the rows of `VATInfo`
// the administrator confirms, the old-style VAT switched on or off with them,
// and the seasonal tax report flag (`vTTMSRepEnabled`).
//
// Only the administrator may save or delete here; the services refuse anyone
// else themselves, whichever window calls them. Questions are asked before a
// transaction starts; the year's row and the switch-on are one transaction.
//
// A year's rates price every document dated in it, and a report reads them
// when it runs: the rates of a solar year the active fiscal year runs in are
// the user's (a year switched on one of its days, at that day's time,
// included: its rates are set after the switch), while those of a solar year
// that lies wholly in closed fiscal years are refused like a posting into
// them (ClosedYearRefusal, with the guard's text), so that no rates move but
// those the active year prices. A save or delete from a row another computer
// changed, made or deleted since the window read it is refused as changed by
// others, nothing written.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Database;

// ---- per-year VAT settings

// The years that have a row, in the order they were stored.
QStringList vatYears(Database& db);

// What the window shows of a year.
struct VatYearShown {
  bool found = false;
  QString year;
  QString vat = QStringLiteral("0");
  QString muni = QStringLiteral("0");
  bool ttms = false;  // the year has a threshold
  QString limit = QStringLiteral("0");
  // The stored row as read, empty when the year had none: what a save or
  // delete of the year compares with.
  QVariantList asRead;
};
// The year's row (the first four characters of a year or date text); the
// fields show "0" when it has none.
VatYearShown loadYearVATInfo(Database& db, const QString& yearOrDate);

// What was typed in the window. Persian digits count as Latin ones and the
// threshold may carry thousands separators.
struct VatSettingsForm {
  bool enabled = false;
  QString year;
  QString vat;
  QString muni;
  bool ttms = false;
  QString limit;
  // The year's row as the window read it (VatYearShown::asRead; an empty list:
  // the year had no row); nothing: not compared.
  std::optional<QVariantList> asRead;
};

// The control a refusal sends the user back to.
enum class VatSettingsField { None, Year, Vat, Muni, Limit };

struct VatSettingsResult {
  bool saved = false;
  VatSettingsField focus = VatSettingsField::None;
  // Old-style VAT is ready and there are goods: the VAT type window should
  // open (the user was told).
  bool reviewGoods = false;
};

// The save button. Disabled: switches old-style VAT and the seasonal report
// off, without checking anything typed. Enabled: checks the fields in order,
// asks about another year than `today`'s and for the confirmation, then stores
// the year's row (confirmed) and switches old-style VAT on in one transaction,
// and sets the seasonal report flag to the TTMS box. Every refusal is the
// system's message and changes nothing.
VatSettingsResult saveVatSettings(Database& db, const VatSettingsForm& form, const QString& today);

// The pop-up item that deletes a year's row, after its question. Gives true
// when the row was deleted. `asRead` as in the form.
bool deleteVatYear(Database& db, const QString& year, const std::optional<QVariantList>& asRead = std::nullopt);

// The writes of a save of the year's rates, inside the caller's transaction
// (which holds the fiscal year): refused with ClosedYearRefusal when the
// active fiscal year holds no day of the year; the year's row held and compared
// with `asRead` when given (ChangedByOthers when it was changed, made or
// deleted since); then the row, confirmed, and old-style VAT switched on.
void writeVatYear(Database& db, const QString& year, double vat, double muni, double limit,
                  const std::optional<QVariantList>& asRead);

// ---- tax report switch

// Whether the switch window may open: the administrator, with old-style VAT
// ready; otherwise false after the system's message.
bool mayOpenTaxReportSwitch(Database& db, const QString& today);
// The save button: enabling needs a positive amount in the threshold field
// (which is not stored; each year's threshold lives in its `VATInfo` row).
// Gives true when the flag was stored; a refusal leaves it as it was.
bool saveTaxReportSwitch(Database& db, bool enable, const QString& limitText, const QString& today);
