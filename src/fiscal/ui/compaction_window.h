#pragma once
// CompactionWindow: the compaction of earlier years (fiscal/compaction.h)
// with its three dates, the backup file asked before it runs, the stage
// shown while it works, and the separate shrink of the database.

#include <QDialog>
#include <functional>

class Database;
class DateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

class CompactionWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CompactionWindow(Database& db, QWidget* parent = nullptr);

  // The backup file to write, asked after the dates passed: "" cancels.
  // Tests put their own in place of the save dialog.
  using BackupChooser = std::function<QString(const QString& proposedPath)>;
  void setBackupChooser(BackupChooser chooser) { chooser_ = std::move(chooser); }

  QLabel* Label9 = nullptr;
  DateEdit* edttarikh = nullptr;
  DateEdit* edttc = nullptr;
  DateEdit* edtTarikhGhest = nullptr;
  QPushButton* BitBtn1 = nullptr;  // runs the compaction
  QPushButton* Button1 = nullptr;  // shrinks only
  QLabel* Label6 = nullptr;  // the stage
  QProgressBar* pb1 = nullptr;  // the stages
  QLabel* Label3 = nullptr;

  void BitBtn1Click();
  void Button1Click();

 private:
  Database& db_;
  BackupChooser chooser_;
};
