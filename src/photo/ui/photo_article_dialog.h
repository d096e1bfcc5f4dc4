#pragma once
// PhotoArticleDialog — the article form of the photo-studio edition: the
// goods item dialog with simpler pricing (one sale price), no choice of the
// VAT kind, and a hint above the name on how to name a service or an
// article. Every place that defines an article opens it in that edition.

#include "goods/ui/goods_item_dialog.h"

class QLabel;

class PhotoArticleDialog : public GoodsItemDialog {
  Q_OBJECT
 public:
  PhotoArticleDialog(const PostingContext& ctx, int shownBy, QWidget* parent = nullptr);

  // The hint of the chosen kind shows; with no kind chosen, neither.
  void showNameHint();

  QLabel* lblNameHintService = nullptr;
  QLabel* lblNameHintArticle = nullptr;

 protected:
  void setupVATPanel() override;
  void showEvent(QShowEvent* event) override;
};

// In the photo-studio edition the article form replaces the goods item
// dialog wherever an article is defined.
void usePhotoArticleDialog();
