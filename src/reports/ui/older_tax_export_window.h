#pragma once
// The older tax export window ("TTMS"): the season's transactions and the
// month's refusal list of invoices under the older VAT model, into one file,
// and the season's summary. Not modal, on top of the other windows, freed
// when closed.

#include <QDialog>
#include <QWidget>

#include "reports/tax_export.h"

class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class OlderTaxExportWindow : public QWidget {
 public:
  explicit OlderTaxExportWindow(Database& db, QWidget* parent = nullptr);

  QLineEdit* edtYear;
  QComboBox* cmbSeason;
  QComboBox* cmbMonth;
  QRadioButton* radSeasonRefuse;
  QRadioButton* radSeason;
  QRadioButton* radRefuse;
  QPushButton* BitBtn1;
  QPushButton* btnTaxPayerInfo;
  QPushButton* btnSummary;

 private:
  void choiceChanged();
  OlderTaxRequest request() const;
  void makeFile();
  void showSummary();

  Database& db_;
};

// The season's totals of the older VAT model and the VAT payable.
class TaxSummaryDialog : public QDialog {
 public:
  TaxSummaryDialog(Database& db, const TaxPeriod& period, const QString& seasonName, QWidget* parent = nullptr);

  QTableWidget* qSummSell;
  QTableWidget* qSummBuy;
  QLineEdit* edtPayable;
};
