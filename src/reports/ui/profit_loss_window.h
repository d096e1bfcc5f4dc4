#pragma once
// The profit-and-loss window ("صورت سود و زيان"): the statement of a chosen
// fiscal year with its opening and closing totals, printed with the owner's
// identity. Not modal, one per opening, deleted when it closes.

#include <QWidget>
#include <optional>

#include "reports/profit_loss.h"

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ProfitLossWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProfitLossWindow(Database& db, QWidget* parent = nullptr);

  // The button "تهيه گزارش": the chosen year's statement into the edits.
  void makeStatement();
  // The button "چ&اپ": the statement through the preview.
  void printStatement();
  // Reads the years again, keeping the chosen one.
  void reloadYears();
  // The shown statement, nothing before the first one.
  const std::optional<ProfitLossStatement>& statement() const { return statement_; }

  QComboBox* DBLookupComboBox1 = nullptr;
  QLabel* lblProfitLoss = nullptr;
  QLabel* pnlWait = nullptr;
  QPushButton* btnMake = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnOwner = nullptr;
  // The edit of a caption of the statement, as shown.
  QLineEdit* edit(const QString& caption) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void display(const ProfitLossStatement& s);

  Database& db_;
  std::optional<ProfitLossStatement> statement_;
  QList<QPair<QString, QLineEdit*>> edits_;
};
