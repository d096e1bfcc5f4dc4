#pragma once
// The seasonal tax export window ("گزارش الکترونيک"): the year whose VAT
// settings hold, the season's transactions file and the month's refusal list.
// Not modal, on top of the other windows, freed when closed.

#include <QWidget>

class ActionHost;
class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct TaxExportProgress;

class TaxExportWindow : public QWidget {
 public:
  explicit TaxExportWindow(Database& db, QWidget* parent = nullptr);

  QComboBox* cmbYear;
  QLineEdit* edtVATPercent;
  QLineEdit* edtMuniPercent;
  QLineEdit* edtTotalPercent;
  QLineEdit* edtLimit;
  QLineEdit* edtYear;
  QComboBox* cmbSeason;
  QPushButton* btnSeason;
  QPushButton* btnYourInfo1;
  QLineEdit* edtYearRef;
  QComboBox* cmbMonth;
  QPushButton* btnRef;
  QPushButton* btnYourInfo2;
  QLabel* lblWait;
  QProgressBar* pgBar;
  QProgressBar* pgBarDet;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmbYearChange();
  void runExport(bool season);
  TaxExportProgress progress();
  QString chooseFile(const QString& suggested);

  Database& db_;
};

// The year field of the tax exports: digits only, at most four.
QLineEdit* taxYearField(QWidget* parent, const char* name);

// Binds the two export actions of the main window ("الکترونيک TTMS خروجي" and
// "TTMS_ghadimi") to their windows, in the old tax reports' submenu.
void installTaxExportWindows(ActionHost& host);
