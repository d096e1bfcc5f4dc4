#pragma once
// The archived journal rows in the day book's columns, read only: what the
// day book's "view archive" command and its filter in archive mode fill. It
// stands in for the archive window of the fiscal-year tools until that window
// takes this part over.

#include <QWidget>

#include "expenses/day_book_filter.h"

class Database;
class DayBookModel;
class QTableView;

// Fills a day-book list under the wait window (its gauge a bar or an upright
// bar, by chance), which the user may cancel, keeping the rows read; false
// after the message when the select failed.
bool fillDayBookList(Database& db, DayBookModel& model, const DayBookFilterChoices& c, const DayBookScope& scope,
                     QWidget* over, const QString& caption);
// The day book's columns at their default widths, the date column widened.
void setDayBookColumnWidths(QTableView* view);

class DayBookArchiveWindow : public QWidget {
  Q_OBJECT
 public:
  DayBookArchiveWindow(Database& db, QWidget* parent = nullptr);
  ~DayBookArchiveWindow() override;

  // The open one, or null.
  static DayBookArchiveWindow* instance();

  // Fills the list (emptied first) from the archive and selects its last row;
  // false after the message when the select failed.
  bool fill(const DayBookFilterChoices& c, const DayBookScope& scope);

  DayBookModel* model() const { return model_; }
  QTableView* ListView1() const { return view_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Its child window of the main window goes with it.
  void closeEvent(QCloseEvent* event) override;

 private:
  Database& db_;
  DayBookModel* model_;
  QTableView* view_;
};
