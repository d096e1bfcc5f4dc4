#pragma once
// The land division ("تقسیم زمین - پروژه " + name): the building units of one
// project with their new, change and delete through the unit dialog, the
// planned count of units and the print of the selected units. The unit
// invoice opens the same window as its unit picker: a price per unit of
// measure, the final price and "انتخاب واحد"; there it lists the unsold
// units, changes none and hands the chosen unit and price to the invoice.

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

#include "construction/building_units.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class AmountEdit;
class Database;

// A unit's description box holds what its memo column does: a text typed or
// pasted past it is cut at the column's length, in whole characters.
void limitToMemoColumn(QPlainTextEdit* memo);

// The unit dialog ("ايجاد/تغيير واحد"): the fields of one unit.
class UnitDialog : public QDialog {
  Q_OBJECT
 public:
  UnitDialog(Database& db, const BuildingUnit& unit, QWidget* parent = nullptr);

  // -3 saved, -4 otherwise (the tag of the dialog).
  int outcome() const { return outcome_; }
  std::optional<qint64> savedKey() const { return savedKey_; }
  BuildingUnit typedUnit() const;

  QLineEdit* dedtmo;
  QLineEdit* dedtvname;
  AmountEdit* dedtsize;
  QComboBox* dcmvsize;
  QPlainTextEdit* DBMemo1;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void save();
  void measureLeft();

  Database& db_;
  BuildingUnit unit_;
  int outcome_ = -4;
  std::optional<qint64> savedKey_;
};

class LandDivisionWindow : public QDialog {
  Q_OBJECT
 public:
  LandDivisionWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent = nullptr);

  // The unit invoice's picker: `sale` chooses the price column shown and
  // used; `accept` takes the chosen unit and price, or gives the refusal to
  // show (the window then stays open).
  using PickCheck = std::function<std::optional<QString>(const BuildingUnit& unit, double price)>;
  void setPickerMode(bool sale, const PickCheck& accept);
  bool pickerMode() const { return picker_; }

  // -3 once a unit was saved through the unit dialog, else -4.
  int dtch() const { return dtch_; }
  // Picker: -3 when a unit was chosen.
  int pickOutcome() const { return pickOutcome_; }

  void reload();
  const QList<BuildingUnit>& units() const { return units_; }
  // The unit of the current row.
  std::optional<BuildingUnit> currentUnit() const;

  void newUnit();
  void changeUnit();
  void deleteUnit();
  void setUnitCount();
  void printUnits();
  void chooseUnit();

  QTableWidget* DBGrid1;
  QPlainTextEdit* DBMemo1;
  QLineEdit* edtkol;
  QLineEdit* edtfeli;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPushButton* BitBtn5;
  QPushButton* BitBtn6;
  QCheckBox* chkfilter;
  AmountEdit* edtprice;
  QLineEdit* edtfianllprc;
  QLabel* lblprice;
  QLabel* lblfinal;
  QPushButton* btnsav;

 private:
  void showCounts();
  void showCurrent();
  void showFinalPrice();
  int currentIndex() const;

  Database& db_;
  qint64 projectId_;
  QString projectName_;
  QList<BuildingUnit> units_;
  int dtch_ = -4;
  int pickOutcome_ = -4;
  bool picker_ = false;
  bool sale_ = true;
  PickCheck accept_;
};
