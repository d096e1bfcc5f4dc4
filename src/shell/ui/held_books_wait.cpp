#include "shell/ui/held_books_wait.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "books/main_database.h"
#include "foundation/messages.h"
#include "shell/shell_texts.h"

HeldBooksWait::HeldBooksWait() {
  keyCounterWaits().whileHeld = [this](int ms) { waited(ms); };
  keyCounterWaits().waitOn = [](int ms) {
    return ask(shelltext::programCaption(), shelltext::heldBooksStill(ms / 1000), DefaultAnswer::Yes);
  };
  // The window says the start waits: it goes when the wait ends, and a later
  // wait brings it back, counting on.
  keyCounterWaits().waitEnded = [this] { delete window_; };
}

HeldBooksWait::~HeldBooksWait() {
  keyCounterWaits().whileHeld = nullptr;
  keyCounterWaits().waitOn = nullptr;
  keyCounterWaits().waitEnded = nullptr;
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
  // The window draws while the start waits for the next slice. What the user
  // types or clicks meanwhile waits for the end of the wait: a command begun
  // now would write while the start's own write waits.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
