#include "invoicing/ui/customer_display_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/settings/window_state.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/window_tools_texts.h"

namespace {

QString displaySection() { return QStringLiteral("frmSecMonitor"); }

}  // namespace

CustomerDisplayWindow::CustomerDisplayWindow(const QList<int>& printedWidths, QWidget* invoiceWindow)
    : QWidget(invoiceWindow, Qt::Tool | Qt::WindowDoesNotAcceptFocus),
      invoiceWindow_(invoiceWindow) {
  // The keyboard stays in the invoice window while the display shows.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(displaySection());
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(wtext::displayCaption());
  auto* layout = new QVBoxLayout(this);
  lvprn = new QTableView(this);
  lvprn->setModel(&rows_);
  lvprn->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvprn->setSelectionMode(QAbstractItemView::SingleSelection);
  lvprn->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvprn->setFocusPolicy(Qt::NoFocus);
  lvprn->verticalHeader()->hide();
  lvprn->horizontalHeader()->setStretchLastSection(false);
  // The row number first, as the invoice window shows its rows.
  QHeaderView* header = lvprn->horizontalHeader();
  const QList<int>& source = customerDisplaySource();
  const int order[] = {kPrnNumber, kPrnCode,  kPrnName,  kPrnDescription, kPrnWarehouse, kPrnQuantity,
                       kPrnUnit,   kPrnRatio, kPrnPrice, kPrnDiscount,    kPrnAmount};
  for (int i = 0; i < int(std::size(order)); ++i) header->moveSection(header->visualIndex(int(source.indexOf(order[i]))), i);
  QFont rowsFont = lvprn->font();
  rowsFont.setPointSize(rowsFont.pointSize() + 3);
  lvprn->setFont(rowsFont);
  lvprn->verticalHeader()->setDefaultSectionSize(QFontMetrics(rowsFont).height() + 8);
  layout->addWidget(lvprn, 1);

  auto* totalRow = new QHBoxLayout;
  edtTotal = new QLineEdit(QStringLiteral("0"), this);
  edtTotal->setReadOnly(true);
  edtTotal->setFocusPolicy(Qt::NoFocus);
  edtTotal->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont big = edtTotal->font();
  big.setPointSize(big.pointSize() + 10);
  big.setBold(true);
  edtTotal->setFont(big);
  QPalette yellow = edtTotal->palette();
  yellow.setColor(QPalette::Base, Qt::yellow);
  yellow.setColor(QPalette::Text, Qt::black);
  edtTotal->setPalette(yellow);
  auto* totalLabel = new QLabel(wtext::displayTotalLabel(), this);
  totalLabel->setFont(big);
  lblCurrency = new QLabel(startupSettings().currencyWord, this);
  lblCurrency->setFont(big);
  totalRow->addWidget(totalLabel);
  totalRow->addWidget(edtTotal, 1);
  totalRow->addWidget(lblCurrency);
  layout->addLayout(totalRow);

  // Its own widths once it has been closed, else those of the invoice's list.
  const std::optional<QList<int>> own = loadDisplayWidths();
  applyWidths(own ? *own : displayWidthsFromPrinted(printedWidths));
  resize(760, 400);
}

void CustomerDisplayWindow::applyWidths(const QList<int>& widths) {
  for (int c = 0; c < kDisplayColumns; ++c) {
    const int w = widths.value(c);
    lvprn->setColumnHidden(c, w <= 0);
    if (w > 0) lvprn->setColumnWidth(c, w);
  }
}

QList<int> CustomerDisplayWindow::columnWidths() const {
  QList<int> widths;
  for (int c = 0; c < kDisplayColumns; ++c) widths << (lvprn->isColumnHidden(c) ? 0 : lvprn->columnWidth(c));
  return widths;
}

void CustomerDisplayWindow::mirror(const InvoiceRows& rows, const QString& number, const QString& totalText) {
  rows_.copyRows(rows);
  setWindowTitle(customerDisplayCaption(number));
  edtTotal->setText(totalText);
  if (rows_.rowCount() > 0) {
    const QModelIndex last = rows_.index(rows_.rowCount() - 1, 0);
    lvprn->selectionModel()->setCurrentIndex(
        last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvprn->scrollTo(last);
  }
}

void CustomerDisplayWindow::reset() {
  rows_.clear();
  edtTotal->setText(QStringLiteral("0"));
}

void CustomerDisplayWindow::showDisplay() {
  if (!placed_) {
    placed_ = true;
    if (const auto state = restoreChildWindowState(displaySection())) setGeometry(state->geometry);
    else placeFirstTime();
    // On a screen of its own it stays on top; on the invoice's screen it
    // would hide the questions and dialogs of the entry.
    QScreen* own = invoiceWindow_ ? invoiceWindow_->screen() : nullptr;
    QScreen* shown = QGuiApplication::screenAt(geometry().center());
    setWindowFlag(Qt::WindowStaysOnTopHint, shown && own && shown != own);
  }
  show();
  raise();
}

void CustomerDisplayWindow::placeFirstTime() {
  // The screen turned towards the customer is any other than the invoice's.
  QScreen* own = invoiceWindow_ ? invoiceWindow_->screen() : QGuiApplication::primaryScreen();
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen == own) continue;
    const QRect area = screen->availableGeometry();
    resize(size().boundedTo(area.size()));
    move(area.center() - rect().center());
    return;
  }
  if (!invoiceWindow_ || !own) return;
  // One screen: beside the invoice window where there is room, else in the
  // screen's lower left corner, over the end of the rows.
  const QRect area = own->availableGeometry();
  const QRect invoice(invoiceWindow_->mapToGlobal(QPoint(0, 0)), invoiceWindow_->size());
  resize(size().boundedTo(area.size()));
  // Before its first show the window system has not framed it yet: room
  // for a title bar is kept.
  QSize frame = frameGeometry().size().expandedTo(size());
  if (frame == size()) frame += QSize(4, 32);
  QPoint at;
  if (invoice.left() - area.left() >= frame.width()) at = QPoint(invoice.left() - frame.width(), invoice.top());
  else if (area.right() - invoice.right() >= frame.width()) at = QPoint(invoice.right() + 1, invoice.top());
  else at = QPoint(area.left(), area.bottom() + 1 - frame.height());
  at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
  move(at);
}

void CustomerDisplayWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Nothing is typed here: a window system that activates the display all
  // the same (or a click on it) gives the keyboard back to the invoice.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !invoiceWindow_) return;
  QPointer<QWidget> invoice = invoiceWindow_->window();
  QMetaObject::invokeMethod(
      this,
      [invoice] {
        if (invoice && invoice->isVisible()) invoice->activateWindow();
      },
      Qt::QueuedConnection);
}

void CustomerDisplayWindow::closeEvent(QCloseEvent* event) {
  storeChildWindowState(displaySection(), ChildWindowState{geometry(), false});
  saveDisplayWidths(columnWidths());  // a failed write keeps the old widths
  QWidget::closeEvent(event);
}
