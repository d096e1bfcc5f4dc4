#pragma once
// The due-cheque reminder: the open cheques (status "پاس نشده") due from today
// to a number of days ahead, received, paid or both; its settings in the
// panel states file (section "frmCheckReminder", one key per control); their
// count for the main window's reminder timer; and the sums of the listed rows.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <optional>

#include "banking/cheques.h"
#include "foundation/db/query_routines.h"

class Database;

struct ChequeReminderSettings {
  bool autoRemind = false;  // ckkAuto: the main window's timer reminds by itself
  QString days = QStringLiteral("6");  // edtDays: days ahead, as typed
  bool paid = true;  // chkOutCheck
  bool received = true;  // chkInCheck
};

// The section and keys of the settings in panelStatesPath().
QString chequeReminderSection();
// Read from the panel states file (missing values take the defaults above).
ChequeReminderSettings loadChequeReminderSettings();
// Written to the panel states file at once (a temporary file and a rename).
void saveChequeReminderSettings(const ChequeReminderSettings& settings);
// The automatic switch alone (false when missing).
bool chequeReminderAutomatic();

// The day count typed (Persian digits and separators allowed); nothing when
// it is empty or no whole number.
std::optional<int> chequeReminderDays(const QString& typed);

// The where clause: due dates from `today` to `today` + `days` (the real
// calendar), both ends in, status open, and the kind when only one box is
// ticked (both or neither: every kind). Every value bound.
SqlFilter chequeReminderWhere(const QString& today, int days, bool paid, bool received);
// The listed rows: every column of the register's reads, by due date and kind.
SqlFilter chequeReminderSelect(const QString& today, int days, bool paid, bool received);
// How many cheques the settings select today; 0 when the day count is empty.
int chequeReminderCount(Database& db, const QString& today, const ChequeReminderSettings& settings);

// The listed cheques: due date, number, kind, bank, person, description,
// amount, account number, status and entry date. A click on a column title
// sorts by its field.
enum ChequeReminderColumn : int {
  kRemDue = 0,
  kRemNumber,
  kRemKind,
  kRemBank,
  kRemPerson,
  kRemSharh,
  kRemAmount,
  kRemAccount,
  kRemStatus,
  kRemEntryDate,
  kChequeReminderColumns,
};

class ChequeReminderModel : public QAbstractTableModel {
 public:
  explicit ChequeReminderModel(QObject* parent = nullptr);
  // The rows of the select (chequeReminderSelect), in its order.
  void fill(Database& db, const SqlFilter& select);
  void clear();
  const ChequeRecord& record(int row) const { return rows_[row]; }
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  QList<ChequeRecord> rows_;
};

// The sums of the rows (all of them when fewer than two are selected):
// received ones apart, every other kind as paid.
struct ChequeReminderSums {
  double received = 0;
  double paid = 0;
};
ChequeReminderSums chequeReminderSums(const ChequeReminderModel& model, const QList<int>& selected);
// "چک های دریافتی: " received "\r\n" "چک های پرداختی: " paid, formatted.
QString chequeReminderSumText(const ChequeReminderSums& sums);
