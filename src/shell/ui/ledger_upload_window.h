#pragma once
// The sales upload window (`TfrmEnvoyerLivreCompte`): the report rows in a
// grid, the button that makes the report and sends it, and the grid's popup
// that chooses the kind of data (`DB_ACTIVE`). One window for the run.

#include <QWidget>

class Database;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
enum class LedgerDataKind;

class LedgerUploadWindow : public QWidget {
  Q_OBJECT
 public:
  static LedgerUploadWindow* getInstance(Database& db);
  static LedgerUploadWindow* existing();
  ~LedgerUploadWindow() override;

  // Fills the grid with the rows the next upload sends.
  void refreshReport();
  // The button's work.
  void btnRapportEnvoyerClick();

  QWidget* pnlRapport;
  QTableView* grilleRapport;
  QStandardItemModel* model;
  QPushButton* btnRapportEnvoyer;
  QWidget* pnlProgession;
  QProgressBar* indicator;
  QLabel* lblInfo;
  QMenu* popup;
  QAction* mnuVendreAcheter;
  QAction* mnuInsurance;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  explicit LedgerUploadWindow(Database& db);
  void chooseKind(LedgerDataKind kind);
  void tickKind();

  Database& db_;
};
