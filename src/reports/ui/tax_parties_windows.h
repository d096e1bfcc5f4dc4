#pragma once
// The parties' tax identity windows, not modal, above the main window, gone
// when closed.
//
// MandatoryPartiesWindow — the sellers whose national code must be typed
// before a tax export; the codes are typed straight into the list.
//
// TaxPartiesWindow — every party's tax identity, searched over every column;
// one party at a time is changed through the tax identity dialog.

#include <QDialog>
#include <QPointer>

#include "reports/tax_parties.h"

class Database;
class GridSearchFilter;
class QLineEdit;
class QPushButton;
class QStyledItemDelegate;
class QTableView;

class MandatoryPartiesWindow : public QDialog {
  Q_OBJECT
 public:
  // Without a period (both empty) the invoices of every year with a threshold
  // count, each against its year's threshold.
  MandatoryPartiesWindow(Database& db, const QString& from, const QString& to, QWidget* parent = nullptr);
  ~MandatoryPartiesWindow() override;
  // The open one, if any.
  static MandatoryPartiesWindow* instance();

  void reload();
  // Stores the code being typed, if any. False when it was refused (the edit
  // opens again on it).
  bool commitEdit();

  MandatoryPartiesModel* model() const { return model_; }

  QTableView* DBGrid1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // store
  QPushButton* BitBtn2 = nullptr;  // close and try again

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void refusedEdit(const QModelIndex& index);
  Database& db_;
  QString from_;
  QString to_;
  MandatoryPartiesModel* model_;
  QStyledItemDelegate* delegate_;
};

class TaxPartiesWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TaxPartiesWindow(Database& db, QWidget* parent = nullptr);
  ~TaxPartiesWindow() override;
  static TaxPartiesWindow* instance();

  void reload();
  // Sets the search text, which filters the list.
  void setSearch(const QString& text);
  // "ويرايش مشخصات شخص": the current party through the tax identity dialog.
  void editCurrent();
  TaxPartiesModel* model() const { return model_; }
  // The model row of the current row, -1 without one.
  int currentSourceRow() const;

  QLineEdit* edtSearch = nullptr;
  QTableView* DBGrid1 = nullptr;
  QPushButton* btnChg = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void moveRow(int delta);
  void selectSourceRow(int row);
  Database& db_;
  TaxPartiesModel* model_;
  GridSearchFilter* filter_;
};
