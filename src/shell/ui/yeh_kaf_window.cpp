/*
 * Runs one Yeh/Kaf conversion inside a modal dialog: showing it arms a timer, the timer calls
 * startNow(), and the conversion works on the GUI thread while its progress callback repaints the
 * bar. The flag started_ lets the conversion run once per window, and closing_ lets a close event
 * through only when the work has ended. The outcome stays in result_, from which run() returns it.
 */
#include "shell/ui/yeh_kaf_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/maintenance_texts.h"

YehKafWindow::YehKafWindow(Database& db, QString folder, YehKafOptions options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      db_(db),
      folder_(std::move(folder)),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("frmUpdateYK"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(mtext::yehRebuildCommand());
  auto* description = new QLabel(mtext::yehDescription(), this);
  description->setWordWrap(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  lblInfo_ = new QLabel(mtext::yehStarting(), this);
  btnError_ = new QPushButton(mtext::yehCloseButton(), this);
  lblError_ = new QLabel(mtext::yehCallUs(), this);
  lblError_->setStyleSheet(QStringLiteral("color: #a00000;"));
  btnError_->hide();
  lblError_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(description);
  layout->addWidget(progress_);
  layout->addWidget(lblInfo_);
  layout->addWidget(lblError_);
  layout->addWidget(btnError_, 0, Qt::AlignLeft);
  connect(btnError_, &QPushButton::clicked, this, [this] {
    closing_ = true;
    reject();
  });
  resize(460, 170);
}

YehKafResult YehKafWindow::run(Database& db, const QString& folder, const YehKafOptions& options, QWidget* parent) {
  YehKafWindow window(db, folder, options, parent);
  window.exec();
  if (window.result_) return *window.result_;
  YehKafResult none;  // closed before it started: nothing was done
  return none;
}

void YehKafWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The delay gives the window time to be painted before the conversion takes the GUI thread. If a
  // second show arms another timer, startNow() returns at its first check.
  if (!started_) QTimer::singleShot(1500, this, [this] { startNow(); });
}

void YehKafWindow::startNow() {
  if (started_) return;
  started_ = true;
  YehKafOptions options = options_;
  const auto outer = options_.progress;
  options.progress = [this, outer](const QString& status, int done, int total) {
    // Qt draws a range of 0 to 0 as a busy bar, so a total of 0 is raised to 1.
    progress_->setRange(0, qMax(1, total));
    progress_->setValue(done);
    lblInfo_->setText(status);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);  // repaints, nothing more
    if (outer) outer(status, done, total);
  };
  result_ = convertYehKaf(db_, folder_, options);
  if (result_->ok) {
    lblInfo_->setText(mtext::yehAllDone());
    // Set before accept(), so that closeEvent() does not refuse a close event that accept() brings
    // about.
    closing_ = true;
    accept();
    return;
  }
  // The conversion has shown its error; the window waits for its button.
  btnError_->show();
  lblError_->show();
}

void YehKafWindow::closeEvent(QCloseEvent* event) {
  if (closing_) event->accept();
  else event->ignore();
}

void YehKafWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog answers Escape with reject(), so the key is dropped here.
  if (event->key() == Qt::Key_Escape) return;  // no way out but its own
  QDialog::keyPressEvent(event);
}
