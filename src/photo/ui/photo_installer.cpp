#include "photo/ui/photo_installer.h"

#include "books/startup_settings.h"
#include "goods/ui/goods_item_dialog.h"
#include "photo/receipt_delete.h"
#include "photo/ui/photo_article_dialog.h"

void installPhoto(ActionHost&) {
  registerPhotoStatementDeletes();
  // The studio defines its services and articles in its own form; the other
  // editions in the goods item dialog.
  if (startupSettings().photoStudioMode)
    usePhotoArticleDialog();
  else
    setGoodsItemDialogMaker(nullptr);
}
