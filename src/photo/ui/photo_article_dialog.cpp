#include "photo/ui/photo_article_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "foundation/ui/amount_edit.h"
#include "photo/photo_texts.h"

PhotoArticleDialog::PhotoArticleDialog(const PostingContext& ctx, int shownBy, QWidget* parent)
    : GoodsItemDialog(ctx, shownBy, parent) {
  setObjectName(QStringLiteral("frmPhotoNewArticle"));
  setWindowTitle(phototext::articleFormCaption());
  // The two hints, green, above the name.
  auto* grid = qobject_cast<QGridLayout*>(edtesm->parentWidget()->layout());
  lblNameHintService = new QLabel(phototext::serviceNameHint(), edtesm->parentWidget());
  lblNameHintArticle = new QLabel(phototext::articleNameHint(), edtesm->parentWidget());
  for (QLabel* hint : {lblNameHintService, lblNameHintArticle}) {
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: green;"));
    hint->hide();
  }
  if (grid) {
    // A row of its own above the name's row.
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(edtesm), &row, &column, &rows, &columns);
    auto* hints = new QWidget(edtesm->parentWidget());
    auto* box = new QVBoxLayout(hints);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(lblNameHintService);
    box->addWidget(lblNameHintArticle);
    box->addStretch();
    // Room for the longer hint on its lines, kept whichever shows, so that
    // choosing a kind moves nothing under the pointer.
    const QFontMetrics metrics = hints->fontMetrics();
    const QRect wrap(0, 0, std::max(200, edtesm->minimumWidth()), 10000);
    int tallest = 0;
    for (QLabel* hint : {lblNameHintService, lblNameHintArticle})
      tallest = std::max(tallest, metrics.boundingRect(wrap, Qt::TextWordWrap, hint->text()).height());
    hints->setMinimumHeight(tallest + metrics.lineSpacing() / 2);
    grid->addWidget(hints, row, 0, 1, 2, Qt::AlignTop);
    grid->setRowMinimumHeight(row, 0);
    // The name moves one row down: every item of the grid from its row on.
    QList<std::tuple<QLayoutItem*, int, int, int, int>> moved;
    for (int i = grid->count() - 1; i >= 0; --i) {
      int r = 0, c = 0, rs = 0, cs = 0;
      grid->getItemPosition(i, &r, &c, &rs, &cs);
      if (r < row || grid->itemAt(i)->widget() == hints) continue;
      moved.append({grid->takeAt(i), r, c, rs, cs});
    }
    for (const auto& [item, r, c, rs, cs] : moved) grid->addItem(item, r + 1, c, rs, cs);
  }
  // One sale price: the second to fourth ones stay hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{lblP2, lblP3, lblP4, edtP2, EdtP3, edtP4}) w->hide();
  if (mnuMultiPrice) mnuMultiPrice->setText(phototext::manualCodeMenu());
  connect(radService1, &QRadioButton::toggled, this, [this] { showNameHint(); });
  connect(radArticle1, &QRadioButton::toggled, this, [this] { showNameHint(); });
  setupVATPanel();
}

void PhotoArticleDialog::setupVATPanel() {
  GoodsItemDialog::setupVATPanel();
  // No choice of the VAT kind, whatever the VAT settings say.
  cmbVAT->hide();
}

void PhotoArticleDialog::showEvent(QShowEvent* event) {
  GoodsItemDialog::showEvent(event);
  showNameHint();
}

void PhotoArticleDialog::showNameHint() {
  lblNameHintService->setVisible(radService1->isChecked());
  lblNameHintArticle->setVisible(radArticle1->isChecked());
}

void usePhotoArticleDialog() {
  setGoodsItemDialogMaker([](const PostingContext& ctx, int shownBy, QWidget* parent) -> GoodsItemDialog* {
    return new PhotoArticleDialog(ctx, shownBy, parent);
  });
}
