#pragma once
// The project hub ("ليست خرج كردها-پروژه " + name): every deal of one project
// (the expenditures view) or its rows of the person ledger (the persons
// view), a new land deal, a deal opened for a change or deleted with all its
// postings, the sum and print of the selected rows and the project's profit.
// Modal over the projects list; its two filter dialogs live as long as it.

#include <QDialog>
#include <QList>

#include "construction/project_hub.h"

class QPushButton;
class QRadioButton;
class QTableWidget;
class Database;
class DealFilterDialog;
class LedgerFilterDialog;
class ProjectDrilldownWindow;

class ProjectHubWindow : public QDialog {
  Q_OBJECT
 public:
  ProjectHubWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent = nullptr);

  // Reads the current view's list again with its dialog's choices.
  void refresh(bool toLast = false);
  void newLandDeal();
  void divideLand();
  // A new unit sale or purchase; with `newPerson` the new-person form first.
  void newUnitInvoice(bool sale, bool newPerson = false);
  void viewOrChange();
  void deleteDeal();
  void showSum();
  void printRows();
  void showProfit();
  void sortView();
  // The details of the current view: the one detail window, made on the
  // first call, filled again and shown.
  void showDetails();

  Database& database() const { return db_; }
  qint64 projectId() const { return projectId_; }
  ProjectDrilldownWindow* details() const { return details_; }

  const QList<DealListRow>& dealRows() const { return deals_; }
  const QList<ProjectLedgerRow>& ledgerRows() const { return ledger_; }

  QRadioButton* radkol;
  QRadioButton* radsh;
  QTableWidget* dbgsood;
  QTableWidget* DBGrid1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn9;
  QPushButton* BitBtn2;
  QPushButton* BitBtn4;
  QPushButton* BitBtn8;
  QPushButton* BitBtn12;
  QPushButton* BitBtn11;
  QPushButton* BitBtn10;
  QPushButton* BitBtn3;
  QPushButton* BitBtn5;
  QPushButton* BitBtn7;
  QPushButton* BitBtn13;
  QPushButton* BitBtn14;
  QPushButton* BitBtn6;
  QPushButton* BitBtn18;
  QPushButton* BitBtn16;
  QPushButton* BitBtn15;
  QPushButton* BitBtn17;
  QWidget* pnlkol;
  QWidget* pnlsh;
  DealFilterDialog* sort2;
  LedgerFilterDialog* sort1;

 protected:
  // Keeps the place and both grids' column widths for the next opening.
  void done(int result) override;

 private:
  bool dealsView() const;
  QTableWidget* currentGrid() const;
  QList<int> selected() const;
  // The current row, else the first selected one; -1 for none.
  int currentRow() const;

  Database& db_;
  qint64 projectId_;
  QString projectName_;
  QList<DealListRow> deals_;
  QList<ProjectLedgerRow> ledger_;
  ProjectDrilldownWindow* details_ = nullptr;
};
