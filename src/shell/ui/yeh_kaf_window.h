#pragma once
// YehKafWindow — the window of the Yeh/Kaf conversion (shell/yeh_kaf.h): its
// description, a progress bar over the tables and the table at work. It has
// no close button; it starts the conversion a moment after it is shown and
// closes itself when done. After a failure it stays open with its error
// button, which closes it.

#include <QDialog>
#include <optional>

#include "shell/yeh_kaf.h"

class Database;
class QLabel;
class QProgressBar;
class QPushButton;

class YehKafWindow : public QDialog {
  Q_OBJECT
 public:
  YehKafWindow(Database& db, QString folder, YehKafOptions options, QWidget* parent = nullptr);

  // Shows the window modally and gives what the conversion did.
  static YehKafResult run(Database& db, const QString& folder, const YehKafOptions& options,
                          QWidget* parent = nullptr);

  QLabel* lblInfo() const { return lblInfo_; }
  QProgressBar* progress() const { return progress_; }
  QPushButton* btnError() const { return btnError_; }
  QLabel* lblError() const { return lblError_; }
  const std::optional<YehKafResult>& result() const { return result_; }
  // Starts at once (tests); the window itself starts 1.5 s after it shows.
  void startNow();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Database& db_;
  QString folder_;
  YehKafOptions options_;
  QLabel* lblInfo_;
  QProgressBar* progress_;
  QPushButton* btnError_;
  QLabel* lblError_;
  std::optional<YehKafResult> result_;
  bool started_ = false;
  bool closing_ = false;
};
