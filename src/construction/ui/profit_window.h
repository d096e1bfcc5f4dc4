#pragma once
// The profit of a project ("سود"): the hub's sums of costs and income, the
// partners with their shares of the profit, the posting of those shares into
// the partners' accounts (once, and only while the shares make exactly 100)
// and the print of the whole as a sheet.

#include <QDialog>
#include <QList>

#include "construction/partners.h"
#include "construction/project_hub.h"

class QLabel;
class QPushButton;
class QTableWidget;
class Database;

class ProfitWindow : public QDialog {
  Q_OBJECT
 public:
  ProfitWindow(Database& db, qint64 projectId, const QString& projectName, const ProjectProfit& profit,
               QWidget* parent = nullptr);

  void reloadShares();
  void postShares();
  void printSheet();

  const QList<ProfitShare>& shares() const { return shares_; }

  QLabel* lbltlt;
  QLabel* lblskzamin;
  QLabel* lblsfzamin;
  QLabel* lblshazineh;
  QLabel* lblskmasaleh;
  QLabel* lblsfmasaleh;
  QLabel* lblskvahed;
  QLabel* lblsfvahed;
  QLabel* lblam;
  QLabel* lblkm;
  QLabel* lblsumz;
  QLabel* lblsums;
  QLabel* lblsood;
  QLabel* Memo1;
  QTableWidget* DBGrid1;
  QPushButton* btnezafeh;
  QPushButton* btnprn;
  QPushButton* btncan;

 private:
  Database& db_;
  qint64 projectId_;
  ProjectProfit profit_;
  QList<ProfitShare> shares_;
};
