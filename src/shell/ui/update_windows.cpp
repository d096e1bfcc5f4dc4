/*
 * Builds the download window and the install question. The download window holds three stacked
 * panels and shows one at a time: startingDownload stays in its call until the download returns or
 * throws, feeds the bar through a callback, then swaps the progress panel for the success or the
 * error panel. That window deletes itself on closing, so pointers to it are guarded. The question
 * is a modal dialog on the stack whose result is its only output.
 */
#include "shell/ui/update_windows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextOption>
#include <QMainWindow>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/db/database.h"
#include "foundation/ui/captions.h"
#include "shell/online_texts.h"

using namespace onlinetext;

namespace {
// A QPointer turns null by itself when the window is destroyed, so current() needs no clean-up
// after a close.
QPointer<DownloadUpdateWindow> gDownloadWindow;

QLabel* panelLine(QWidget* panel, const QString& text) {
  auto* label = new QLabel(text, panel);
  label->setWordWrap(true);
  panel->layout()->addWidget(label);
  return label;
}

// The id selector keeps the colour on the panel itself; a bare background rule would spread to the
// labels inside. It matches by object name, so the name set here and the one in the rule must be
// the same.
QWidget* coloredPanel(QWidget* parent, const char* name, const char* color) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(QLatin1String(name), QLatin1String(color)));
  // The panel owns this layout; panelLine adds to panel->layout() and would meet null without it.
  new QVBoxLayout(panel);
  return panel;
}
}  // namespace

DownloadUpdateWindow::DownloadUpdateWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("frmAutoDownload"));
  // The window has no parent to free it, so closing does. It must therefore be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(downloadCaption());
  auto* layout = new QVBoxLayout(this);

  pnlDownload = coloredPanel(this, "pnlDownload", "palette(window)");
  panelLine(pnlDownload, downloading());
  lblProgress = panelLine(pnlDownload, progressZero());
  ProgressBar1 = new QProgressBar(pnlDownload);
  ProgressBar1->setTextVisible(false);
  pnlDownload->layout()->addWidget(ProgressBar1);

  pnlSuccess = coloredPanel(this, "pnlSuccess", "#c8f0c8");
  panelLine(pnlSuccess, downloadDone());
  panelLine(pnlSuccess, restartToInstall());
  panelLine(pnlSuccess, backupBeforeInstall());
  pnlSuccess->hide();

  pnlError = coloredPanel(this, "pnlError", "#f4c4c4");
  panelLine(pnlError, downloadFailed());
  lblErrorMess = panelLine(pnlError, QString());
  pnlError->hide();

  layout->addWidget(pnlDownload);
  layout->addWidget(pnlSuccess);
  layout->addWidget(pnlError);
  setMinimumWidth(460);
  gDownloadWindow = this;
}

DownloadUpdateWindow* DownloadUpdateWindow::current() { return gDownloadWindow.data(); }

void DownloadUpdateWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Above the main window's status bar, at its left.
  if (auto* main = qobject_cast<QMainWindow*>(mainWindow_)) {
    const QRect g = main->geometry();
    const int bar = main->statusBar() ? main->statusBar()->height() : 0;
    // With the main window's top at 100, height 800, a bar of 22 and this window 150 high, the top
    // edge lands at 100 + 800 - 22 - 119 - 150 = 609. With a main height of 200 the sum is 9, and
    // the maximum lifts it to 100. A null or other kind of main window leaves the position alone.
    move(g.left() + 10, std::max(g.top(), g.top() + g.height() - bar - 119 - height()));
  }
}

void DownloadUpdateWindow::startingDownload(const UpdateOffer& offer) {
  // A close destroys the window, so the callback and the code after the download test this guard
  // before they touch a widget.
  QPointer<DownloadUpdateWindow> alive(this);
  auto progress = [this, alive](qint64 received, qint64 expected) {
    if (!alive) return;
    // Without a known total there is nothing to divide by, and bar and label stay as they are. 2
    // of 3 bytes gives 66.67, rounded to 67.
    if (expected > 0) {
      ProgressBar1->setMaximum(100);
      const int percent = static_cast<int>(std::nearbyint(double(received) / double(expected) * 100.0));
      ProgressBar1->setValue(std::min(percent, 100));
      lblProgress->setText(progressPrefix() + QString::number(percent) + QStringLiteral("%"));
    }
  };
  QString error;
  try {
    downloadUpdate(offer, progress);
  } catch (const AppError& e) {
    error = e.text();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  if (!alive) return;
  pnlDownload->hide();
  if (error.isEmpty()) {
    lblProgress->setText(progressPrefix() + QStringLiteral("100%"));
    pnlSuccess->show();
  } else {
    // The label breaks lines at "\n" alone.
    lblErrorMess->setText(QString(errorMessagePrefix() + error).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    pnlError->show();
  }
  // The panels differ in height, so the window is fitted to the one now visible.
  adjustSize();
}

// ---------------------------------------------------------------- install question

InstallUpdateWindow::InstallUpdateWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmInstallUpdate"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(installCaption());
  // CustomizeWindowHint drops the default title-bar buttons, so no close button is asked for;
  // Escape still rejects.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(installLine1(), this));
  layout->addWidget(new QLabel(installLine2(), this));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  QTextOption rightToLeft = Memo1->document()->defaultTextOption();
  rightToLeft.setTextDirection(Qt::RightToLeft);
  rightToLeft.setAlignment(Qt::AlignRight);
  Memo1->document()->setDefaultTextOption(rightToLeft);
  Memo1->setPlainText(installMemoLines().join(QLatin1Char('\n')));
  layout->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), installNow());
  BitBtn2 = captioned(new QPushButton(this), installLater());
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  layout->addLayout(buttons);
  // Enter answers "later", so installing takes a deliberate choice.
  BitBtn2->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 340);
}

bool InstallUpdateWindow::askInstall() {
  InstallUpdateWindow window;
  window.setResult(QDialog::Rejected);
  // Escape ends as Rejected too and counts as "later".
  return window.exec() == QDialog::Accepted;
}
