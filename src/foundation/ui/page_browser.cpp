#include "foundation/ui/page_browser.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace {

bool ownResource(const QUrl& url) { return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0; }

}  // namespace

QVariant PageBrowser::loadResource(int type, const QUrl& name) {
  if (ownResource(name)) return QTextBrowser::loadResource(type, name);
  // Something must come back: given nothing, the document opens the file
  // itself, and so does the drawing of a picture given no picture.
  switch (type) {
    case QTextDocument::ImageResource: {
      static const QImage blank = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
      }();
      return blank;
    }
    case QTextDocument::HtmlResource:
    case QTextDocument::StyleSheetResource:
    case QTextDocument::MarkdownResource: return QString();
    default: return QByteArray();
  }
}
