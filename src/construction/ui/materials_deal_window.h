#pragma once
// The materials deal window ("معامله مصالح"): a small invoice of building
// materials between a project and a person — the header, and lines of a
// material, a quantity, a unit and a price per unit (the same material, unit
// and price added again adds to its line). It writes nothing itself:
// "تسويه" checks the entries and opens the settlement, whose save stores the
// deal, its lines and every posting and closes both windows.

#include <QDialog>

#include "construction/materials_deals.h"
#include "construction/ui/deal_entry_parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class AmountEdit;
class DateEdit;
class Database;

class MaterialsDealWindow : public QDialog {
  Q_OBJECT
 public:
  // `deal` is a new deal as the hub prepared it, or a stored one to change.
  MaterialsDealWindow(Database& db, const MaterialsDeal& deal, const QString& projectName, bool change,
                      QWidget* parent = nullptr);

  // -3 saved, -4 the save failed, 0 cancelled.
  int outcome() const { return outcome_; }
  // The deal as typed: the header and the lines.
  MaterialsDeal typedDeal() const;
  const QList<MaterialsLine>& lines() const { return lines_; }

  // "اضافه كردن به ليست", "تغيير" (the current line's price), "حذف".
  void addLine();
  void changePrice();
  void removeLine();
  void settle();

  QComboBox* dcmbkind;
  QLineEdit* dedtnum;
  QComboBox* dcmbname;
  QLabel* cmbmondeh;
  DateEdit* edttarikh;
  QComboBox* dcmbakhsh;
  QLineEdit* edttozihat;
  QLineEdit* dedttv;
  QComboBox* dcmbmasaleh;
  AmountEdit* dedtsize;
  QComboBox* dcmbvahed;
  AmountEdit* dedtprice;
  QPushButton* btnaddlist;
  QTableWidget* DBGrid1;
  QPushButton* btnchange;
  QPushButton* btndelline;
  QLineEdit* edtsum;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showLines(int current);
  void writeLists();

  Database& db_;
  MaterialsDeal deal_;
  QString projectName_;
  bool change_;
  int outcome_ = 0;
  DealPersonBox person_;
  QList<MaterialsLine> lines_;
};

// Opens the window for a new deal of the project (`key` 0) or the stored
// deal `key` for change; gives whether it was saved.
bool openMaterialsDeal(Database& db, qint64 projectId, const QString& projectName, qint64 key, QWidget* parent);
