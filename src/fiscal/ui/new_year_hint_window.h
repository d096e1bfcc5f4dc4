#pragma once
// NewYearHintWindow: the reminder shown at start once the Solar year has
// turned and no new fiscal year was made. It says why a year should be made
// and what must hold first, and offers to make it at once, later, or to stop
// the reminder, which always passes through NoNewYearHintWarning.

#include <QDialog>
#include <functional>

#include "fiscal/new_year.h"

class Database;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

class NewYearHintWindow : public QDialog {
  Q_OBJECT
 public:
  explicit NewYearHintWindow(Database& db, QWidget* parent = nullptr);

  // How the new-year window is opened; tests put their own in place.
  using NewYearOpener = std::function<NewYearResult()>;
  void setNewYearOpener(NewYearOpener opener) { opener_ = std::move(opener); }

  QWidget* pnlCreateYear = nullptr;
  QWidget* pnlMakeCorrection = nullptr;
  QPushButton* btnCreateYear = nullptr;
  QPushButton* btnLater = nullptr;
  QPushButton* btnMakeCorrections = nullptr;
  QCheckBox* chkNewYearHint = nullptr;

  void btnCreateYearClick();
  void btnLaterClick();
  void chkNewYearHintClick(bool ticked);
  // The correction panel in place of the create panel, the box disabled.
  void showCorrections();

 private:
  NewYearOpener opener_;
  QStackedWidget* panels_ = nullptr;
};

// The warning before the reminder is switched off.
class NoNewYearHintWarning : public QDialog {
  Q_OBJECT
 public:
  explicit NoNewYearHintWarning(QWidget* parent = nullptr);

  QCheckBox* CheckBox1 = nullptr;
  QPushButton* btnDisable = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QLabel* lblNewYear = nullptr;
  QLabel* lblNewYearMess = nullptr;
};

// Shows the warning; true only when the user ticked its acknowledgement and
// chose to switch the reminder off. The preferences ask the same.
bool confirmNoNewYearHint(QWidget* parent);
