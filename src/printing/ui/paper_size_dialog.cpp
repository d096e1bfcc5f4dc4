/*
 * Asks for a paper width and length in millimetres and gives back a size only when both texts
 * convert. The constructor fills the boxes from the current size, and a preset button merely
 * overwrites them. OK and Enter both end in takeSize, which stores the size and accepts the
 * dialog, so an accepted dialog has a size to give.
 */
#include "printing/ui/paper_size_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"

namespace {

// Digits only (Latin, Persian or Arabic-Indic), at most 10, read left to right.
QLineEdit* millimetreEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(10);
  // The pattern also matches empty text, so an empty box can reach takeSize, where the conversion
  // judges it.
  e->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}]*")), e));
  e->setLayoutDirection(Qt::LeftToRight);
  e->setMaximumWidth(110);
  return e;
}

}  // namespace

PaperSizeDialog::PaperSizeDialog(const PaperSize& current, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrnConfig"));
  setWindowTitle(ptext::kPaperCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  edtWidth = millimetreEdit(this);
  edtWidth->setObjectName(QStringLiteral("edtWidth"));
  edtHeight = millimetreEdit(this);
  edtHeight->setObjectName(QStringLiteral("edtHeight"));
  int row = 0;
  for (auto [caption, edit] : {std::pair{ptext::kPaperWidth(), edtWidth}, {ptext::kPaperLength(), edtHeight}}) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(ptext::kMillimetre(), this), row, 2);
    ++row;
  }
  // Column 3 holds nothing and takes the spare width, which keeps label, box and unit side by
  // side.
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);

  auto* presetRow = new QHBoxLayout;
  for (const PaperPreset& p : paperPresets()) {
    auto* b = new QPushButton(p.caption, this);
    b->setAutoDefault(false);
    presetRow->addWidget(b);
    presets << b;
    // `p` is captured by copy because the loop's reference is gone by the time of a click. The
    // dialog stays open, so the numbers can still be edited before OK.
    connect(b, &QPushButton::clicked, this, [this, p] {
      edtWidth->setText(QString::number(p.widthMm));
      edtHeight->setText(QString::number(p.lengthMm));
    });
  }
  presetRow->addStretch();
  layout->addLayout(presetRow);

  auto* buttons = new QHBoxLayout;
  btnOK = captioned(new QPushButton(this), ptext::kOkButton());
  btnCancel = captioned(new QPushButton(this), ptext::kCancelButton());
  btnOK->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { takeSize(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  edtWidth->setText(QString::number(paperMillimetres(current.width)));
  edtHeight->setText(QString::number(paperMillimetres(current.length)));
  edtWidth->selectAll();
}

// Passes both texts as typed to paperSizeFromMillimetres. On a refusal the boxes keep their text
// and `chosen_` is left as it was.
bool PaperSizeDialog::takeSize() {
  const std::optional<PaperSize> size = paperSizeFromMillimetres(edtWidth->text(), edtHeight->text());
  if (!size) {
    inform(ptext::kPaperCaption(), ptext::kPaperSizeWrong());
    return false;
  }
  chosen_ = size;
  accept();
  return true;
}

// Enter clicks the button that has the focus, so on Cancel it cancels. In the width box it moves
// on to the height, and elsewhere it acts as OK. It returns before QDialog can click a default
// button; other keys, Escape among them, keep QDialog's handling.
void PaperSizeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focus)) {
      button->click();
    } else if (focus == edtWidth) {
      edtHeight->setFocus();
      edtHeight->selectAll();
    } else {
      takeSize();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

std::optional<PaperSize> choosePaperSize(const PaperSize& current, QWidget* parent) {
  PaperSizeDialog dialog(current, parent ? parent : QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // chosen() refers into the local dialog, so the size is copied out before the dialog is
  // destroyed.
  return dialog.chosen();
}

void providePaperSizeDialog() {
  // The opener takes the size alone, so the parent stays null and the active window is used.
  WindowRegistry::provide(kPaperSizeDialog, [](PaperSize current) { return choosePaperSize(current); });
}
