#pragma once
// The VAT reports as modal windows of the main window.
//
// VatTypeReportWindow — the report by VAT type of goods: the taxable rows,
// the taxable returns, the exempt rows, the exempt returns (each printed with
// its sums) and the totals page, over a range that holds no archived rows.
//
// Vat3ReportWindow — the rows of the per-row VAT model with their sums,
// printed, exported to Excel, and summed over the selected rows.

#include <QDialog>

#include "reports/vat_reports.h"

class Database;
class GridSearchFilter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

class VatTypeReportWindow : public QDialog {
  Q_OBJECT
 public:
  // The range was checked by the caller (checkVatReportArchive).
  VatTypeReportWindow(Database& db, VatReportSide side, const QString& from, const QString& to,
                      QWidget* parent = nullptr);
  ~VatTypeReportWindow() override;

  // Shows page `page` for the current range: its rows and sums, or the totals.
  void showPage(int page);
  // A new range: refused (the message shown, the old range kept) when it
  // holds archived rows; else the active page shows it.
  bool setRange(const QString& from, const QString& to);
  // "تعيين تاريخ": the date-range dialog, then setRange.
  void chooseRange();
  // "چاپ گزارش فوق" of the active page.
  void printPage();

  const VatTypeReportTexts& texts() const { return texts_; }
  const QString& from() const { return from_; }
  const QString& to() const { return to_; }
  VatTypeModel* taxableModel() const { return taxable_; }
  VatTypeModel* exemptModel() const { return exempt_; }
  // The grid of the active page (the taxable or the exempt one).
  QTableView* activeGrid() const;

  QLabel* pnlTop = nullptr;
  QLineEdit* edtSearch = nullptr;
  QPushButton* btnRange = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QTableView* DBGrid1 = nullptr;
  QTableView* DBGrid2 = nullptr;
  QLabel* lblSumCaption = nullptr;
  QLineEdit* edtSumPrice = nullptr;
  QLineEdit* edtSumVAT = nullptr;
  QLineEdit* edtSumMuni = nullptr;
  QLineEdit* edtSumFinal = nullptr;  // hidden
  QLabel* lblSumFreeCaption = nullptr;
  QLineEdit* edtSumTaxFree = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QWidget* pgTotals = nullptr;
  QLineEdit* edtTotalSell = nullptr;
  QLineEdit* edtTotalVAT = nullptr;
  QLineEdit* edtTotalMuni = nullptr;
  QLineEdit* edtTotalFree = nullptr;
  QLineEdit* edtVATPercent = nullptr;
  QLineEdit* edtMuniPercent = nullptr;
  QLineEdit* edtTotalPercent = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void search(const QString& text);
  Database& db_;
  VatTypeReportTexts texts_;
  QString from_;
  QString to_;
  VatPercents percents_;  // of the first range's year
  VatPageSums sums_;
  VatTypeModel* taxable_;
  VatTypeModel* exempt_;
  GridSearchFilter* taxableFilter_;
  GridSearchFilter* exemptFilter_;
  QWidget* taxablePanel_ = nullptr;
  QWidget* exemptPanel_ = nullptr;
  QVBoxLayout* pageLayouts_[4] = {};
  bool shownOnce_ = false;
};

class Vat3ReportWindow : public QDialog {
  Q_OBJECT
 public:
  Vat3ReportWindow(Database& db, VatReportSide side, QWidget* parent = nullptr);
  ~Vat3ReportWindow() override;

  // The range dialog preset from today less 200 days to today (`preset`) or
  // to empty dates; on OK the report of the range.
  void chooseRange(bool preset);
  // The rows and sums of the range.
  void loadReport(const QString& from, const QString& to);
  // "مجموع انتخاب شده ها": the sums of the selected rows, returns taken off.
  Vat3Sums selectedSums() const;
  void showSelectedSums();
  void printReport();
  void exportExcel();

  Vat3Model* model() const { return model_; }
  QList<int> selectedSourceRows() const;

  QLineEdit* edtSearch = nullptr;
  QTableView* gSell = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QLineEdit* edtSumSell = nullptr;
  QLineEdit* edtSumVATSell = nullptr;
  QLineEdit* edtSumRetSell = nullptr;
  QLineEdit* edtSumVATRetSell = nullptr;
  QLineEdit* edtFinalSell = nullptr;
  QLineEdit* edtFinalVAT = nullptr;

 protected:
  void done(int result) override;

 private:
  Database& db_;
  VatReportSide side_;
  Vat3Model* model_;
  GridSearchFilter* filter_;
};
