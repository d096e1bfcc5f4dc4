#include "shell/ui/main_background.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

#include "foundation/picked_files.h"

MainBackground::MainBackground(QMdiArea* area) : QObject(area), area_(area), plain_(area->background()) {
  area_->viewport()->installEventFilter(this);
}

void MainBackground::show(const QString& path) {
  if (path != path_ || picture_.isNull() != path.isEmpty()) {
    path_ = path;
    // The settings' load has refused a picture that is one of the books'
    // files or no plain file; none is read here either.
    picture_ = readJudgedPicture(path);
  }
  paint();
}

bool MainBackground::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->viewport() && event->type() == QEvent::Resize && !picture_.isNull()) paint();
  return QObject::eventFilter(watched, event);
}

void MainBackground::paint() {
  const QSize size = area_->viewport()->size();
  if (picture_.isNull() || size.isEmpty()) {
    area_->setBackground(plain_);
    return;
  }
  // The picture covers the area, centred, its proportions kept.
  QPixmap canvas(size);
  canvas.fill(plain_.color());
  const QImage scaled = picture_.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPainter p(&canvas);
  p.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
  p.end();
  area_->setBackground(QBrush(canvas));
}
