#pragma once
// DbUpdatePromptWindow — the database-update prompt shown at start-up while the
// recorded version is older than the program's. It has no close button: the
// user runs the structure update with its button.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

class DbUpdatePromptWindow : public QDialog {
  Q_OBJECT
 public:
  // `runUpdate` is the structure update; it gives whether it succeeded.
  explicit DbUpdatePromptWindow(std::function<bool()> runUpdate, QWidget* parent = nullptr);

  QPushButton* btnNow() const { return btnNow_; }
  QPushButton* btnLater() const { return btnLater_; }
  // Whether the update ran and succeeded.
  bool updated() const { return updated_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showPair(bool now);
  std::function<bool()> runUpdate_;
  QPushButton* btnNow_;
  QLabel* nowLabel_;
  QRadioButton* nowOption_;
  QRadioButton* laterOption_;
  QPushButton* btnLater_;
  QLabel* laterLabel_;
  bool updated_ = false;
  bool closing_ = false;
};
