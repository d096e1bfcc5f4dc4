/*
 * Turns a typed year and a chosen season or month into rows of the tax tables and saves them as a
 * workbook. The export functions check the input, ask the user, refuse a period with archived rows
 * and only then build. The build functions collect rows in a TaxExportBuild and record a reason in
 * its `stop` instead of showing a message. The callers turn that reason into messages and windows,
 * and a stopped build does not reach saveTaxExport. The seasonal and refusal builds share
 * TaxRowsBuilder for progress and party data, while the older build reads its own row queries and
 * reports no progress.
 */
#include "reports/tax_export.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <functional>
#include <optional>

#include "books/owner_info.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/digits.h"
#include "reports/report_windows.h"
#include "reports/tax_export_texts.h"

namespace {

const QString kTaxFolderSection = QStringLiteral("ExtPref");
const QString kTaxFolderKey = QStringLiteral("TTMSInitDlgPath");

// The rows of one export as they are built, with the parties read once each.
class TaxRowsBuilder {
 public:
  // Keeps references to the database and the progress callbacks, so both must outlive the builder.
  // The build functions create it as a local and drop it when they return.
  TaxRowsBuilder(Database& db, const TaxExportProgress& progress, int stepCount)
      : db_(db), progress_(progress), stepCount_(stepCount) {}

  // The index is raised before it is reported, so the first step arrives as 1. It still counts
  // when no step callback is set.
  void step(const QString& name) {
    ++stepIndex_;
    if (progress_.step) progress_.step(name, stepIndex_, stepCount_);
  }
  void rowsDone(int done, int count) {
    if (progress_.rows) progress_.rows(done, count);
  }
  // The party of a listed or refused row; false when its address is missing
  // (the build stops on it).
  const TaxParty* party(const QString& esm, TaxExportBuild& build) {
    // A party is read from the database on its first row and taken from the hash afterwards, so a
    // party with many invoices costs one read within a build.
    auto it = parties_.find(esm);
    if (it == parties_.end()) it = parties_.insert(esm, readTaxParty(db_, esm));
    // Tested on cached parties too. The name goes into the build so that the message and the
    // parties' window can point at the party.
    if (taxPartyLacksAddress(*it)) {
      build.stop = TaxExportBuild::Stop::MissingAddress;
      build.party = esm;
      return nullptr;
    }
    // Points into the hash, and a later insert may move its entries. Use the result before asking
    // for the next party, as the row loops do.
    return &*it;
  }

 private:
  Database& db_;
  const TaxExportProgress& progress_;
  int stepCount_;
  int stepIndex_ = 0;
  QHash<QString, TaxParty> parties_;
};

// Accepts ASCII digits only, so typed text must go through latinDigits and trimming first. "1403"
// passes; "403" and "14 3" do not.
bool fourDigitYear(const QString& year) {
  if (year.size() != 4) return false;
  for (QChar c : year)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Adds the listed rows of a kind; false when a party stopped the build.
bool addListedRows(Database& db, TaxRowsBuilder& b, TaxExportBuild& build, const QString& kind, bool sale,
                   int bargasht, const TaxPeriod& period, const TaxRates& rates) {
  // The whole list is read before the loop, which gives the progress its total. An empty list
  // reports 0 of 0 and adds nothing.
  const QList<TaxListedRow> rows = listedTaxRows(db, kind, period, rates);
  b.rowsDone(0, rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const TaxParty* p = b.party(rows[i].esm, build);
    // The rows added so far stay in `build`, but its `stop` is already set, so the caller only has
    // to return it.
    if (!p) return false;
    build.rows << (sale ? saleDetailRow(rows[i], *p, bargasht) : purchaseDetailRow(rows[i], *p, bargasht));
    b.rowsDone(i + 1, rows.size());
  }
  return true;
}

// Adds at most one row, holding the sum of a kind's invoices that summedTaxRows gives. It needs no
// party, so unlike the listed rows it cannot stop the build.
void addSummedRow(Database& db, TaxRowsBuilder& b, TaxExportBuild& build, const QString& kind, bool sale,
                  int bargasht, const TaxPeriod& period, const TaxRates& rates) {
  const TaxAmounts sum = summedTaxRows(db, kind, period, rates);
  b.rowsDone(0, 1);
  // A zero price leaves the row out of the file, yet the step still reports 1 of 1 as done.
  if (sum.price != 0)
    build.rows << summedDetailRow(sale ? QStringLiteral("Foroush_Detail") : QStringLiteral("kharid_Detail"), sum,
                                  bargasht);
  b.rowsDone(1, 1);
}

// Works like addListedRows, with its own query and one row layout for sales and returns alike.
// `bargasht` is what tells them apart in the rows: 0 for sales, 1 for their returns.
bool addRefusalRows(Database& db, TaxRowsBuilder& b, TaxExportBuild& build, const QString& kind, int bargasht,
                    const TaxPeriod& period, const TaxRates& rates) {
  const QList<TaxListedRow> rows = refusalTaxRows(db, kind, period, rates);
  b.rowsDone(0, rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const TaxParty* p = b.party(rows[i].esm, build);
    if (!p) return false;
    build.rows << refusalDetailRow(rows[i], *p, bargasht);
    b.rowsDone(i + 1, rows.size());
  }
  return true;
}

// Shows why a build stopped, opening the window that mends it. True when it
// did not stop.
bool taxBuildWentThrough(const TaxExportBuild& build, const QString& caption) {
  // There is no default case, so a compiler that checks enum switches can point out a new Stop
  // value here. Until it is handled, the return after the switch treats it as stopped.
  switch (build.stop) {
    case TaxExportBuild::Stop::None: return true;
    case TaxExportBuild::Stop::Owner: fail(caption, taxtext::ownerMissing()); return false;
    case TaxExportBuild::Stop::MissingCodes:
      WindowRegistry::open(kTaxMandatoryPartiesWindow);
      inform(caption, taxtext::codesRequired());
      return false;
    case TaxExportBuild::Stop::MissingAddress:
      // The window opens already searched on the party the build stopped at. A build stops at the
      // first such party, so further ones turn up on later runs.
      WindowRegistry::open(kTaxPartiesWindow, build.party);
      fail(caption, taxtext::failedLine() + taxtext::addressMissing(build.party));
      return false;
  }
  return false;
}

// Offers the built rows for saving and writes the file where the user chose.
TaxExportResult saveTaxExport(const TaxExportBuild& build, const QString& name, const TaxFileChooser& choose,
                              const QString& caption) {
  inform(caption, taxtext::fileReady());
  // The chooser starts at the remembered folder with the extension already on the name. Without a
  // chooser the path is empty, which counts as a cancel.
  const QString chosen = choose ? choose(QDir(taxExportFolder()).filePath(taxExportFileName(name))) : QString();
  // A cancel is not an error: the result has `saved` false and no field to focus, and no further
  // message appears.
  if (chosen.isEmpty()) return {};
  // The user may have typed a name without the extension, so it is completed again here. The
  // folder, the file and the returned path all use this completed form.
  const QString path = taxExportFileName(chosen);
  // Only the folder is kept, and it is stored before the file is written.
  storeTaxExportFolder(QFileInfo(path).absolutePath());
  TaxWorkbookFile file;
  // The rows go in as the build ordered them, and each sheet keeps that order for its own table.
  for (const TaxRow& r : build.rows) file.insert(r);
  try {
    file.save(path);
  } catch (const AppError& e) {
    fail(caption, e.text());
    return {};
  }
  inform(caption, taxtext::copyDone());
  return {true, TaxExportField::None, path};
}

// Shows the exception under the export's failure line and gives back an unsaved result, so a
// caller can return it directly.
TaxExportResult taxBuildFailed(const QString& caption, const std::exception& e) {
  failWith(caption, taxtext::failedLine(), e);
  return {};
}

// The rows of an export, built under its progress once no archived row stands
// in `period`; nothing when a check or the build stopped it (the user is told).
std::optional<TaxExportBuild> buildInPeriod(Database& db, const TaxPeriod& period, const QString& caption,
                                            const TaxExportProgress& progress,
                                            const std::function<TaxExportBuild()>& build) {
  TaxExportBuild built;
  try {
    // Checked before the build callback runs, so a period with archived rows costs no row reading.
    if (periodHasArchivedRows(db, period)) {
      fail(caption, taxtext::periodArchived());
      return std::nullopt;
    }
    built = build();
  } catch (const std::exception& e) {
    // `finished` comes before the message, so the wait display can close before the user has to
    // answer. The normal path below keeps the same order.
    if (progress.finished) progress.finished();
    taxBuildFailed(caption, e);
    return std::nullopt;
  }
  if (progress.finished) progress.finished();
  if (!taxBuildWentThrough(built, caption)) return std::nullopt;
  return built;
}

}  // namespace

// An empty or absent setting falls back to the documents folder, so the result can be used to
// build a suggested path.
QString taxExportFolder() {
  const QString stored = IniFile::read(programIniPath(), kTaxFolderSection, kTaxFolderKey);
  return stored.isEmpty() ? documentsFolder() : stored;
}

void storeTaxExportFolder(const QString& folder) {
  IniFile::write(programIniPath(), kTaxFolderSection, kTaxFolderKey, folder);
}

// The rows follow the file: taxpayer, sales header, listed sales, listed returns, their sums, then
// the same for purchases. An early return hands back a build with `stop` set, so check that before
// using the rows.
TaxExportBuild buildSeasonalExport(Database& db, const OwnerInfoRecord& owner, const QString& year, int season,
                                   const TaxExportProgress& progress) {
  using namespace words;
  TaxExportBuild build;
  const TaxPeriod period = seasonPeriod(year, season);
  // One set of rates, looked up with `period.t1`, serves the whole season. Its limit also drives
  // the check for missing codes and the search for purchases left out.
  const TaxRates rates = taxRates(db, period.t1);
  TaxRowsBuilder b(db, progress, 8);
  b.step(taxtext::stepCodes());
  // Done before any row is built, so a stop for missing codes returns an empty row list.
  if (sellersLackCodes(db, period, rates.limit)) {
    build.stop = TaxExportBuild::Stop::MissingCodes;
    return build;
  }
  b.step(taxtext::stepOwner());
  const std::optional<TaxRow> ownerRow = ownerTaxRow(owner, true);
  if (!ownerRow) {
    build.stop = TaxExportBuild::Stop::Owner;
    return build;
  }
  build.rows << *ownerRow;

  b.step(taxtext::stepSales());
  // The season counts from 0 here and from 1 in the file: season 0 is written as 1, season 3 as 4.
  build.rows << listHeaderRow(QStringLiteral("foroush"), season + 1, year);
  if (!addListedRows(db, b, build, invoiceSale(), true, 0, period, rates)) return build;
  b.step(taxtext::stepSalesReturns());
  if (!addListedRows(db, b, build, invoiceSalesReturn(), true, 1, period, rates)) return build;
  b.step(taxtext::stepSalesSummed());
  addSummedRow(db, b, build, invoiceSale(), true, 0, period, rates);
  b.step(taxtext::stepSalesReturnsSummed());
  addSummedRow(db, b, build, invoiceSalesReturn(), true, 1, period, rates);

  b.step(taxtext::stepPurchases());
  build.rows << listHeaderRow(QStringLiteral("kharid"), season + 1, year);
  if (!addListedRows(db, b, build, invoicePurchase(), false, 0, period, rates)) return build;
  b.step(taxtext::stepPurchaseReturns());
  if (!addListedRows(db, b, build, invoicePurchaseReturn(), false, 1, period, rates)) return build;
  b.step(taxtext::stepPurchasesSummed());
  addSummedRow(db, b, build, invoicePurchase(), false, 0, period, rates);
  b.step(taxtext::stepPurchaseReturnsSummed());
  addSummedRow(db, b, build, invoicePurchaseReturn(), false, 1, period, rates);
  // Reached only when no party stopped the build. These names do not stop the export;
  // exportSeasonal shows them as a warning before saving.
  build.leftOut = purchasesLeftOut(db, period, rates.limit);
  return build;
}

// `month` runs from 1 to 12 here, while exportRefusals takes 0 to 11 and adds one before calling.
TaxExportBuild buildRefusalExport(Database& db, const OwnerInfoRecord& owner, const QString& year, int month,
                                  const TaxExportProgress& progress) {
  TaxExportBuild build;
  const TaxPeriod period = monthPeriod(year, month);
  const TaxRates rates = taxRates(db, period.t1);
  TaxRowsBuilder b(db, progress, 2);
  const std::optional<TaxRow> ownerRow = ownerTaxRow(owner, true);
  if (!ownerRow) {
    build.stop = TaxExportBuild::Stop::Owner;
    return build;
  }
  build.rows << *ownerRow << listHeaderRow(QStringLiteral("emtenae"), month, year);
  // The two steps, sales and then sales returns, have no name, so the window gets an empty text
  // with the index and the count.
  b.step(QString());
  if (!addRefusalRows(db, b, build, words::invoiceSale(), 0, period, rates)) return build;
  b.step(QString());
  // The result can be ignored because nothing follows: a missing address is already recorded in
  // `build`, which is returned either way.
  addRefusalRows(db, b, build, words::invoiceSalesReturn(), 1, period, rates);
  return build;
}

// The checks run in a fixed order: owner data, season, year, the user's question, then the archive
// check and the build. A wrong season or year returns the field to focus; the other refusals
// return none.
TaxExportResult exportSeasonal(Database& db, const QString& typedYear, int season, const TaxFileChooser& choose,
                               const TaxExportProgress& progress) {
  const QString caption = taxtext::exportCaption();
  const std::optional<OwnerInfoRecord> owner = loadOwnerInfo(db);
  if (!owner) {
    fail(caption, taxtext::ownerFirst());
    return {};
  }
  if (season < 0 || season > 3) {
    inform(caption, taxtext::chooseSeason());
    return {false, TaxExportField::Season, {}};
  }
  // From here on the year is trimmed and in Latin digits, and that form goes into the question,
  // the period, the rows and the file name.
  const QString year = latinDigits(typedYear.trimmed());
  if (!fourDigitYear(year)) {
    inform(caption, taxtext::yearWrong());
    return {false, TaxExportField::Year, {}};
  }
  const TaxSeason s = taxSeason(season);
  if (!ask(caption, taxtext::seasonalQuestion(year, s.name))) return {};
  // The callback captures locals by reference. That holds because buildInPeriod calls it before
  // returning and does not keep it.
  const std::optional<TaxExportBuild> build = buildInPeriod(
      db, seasonPeriod(year, season), caption, progress,
      [&] { return buildSeasonalExport(db, *owner, year, season, progress); });
  if (!build) return {};
  // Only a warning: the user sees the purchases that no list holds, one per line, and the export
  // goes on to the save dialog.
  if (!build->leftOut.isEmpty())
    warn(caption, taxtext::purchasesLeftOut() + QStringLiteral("\r\n") + build->leftOut.join(QStringLiteral("\r\n")));
  return saveTaxExport(*build, year + QLatin1Char('_') + s.fileWord, choose, caption);
}

TaxExportResult exportRefusals(Database& db, const QString& typedYear, int month, const TaxFileChooser& choose,
                               const TaxExportProgress& progress) {
  const QString caption = taxtext::exportCaption();
  const std::optional<OwnerInfoRecord> owner = loadOwnerInfo(db);
  if (!owner) {
    fail(caption, taxtext::ownerFirst());
    return {};
  }
  // The picker's month is an index from 0 to 11, and -1 means none chosen. The index reads the
  // month name directly, while the period and the rows take it plus one.
  if (month < 0 || month > 11) {
    inform(caption, taxtext::chooseMonth());
    return {false, TaxExportField::Month, {}};
  }
  const QString year = latinDigits(typedYear.trimmed());
  if (!fourDigitYear(year)) {
    inform(caption, taxtext::yearWrong());
    return {false, TaxExportField::Year, {}};
  }
  if (!ask(caption, taxtext::refusalQuestion(year, taxtext::monthNames().at(month)))) return {};
  const std::optional<TaxExportBuild> build =
      buildInPeriod(db, monthPeriod(year, month + 1), caption, progress,
                    [&] { return buildRefusalExport(db, *owner, year, month + 1, progress); });
  if (!build) return {};
  // The name takes the last two digits of the year and a month padded to two digits. Year "1403"
  // with month index 4 gives "03_emtena_05".
  const QString name =
      year.mid(2, 2) + QStringLiteral("_emtena_") + QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
  return saveTaxExport(*build, name, choose, caption);
}

// ---------------------------------------------------------------- older export

bool olderUsesSeason(OlderTaxOutput o) { return o == OlderTaxOutput::SeasonAndRefusals || o == OlderTaxOutput::Season; }
// With SeasonAndRefusals both this and olderUsesSeason are true; with None both are false, which
// is why exportOlder turns None away first.
bool olderUsesMonth(OlderTaxOutput o) { return o == OlderTaxOutput::SeasonAndRefusals || o == OlderTaxOutput::Refusals; }

TaxExportBuild buildOlderExport(Database& db, const OwnerInfoRecord& owner, const OlderTaxRequest& r) {
  TaxExportBuild build;
  // A request for refusals only may carry no season. The period and the owner row are still worked
  // out below, so season 0 stands in for it.
  const int season = r.season < 0 ? 0 : r.season;
  const TaxPeriod period = seasonPeriod(r.year, season);
  const double limit = getVATLimit(db, period.t1);
  // The flag is false here, while the seasonal and refusal exports pass true for their taxpayer
  // row.
  const std::optional<TaxRow> ownerRow = ownerTaxRow(owner, false);
  if (!ownerRow) {
    build.stop = TaxExportBuild::Stop::Owner;
    return build;
  }
  build.rows << *ownerRow;
  const bool seasonal = olderUsesSeason(r.output);
  if (seasonal) {
    build.rows << listHeaderRow(QStringLiteral("foroush"), season + 1, r.year);
    for (const OlderTaxRow& row : olderListedRows(db, true, period, limit)) build.rows << olderSaleRow(row);
  }
  if (olderUsesMonth(r.output)) {
    // The month has its own period and its own VAT limit, separate from the season's, and it need
    // not lie within the chosen season.
    const TaxPeriod month = monthPeriod(r.year, r.month + 1);
    build.rows << listHeaderRow(QStringLiteral("emtenae"), r.month + 1, r.year);
    for (const OlderTaxRow& row : olderRefusalRows(db, month, getVATLimit(db, month.t1)))
      build.rows << olderRefusalRow(row);
  }
  // A file with refusals only ends here. In a combined file the refusals therefore stand between
  // the listed sales and the summed sales.
  if (!seasonal) return build;
  for (const OlderTaxRow& sum : olderSummedRows(db, true, period, limit)) build.rows << olderSummedRow(sum, true);
  // This check comes after the sales rows are built. They stay in the result, but `stop` keeps
  // exportOlder from saving them.
  if (olderSellersLackCodes(db, limit)) {
    build.stop = TaxExportBuild::Stop::MissingCodes;
    return build;
  }
  build.rows << listHeaderRow(QStringLiteral("kharid"), season + 1, r.year);
  for (const OlderTaxRow& row : olderListedRows(db, false, period, limit)) build.rows << olderPurchaseRow(row);
  for (const OlderTaxRow& sum : olderSummedRows(db, false, period, limit)) build.rows << olderSummedRow(sum, false);
  return build;
}

namespace {

// The checks the file and the summary share: the year, the pickers in use,
// and with `question` the taxpayer row and the question. Gives the request
// with the year in Latin digits and the season taken, or nothing after the
// message.
std::optional<OlderTaxRequest> checkedOlderRequest(Database& db, const OlderTaxRequest& typed, TaxExportField* focus,
                                                   bool question, std::optional<OwnerInfoRecord>* owner) {
  const QString caption = taxtext::olderCaption();
  OlderTaxRequest r = typed;
  r.year = latinDigits(r.year.trimmed());
  if (!fourDigitYear(r.year)) {
    inform(caption, taxtext::yearWrong());
    *focus = TaxExportField::Year;
    return std::nullopt;
  }
  // The question grows with the checks: the year first, then the season and the month when the
  // chosen output uses them.
  QString text = taxtext::olderQuestionStart(r.year);
  if (olderUsesSeason(r.output)) {
    if (r.season < 0 || r.season > 3) {
      inform(caption, taxtext::chooseSeason());
      *focus = TaxExportField::Season;
      return std::nullopt;
    }
    text += taxtext::olderQuestionSeason(taxSeason(r.season).name);
  } else if (r.season < 0) {
    // The season picker is not in use for this output, so a missing season becomes 0 and later
    // code gets a usable value.
    r.season = 0;
  }
  if (olderUsesMonth(r.output)) {
    if (r.month < 0 || r.month > 11) {
      inform(caption, taxtext::chooseMonth());
      *focus = TaxExportField::Month;
      return std::nullopt;
    }
    text += taxtext::olderQuestionMonth(taxtext::monthNames().at(r.month));
  }
  // Without `question`, `owner` is left as it was and nothing is asked. A caller that needs the
  // owner must pass true.
  if (question) {
    *owner = loadOwnerInfo(db);
    if (!*owner) {
      fail(caption, taxtext::ownerFirst());
      return std::nullopt;
    }
    if (!ask(caption, text + QStringLiteral("\r\n") + taxtext::rightQuestion())) return std::nullopt;
  }
  // Runs after the user has agreed. The season and the month are tested separately, each only when
  // the output uses it, so either one can refuse a combined export.
  if (olderUsesSeason(r.output) && periodHasArchivedRows(db, seasonPeriod(r.year, r.season))) {
    fail(caption, taxtext::seasonArchived());
    return std::nullopt;
  }
  if (olderUsesMonth(r.output) && periodHasArchivedRows(db, monthPeriod(r.year, r.month + 1))) {
    fail(caption, taxtext::monthArchived());
    return std::nullopt;
  }
  return r;
}

}  // namespace

TaxExportResult exportOlder(Database& db, const OlderTaxRequest& typed, const TaxFileChooser& choose) {
  const QString caption = taxtext::olderCaption();
  if (typed.output == OlderTaxOutput::None) {
    inform(caption, taxtext::chooseOutput());
    return {false, TaxExportField::Output, {}};
  }
  TaxExportField focus = TaxExportField::None;
  std::optional<OwnerInfoRecord> owner;
  TaxExportBuild build;
  OlderTaxRequest r;
  // The checks are inside the try as well, because they read the owner and the archive state from
  // the database.
  try {
    const std::optional<OlderTaxRequest> checked = checkedOlderRequest(db, typed, &focus, true, &owner);
    if (!checked) return {false, focus, {}};
    r = *checked;
    // `owner` holds a value here: the checks ran with the question on, and they return nothing
    // when the owner is missing.
    build = buildOlderExport(db, *owner, r);
  } catch (const std::exception& e) {
    return taxBuildFailed(caption, e);
  }
  // Handled before taxBuildWentThrough, which shows only the first of these two messages. The
  // older export adds a second one saying that it stopped.
  if (build.stop == TaxExportBuild::Stop::MissingCodes) {
    WindowRegistry::open(kTaxMandatoryPartiesWindow);
    inform(caption, taxtext::codesRequired());
    fail(caption, taxtext::codesStopped());
    return {};
  }
  if (!taxBuildWentThrough(build, caption)) return {};
  // Each part in use adds its own piece, counted from 1. Year "1403", season 0 and month index 4
  // give "1403_MoamelatFasle1_EmtenaeMahe5".
  QString name = r.year;
  if (olderUsesSeason(r.output)) name += QStringLiteral("_MoamelatFasle") + QString::number(r.season + 1);
  if (olderUsesMonth(r.output)) name += QStringLiteral("_EmtenaeMahe") + QString::number(r.month + 1);
  return saveTaxExport(build, name, choose, caption);
}

// Runs the same checks as the export but without the owner and the question, and writes nothing.
// An output without a season is refused first, since the result is a season's period.
std::optional<TaxPeriod> olderSummaryPeriod(Database& db, const OlderTaxRequest& typed) {
  if (!olderUsesSeason(typed.output)) {
    inform(taxtext::olderCaption(), taxtext::chooseReport());
    return std::nullopt;
  }
  TaxExportField focus = TaxExportField::None;
  std::optional<OwnerInfoRecord> owner;
  try {
    // `focus` and `owner` only satisfy the shared signature; the caller learns of a refusal from
    // the empty result and the message already shown.
    const std::optional<OlderTaxRequest> r = checkedOlderRequest(db, typed, &focus, false, &owner);
    if (!r) return std::nullopt;
    return seasonPeriod(r->year, r->season);
  } catch (const std::exception& e) {
    taxBuildFailed(taxtext::olderCaption(), e);
    return std::nullopt;
  }
}
