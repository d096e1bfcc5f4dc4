/*
 * Builds the whole about dialog in its constructor: two pictures drawn at run time, a text
 * carrying the program's version, and a single confirming button. Both pictures are made and
 * placed in the row, and the photoStudio flag decides which of them is visible.
 */
#include "shell/ui/about_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/captions.h"
#include "foundation/ui/program_look.h"
#include "shell/shell_action_texts.h"
#include "shell/startup.h"

namespace {

// The edition's picture, drawn here: the program's icon on a coloured card.
QPixmap aboutPicture(const QColor& card) {
  QPixmap picture(120, 120);
  // A new pixmap holds undefined pixels; the transparent fill keeps the corners outside the
  // rounded card clear.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(card);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, 120, 120), 18, 18);
  // An 80-pixel icon on the 120-pixel card leaves (120 - 80) / 2 = 20 pixels on each side, hence
  // the offset.
  p.drawPixmap(20, 20, programIcon().pixmap(80, 80));
  return picture;
}

}  // namespace

AboutWindow::AboutWindow(bool photoStudio, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frminfo"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(acttext::aboutTitle() + startup::programVersionText());
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  imgPhoto = new QLabel(this);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  imgPhoto->setPixmap(aboutPicture(QColor(0x3a, 0x6e, 0xa5)));
  imgShop = new QLabel(this);
  imgShop->setObjectName(QStringLiteral("imgShop"));
  imgShop->setPixmap(aboutPicture(QColor(0x2e, 0x8b, 0x57)));
  // A hidden label takes no room in the row, so just one picture stands beside the text.
  imgPhoto->setVisible(photoStudio);
  imgShop->setVisible(!photoStudio);
  // Title and text take the version from the same call, so the two cannot disagree.
  lblText = new QLabel(acttext::aboutText() + QLatin1Char('\n') + acttext::aboutTitle() +
                           startup::programVersionText(),
                       this);
  lblText->setObjectName(QStringLiteral("lblText"));
  QFont big = lblText->font();
  big.setPointSize(big.pointSize() + 2);
  lblText->setFont(big);
  row->addWidget(imgPhoto);
  row->addWidget(imgShop);
  row->addSpacing(16);
  row->addWidget(lblText, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = captioned(new QPushButton(this), QStringLiteral("&تایید"));
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
