#pragma once
// The unit invoice ("فروش" or "خرید"): building units of a project sold to or
// bought from a defined person. Units are picked through the land division
// window as a picker, priced, described and removed in memory; "تسويه" opens
// the settlement, whose save writes the invoice, its units and every posting
// in one transaction. A cancel writes nothing.

#include <QDialog>

#include "construction/unit_invoices.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class DateEdit;
class Database;

class UnitInvoiceWindow : public QDialog {
  Q_OBJECT
 public:
  // `invoice` is a new one as the hub prepared it (kind, project, number,
  // entry date-time) or a stored one to change.
  UnitInvoiceWindow(Database& db, const UnitInvoice& invoice, const QString& projectName, bool change,
                    QWidget* parent = nullptr);

  // -3 saved, -4 the save failed, 0 cancelled.
  int outcome() const { return outcome_; }
  const UnitInvoiceDraft& draft() const { return draft_; }
  UnitInvoice typedInvoice() const;

  void pickUnit();
  void removeUnit();
  void changePrice();
  void changeDescription();
  void settle();

  QLabel* dcmbkind;
  QLineEdit* dedtnum;
  QComboBox* dcmbname;
  QLabel* cmbmondeh;
  DateEdit* edttarikh;
  QLineEdit* edttozihat;
  QLineEdit* DBEdit6;
  QTableWidget* DBGrid1;
  QPlainTextEdit* DBMemo1;
  QLineEdit* edtsum;
  QPushButton* btnpick;
  QPushButton* btndel;
  QPushButton* btnprice;
  QPushButton* btndesc;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillPersons();
  void nameChanged();
  void nameLeft();
  void memoLeft();
  void showUnits();
  void showCurrent();
  std::optional<qint64> currentVid() const;

  Database& db_;
  UnitInvoice invoice_;
  QString projectName_;
  bool change_;
  int outcome_ = 0;
  UnitInvoiceDraft draft_;
  QList<DealPersonChoice> persons_;
  bool editingDescription_ = false;
};

// Opens the stored unit invoice `fid` for a change; true when it was saved
// again. The construction installer provides it as kUnitInvoiceChangeWindow.
bool editUnitInvoice(Database& db, qint64 fid, const QString& projectName, QWidget* parent);
