#include "shell/ui/held_books_wait.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "books/main_database.h"
#include "shell/shell_texts.h"

HeldBooksWait::HeldBooksWait() {
  keyCounterWaits().whileHeld = [this](int ms) { waited(ms); };
}

HeldBooksWait::~HeldBooksWait() {
  keyCounterWaits().whileHeld = nullptr;
  delete window_;
}

void HeldBooksWait::waited(int ms) {
  if (!window_) {
    auto* w = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    w->setObjectName(QStringLiteral("HeldBooksWait"));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setLayoutDirection(Qt::RightToLeft);
    w->setWindowTitle(shelltext::programCaption());
    auto* layout = new QVBoxLayout(w);
    auto* text = new QLabel(shelltext::heldBooksWait(), w);
    text->setAlignment(Qt::AlignCenter);
    seconds_ = new QLabel(w);
    seconds_->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addWidget(seconds_);
    window_ = w;
    w->adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen())
      w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
    w->show();
    w->raise();
  }
  // Closed by its frame's button, it comes back: the start still waits.
  if (!window_->isVisible()) window_->show();
  seconds_->setText(shelltext::heldBooksWaited(ms / 1000));
  // The window draws while the start waits for the next slice.
  QApplication::processEvents();
}
