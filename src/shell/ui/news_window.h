#pragma once
// The news window (`TFrmPromotion`): the page the service named, in a
// PageBrowser at the bottom left of the screen; a click into the page opens
// the reply's further address when its action is "OPEN_URL" (http or https
// only).

#include <QWidget>
#include <functional>

#include "shell/news.h"

class QProgressBar;
class QTextBrowser;

class NewsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit NewsWindow(const PromotionInfo& info, QWidget* parent = nullptr);

  const PromotionInfo& promotionInfo() const { return info_; }
  // Where a click opens addresses (the default browser); tests record them.
  static void setAddressOpener(std::function<void(const QString&)> opener);

  QTextBrowser* WebBrowser1;
  QProgressBar* indicator;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void navigate(const QString& address);
  void clickAction();

  PromotionInfo info_;
};
