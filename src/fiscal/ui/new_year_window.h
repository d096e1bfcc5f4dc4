#pragma once
// NewYearWindow: closing the current fiscal year and opening the next
// (fiscal/new_year.h). It shows the current year and its start, takes the new
// year's name (its Solar year at first) and starts it today; its button runs
// the whole command. result() tells the opener what came of it.

#include <QDialog>
#include <functional>

#include "fiscal/new_year.h"

class Database;
class DateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class NewYearWindow : public QDialog {
  Q_OBJECT
 public:
  explicit NewYearWindow(Database& db, QWidget* parent = nullptr);

  // The backup file to write for the proposed name ("" cancels). Tests put
  // their own in place of the save dialog.
  using BackupChooser = std::function<QString(const QString& proposedName)>;
  void setBackupChooser(BackupChooser chooser) { chooser_ = std::move(chooser); }

  NewYearResult result() const { return res_; }

  QLineEdit* edtCurrentYear = nullptr;
  QLineEdit* EdtCurrentYearDate = nullptr;
  QLineEdit* edtNYName = nullptr;
  DateEdit* edtNYDate = nullptr;
  QPushButton* btnCreateNewYear = nullptr;
  QProgressBar* pgBar = nullptr;

  void btnCreateNewYearClick();

 public slots:
  void done(int result) override;

 private:
  void checkOpenTransaction();

  Database& db_;
  BackupChooser chooser_;
  NewYearResult res_ = NewYearResult::NotTried;
};

// Opens the window modally and gives what came of it.
NewYearResult showNewYearCreation(Database& db, QWidget* parent);
