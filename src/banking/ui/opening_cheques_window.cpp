/*
 * Runs a small modal window whose two buttons open the cheque dialog again and again for opening
 * entries. openOpeningCheques() asks openingChequesAllowed() first, then keeps the window on the
 * stack for as long as it is open. Both buttons lead to enterCheque(), which asks the same
 * question again before each dialog.
 */
#include "banking/ui/opening_cheques_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "banking/cheque_entry.h"
#include "banking/opening_cheques.h"
#include "banking/ui/cheque_dialog.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"

OpeningChequesWindow::OpeningChequesWindow(const PostingContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), ctx_(ctx) {
  setObjectName(QStringLiteral("frmPreChecks"));
  setWindowTitle(openingtext::windowCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  btnReceived = captioned(new QPushButton(this), openingtext::receivedButton());
  btnReceived->setObjectName(QStringLiteral("btnReceived"));
  btnPaid = captioned(new QPushButton(this), openingtext::paidButton());
  btnPaid->setObjectName(QStringLiteral("btnPaid"));
  for (QPushButton* b : {btnReceived, btnPaid}) {
    b->setAutoDefault(true);
    b->setMinimumWidth(120);
  }
  grid->addWidget(btnReceived, 0, 0);
  grid->addWidget(new QLabel(openingtext::receivedLabel(), this), 0, 1);
  grid->addWidget(btnPaid, 1, 0);
  grid->addWidget(new QLabel(openingtext::paidLabel(), this), 1, 1);
  outer->addLayout(grid);
  outer->addWidget(new QLabel(openingtext::registerNote(), this));
  // Wide enough for its caption in the title bar.
  setMinimumWidth(600);
  // The result of enterCheque() is dropped here, so the window stays open for the next cheque
  // whether or not this one was accepted.
  connect(btnReceived, &QPushButton::clicked, this, guarded(this, [this] { enterCheque(true); }));
  connect(btnPaid, &QPushButton::clicked, this, guarded(this, [this] { enterCheque(false); }));
  // Done while the window is built, so the account is ensured before either button can be pressed.
  ensureOpeningChequesCapital(ctx_);
}

bool OpeningChequesWindow::enterCheque(bool received) {
  // Checked again at every entry: the rule is the service's, not the menu's.
  if (!openingChequesAllowed(ctx_.db)) return false;
  ChequeDialog dialog(ctx_, received ? kChequeReceive : kChequePay, openingChequesBook(), this);
  return dialog.exec() == QDialog::Accepted;
}

void openOpeningCheques(const PostingContext& ctx, QWidget* parent) {
  // This test comes before the constructor, which may create the capital account; a refused call
  // thus leaves the books untouched.
  if (!openingChequesAllowed(ctx.db)) return;
  OpeningChequesWindow window(ctx, parent);
  window.exec();
}
