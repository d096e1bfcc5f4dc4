#pragma once
// The tax exports as the windows run them: the checks before anything is
// built, the rows of the file built in memory, then the file written in one
// go where the user chooses (reports/tax_export_file.h). A refusal is the
// system's message and writes nothing; a failed export writes no file and
// offers none.
//
// The seasonal export and the refusal list read the invoice rows with the VAT
// type of their articles; the older export reads the views of the older VAT
// model. When sellers lack their national codes the list of them opens and the
// export stops; when a party of the file has no address the parties' window
// opens searched on it and the export stops.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "reports/tax_export_file.h"
#include "reports/tax_export_rows.h"

class Database;

// Asks where the file goes: given the suggested path (the last folder and the
// file's name), the chosen path, or an empty text when the user cancels.
using TaxFileChooser = std::function<QString(const QString& suggestedPath)>;

// What the window shows while the rows are built: the step's name, and the
// rows of the step done so far out of its count. Either may be empty.
struct TaxExportProgress {
  std::function<void(const QString& step, int stepIndex, int stepCount)> step;
  std::function<void(int done, int count)> rows;
  // The rows are built (or the build stopped): the wait is over.
  std::function<void()> finished;
};

// The field a refusal sends the user back to.
enum class TaxExportField { None, Year, Season, Month, Output };

struct TaxExportResult {
  bool saved = false;
  TaxExportField focus = TaxExportField::None;
  QString path;
};

// The folder of the last saved file (`ExtPref`/`TTMSInitDlgPath` of the
// program's ini file); the documents folder when there is none yet.
QString taxExportFolder();
void storeTaxExportFolder(const QString& folder);

// The rows an export puts into its file, or why it stopped.
struct TaxExportBuild {
  enum class Stop { None, Owner, MissingCodes, MissingAddress };
  Stop stop = Stop::None;
  QString party;  // MissingAddress: the party's name
  QList<TaxRow> rows;
  QStringList leftOut;  // purchases no list holds, for the warning
};

// The seasonal file's rows (`season` 0 to 3), in the order they are written.
// Raises AppError (the city of a party unknown) or a database error.
TaxExportBuild buildSeasonalExport(Database& db, const OwnerInfoRecord& owner, const QString& year, int season,
                                   const TaxExportProgress& progress = {});
// The refusal list's rows of the month 1 to 12.
TaxExportBuild buildRefusalExport(Database& db, const OwnerInfoRecord& owner, const QString& year, int month,
                                  const TaxExportProgress& progress = {});

// The buttons of the seasonal export window: the season 0 to 3 or the month
// 0 to 11 (-1 when none is chosen) of the typed year.
TaxExportResult exportSeasonal(Database& db, const QString& year, int season, const TaxFileChooser& choose,
                               const TaxExportProgress& progress = {});
TaxExportResult exportRefusals(Database& db, const QString& year, int month, const TaxFileChooser& choose,
                               const TaxExportProgress& progress = {});

// ---- the older export

enum class OlderTaxOutput { None, SeasonAndRefusals, Season, Refusals };
struct OlderTaxRequest {
  QString year;
  int season = -1;  // 0 to 3, -1 none
  int month = -1;  // 0 to 11, -1 none
  OlderTaxOutput output = OlderTaxOutput::None;
};
// Whether the choice uses the season or the month picker.
bool olderUsesSeason(OlderTaxOutput output);
bool olderUsesMonth(OlderTaxOutput output);

// The older file's rows, in the order they are written.
TaxExportBuild buildOlderExport(Database& db, const OwnerInfoRecord& owner, const OlderTaxRequest& request);
// Its button "ايجاد فايل".
TaxExportResult exportOlder(Database& db, const OlderTaxRequest& request, const TaxFileChooser& choose);
// Its button "مشاهده مجموع": the season's period once the checks pass.
std::optional<TaxPeriod> olderSummaryPeriod(Database& db, const OlderTaxRequest& request);
