/*
 * Runs a full-window price lookup for customers: one input field, filled by typing or scanning,
 * and one large label for the answer. Enter in the field and the search button both lead to
 * search(), which passes the text to priceCheckText and leaves the field selected for the next
 * entry. The window has no frame, so its own close button, revealed by moving the mouse into the
 * bottom left corner, is the way out. That button sets closing_, without which reject() does
 * nothing.
 */
#include "goods/ui/price_check_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "goods/price_check.h"
#include "goods/price_texts.h"

namespace {
// The corner where the hidden close button waits for the mouse.
constexpr int kCloseWidth = 57;
// Both sizes set the button and the area that reveals it, so the two stay matched.
constexpr int kCloseHeight = 49;
}  // namespace

PriceCheckWindow::PriceCheckWindow(Database& db, const QString& version, QWidget* parent)
    : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("FrmCustPriceSearch"));
  setWindowTitle(pricetext::priceCheckCaption());
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // Without tracking, Qt sends move events only while a mouse button is held, and hovering in the
  // corner would reveal nothing.
  setMouseTracking(true);
  setStyleSheet(QStringLiteral("PriceCheckWindow { background: white; }"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // The coloured strip with the title.
  auto* strip = new QLabel(pricetext::priceCheckTitle(), this);
  strip->setAlignment(Qt::AlignCenter);
  strip->setMinimumHeight(90);
  strip->setStyleSheet(QStringLiteral("background: rgb(79,180,49); color: white; font-size: 30pt; font-weight: bold;"));
  layout->addWidget(strip);

  auto* hint = new QLabel(pricetext::priceCheckHint(), this);
  hint->setAlignment(Qt::AlignCenter);
  hint->setStyleSheet(QStringLiteral("color: grey; font-size: 14pt;"));
  layout->addSpacing(20);
  layout->addWidget(hint);

  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* label = new QLabel(pricetext::searchLabel(), this);
  label->setStyleSheet(QStringLiteral("font-size: 16pt;"));
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setMinimumWidth(420);
  edtSearch->setStyleSheet(QStringLiteral("font-size: 18pt;"));
  edtSearch->installEventFilter(this);
  btnSearch = captioned(new QPushButton(this), pricetext::priceCheckButton());
  btnSearch->setStyleSheet(QStringLiteral("font-size: 14pt; padding: 6px 18px;"));
  row->addWidget(label);
  row->addWidget(edtSearch);
  row->addWidget(btnSearch);
  row->addStretch();
  layout->addLayout(row);

  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setAlignment(Qt::AlignCenter);
  lblInfo->setWordWrap(true);
  lblInfo->setStyleSheet(QStringLiteral("font-size: 26pt; font-weight: bold; color: #1a3c8c;"));
  layout->addWidget(lblInfo, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(12, 0, 12, 8);
  lblVersion = new QLabel(priceCheckVersionText(version), this);
  lblVersion->setStyleSheet(QStringLiteral("color: grey;"));
  bottom->addWidget(lblVersion);  // right to left: the first item is on the right
  bottom->addStretch();
  layout->addLayout(bottom);

  // Kept out of the layouts, so placeCloseButton() has to position it after each resize. Being
  // created last, it is stacked above the other children.
  btnClose = captioned(new QPushButton(this), QStringLiteral("×"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setFixedSize(kCloseWidth, kCloseHeight);
  btnClose->setStyleSheet(QStringLiteral("font-size: 20pt;"));
  btnClose->installEventFilter(this);
  btnClose->hide();

  connect(btnSearch, &QPushButton::clicked, this, &PriceCheckWindow::search);
  connect(btnClose, &QPushButton::clicked, this, [this] {
    closing_ = true;
    // The qualified call skips the override below; closing_ also lets through a later virtual
    // call.
    QDialog::reject();
  });
}

void PriceCheckWindow::search() {
  const QString text = edtSearch->text();
  // Trimming serves only this test; the lookup gets the text as entered.
  if (text.trimmed().isEmpty()) {
    showDlg(1, windowTitle(), pricetext::priceCheckEmpty());
    edtSearch->setFocus();
    return;
  }
  lblInfo->setText(pricetext::searching());
  // The lookup blocks this thread, so the searching text would not be painted before the answer
  // without this.
  QApplication::processEvents();
  try {
    lblInfo->setText(priceCheckText(db_, text));
  } catch (const DbError& e) {
    // Removes the searching text, which would otherwise stay after a failed lookup.
    lblInfo->clear();
    failWith(windowTitle(), QString(), e);
  }
  // Ready for the next scan: the text is selected and replaced by it.
  edtSearch->setFocus();
  edtSearch->selectAll();
}

void PriceCheckWindow::showEvent(QShowEvent* event) {
  // A window shown again must not display the previous customer's answer.
  lblInfo->clear();
  btnClose->hide();
  QDialog::showEvent(event);
  edtSearch->setFocus();
}

void PriceCheckWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeCloseButton();
}

// move() takes physical coordinates, so x = 0 is the left edge despite the right-to-left layout.
void PriceCheckWindow::placeCloseButton() { btnClose->move(0, height() - kCloseHeight); }

void PriceCheckWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // At a height of 1080, the button shows for x from 0 to 56 and y from 1032 down.
  btnClose->setVisible(p.x() < kCloseWidth && p.y() > height() - kCloseHeight);
  QDialog::mouseMoveEvent(event);
}

bool PriceCheckWindow::eventFilter(QObject* watched, QEvent* event) {
  // Once visible, the button receives the mouse events itself, so the window's move handler may
  // not see the pointer go.
  if (watched == btnClose && event->type() == QEvent::Leave) btnClose->hide();
  if (watched == edtSearch && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      search();
      // Consumed here, because QDialog would otherwise answer Enter by clicking its default
      // button, which could search twice.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PriceCheckWindow::reject() {
  // A customer's Escape does not end the station; only its close button does.
  if (closing_) QDialog::reject();
}
