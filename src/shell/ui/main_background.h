#pragma once
// The main window's background: the picture the settings chose (a path, or
// the next of the numbered pictures), drawn over the whole area behind the
// child windows, filled to the area's size and kept so as the area grows or
// shrinks. No picture leaves the area's own colour.

#include <QBrush>
#include <QImage>
#include <QObject>
#include <QString>

class QMdiArea;

class MainBackground : public QObject {
 public:
  explicit MainBackground(QMdiArea* area);

  // Shows the picture at `path`; an empty path, or a picture that cannot be
  // read, shows none.
  void show(const QString& path);
  bool showsPicture() const { return !picture_.isNull(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paint();

  QMdiArea* area_;
  QBrush plain_;
  QString path_;
  QImage picture_;
};
