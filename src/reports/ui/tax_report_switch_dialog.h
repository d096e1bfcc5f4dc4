#pragma once
// TaxReportSwitchDialog — the seasonal tax report on or off (`vTTMSRepEnabled`).

#include <QDialog>

class AmountEdit;
class Database;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TaxReportSwitchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TaxReportSwitchDialog(Database& db, QWidget* parent = nullptr);

  // The save button's work; the dialog closes when the flag was stored.
  void save();

  QRadioButton* radDisbale = nullptr;
  QRadioButton* radEnable = nullptr;
  QWidget* pnlTTMSConfig = nullptr;
  AmountEdit* edtLimit = nullptr;
  QLineEdit* edtYear = nullptr;
  QPushButton* BitBtn1 = nullptr;  // save
  QPushButton* BitBtn2 = nullptr;  // cancel

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Database& db_;
};
