#pragma once
// The about window (`Tfrminfo`): the program's name and version; in the
// photo-studio edition its studio picture, otherwise the shop picture.

#include <QDialog>

class QLabel;

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  AboutWindow(bool photoStudio, QWidget* parent = nullptr);

  QLabel* imgPhoto;
  QLabel* imgShop;
  QLabel* lblText;
};
