/*
 * Holds the user at a prompt until the database update has been run from its button. Ordinary
 * close requests are refused until closing_ is set, which both buttons do just before they end the
 * dialog. The dialog is accepted whether or not the update succeeded, so the caller must read
 * updated() for the outcome.
 */
#include "shell/ui/db_update_prompt_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/captions.h"
#include "shell/db_update_prompt.h"
#include "shell/maintenance_texts.h"

DbUpdatePromptWindow::DbUpdatePromptWindow(std::function<bool()> runUpdate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), runUpdate_(std::move(runUpdate)) {
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(mtext::updateCaption());
  auto* memo = new QPlainTextEdit(databaseUpdateExplanation(), this);
  memo->setReadOnly(true);
  nowLabel_ = new QLabel(mtext::confirmMessagesHint(), this);
  nowLabel_->setWordWrap(true);
  btnNow_ = captioned(new QPushButton(this), mtext::runStructureButton());
  // The "later" pair stays hidden: the update is not to be put off.
  nowOption_ = captioned(new QRadioButton(this), mtext::runNowOption());
  laterOption_ = captioned(new QRadioButton(this), mtext::runLaterOption());
  btnLater_ = captioned(new QPushButton(this), mtext::laterButton());
  laterLabel_ = new QLabel(mtext::runManuallyHint(), this);
  for (QWidget* w : std::initializer_list<QWidget*>{nowOption_, laterOption_, btnLater_, laterLabel_}) w->hide();
  // Checked before the signal is connected below, so showPair() does not run during construction.
  nowOption_->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{memo, nowOption_, laterOption_, nowLabel_, btnNow_, laterLabel_,
                                                    btnLater_})
    layout->addWidget(w);

  connect(nowOption_, &QRadioButton::toggled, this, [this](bool on) { showPair(on); });
  connect(btnNow_, &QPushButton::clicked, this, [this] {
    // Keeps a second click from starting the update again while the first run is under way.
    btnNow_->setEnabled(false);
    // An empty runUpdate_ counts as a failed update instead of being called, which would throw.
    updated_ = runUpdate_ && runUpdate_();
    // Must come before accept(), so that a close event it brings is let through.
    closing_ = true;
    accept();
  });
  connect(btnLater_, &QPushButton::clicked, this, [this] {
    closing_ = true;
    reject();
  });
  resize(480, 300);
}

void DbUpdatePromptWindow::showPair(bool now) {
  nowLabel_->setVisible(now);
  btnNow_->setVisible(now);
  laterLabel_->setVisible(!now);
  btnLater_->setVisible(!now);
}

// The frameless window has no close button, but the system can still ask it to close, for example
// by Alt+F4; that is ignored here.
void DbUpdatePromptWindow::closeEvent(QCloseEvent* event) {
  if (closing_) event->accept();
  else event->ignore();
}

void DbUpdatePromptWindow::keyPressEvent(QKeyEvent* event) {
  // Escape does not dismiss the prompt.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}
