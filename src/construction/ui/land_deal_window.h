#pragma once
// The land deal window ("معامله زمين"): one land deal of a project, bought
// from or sold to a person; size times price is its total. It writes nothing
// itself: "تسويه" checks the entries and opens the land settlement, whose save
// stores the deal with every posting and closes both windows.

#include <QDialog>

#include "construction/land_deals.h"
#include "construction/ui/deal_entry_parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class AmountEdit;
class DateEdit;
class Database;

class LandDealWindow : public QDialog {
  Q_OBJECT
 public:
  // `deal` is a new deal as the hub prepared it, or a stored one to change.
  LandDealWindow(Database& db, const LandDeal& deal, const QString& projectName, bool change,
                 QWidget* parent = nullptr);

  // -3 saved, -4 the save failed, 0 cancelled.
  int outcome() const { return outcome_; }
  // The deal as typed (the total's parts, the person and the dates).
  LandDeal typedDeal() const;

  QComboBox* dcmbkind;
  QLineEdit* dedtnum;
  QComboBox* dcmbname;
  QLabel* cmbmondeh;
  DateEdit* edttarikh;
  QComboBox* dcmbvahed;
  AmountEdit* edtsize;
  AmountEdit* edtprice;
  QLineEdit* edtsum;
  QLineEdit* edttozihat;
  QLineEdit* DBEdit6;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void unitLeft();
  void showTotal();
  void settle();

  Database& db_;
  LandDeal deal_;
  QString projectName_;
  bool change_;
  int outcome_ = 0;
  DealPersonBox person_;
};
