// A text the user typed keeps its order inside a right-to-left message: one
// without a Persian letter becomes a left-to-right isolate, and the message
// box draws it as typed; a Persian text, or one with a Persian letter, is
// left to the line.

#include <gtest/gtest.h>

#include "foundation/text/bidi_text.h"
#include "support/ui/drawn_text.h"

namespace {

struct TypedCase {
  const char* text;
  bool isolated;
};

TEST(TypedOrder, ATextWithoutPersianLettersIsDrawnAsTypedInAPersianLine) {
  const TypedCase cases[] = {
      {"a%", true},   {"z_%", true},   {"/home/user/pic.png", true}, {"ABC-12 (b)", true},
      {"12%", true},  {"گروه", false}, {"گروه a%", false},           {"", false},
  };
  const QString lead = QStringLiteral("گروه \"");
  const QString tail = QStringLiteral("\" در لیست گروهها وجود دارد");
  for (const TypedCase& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(typedOrder(text), c.isolated ? ltrIsolate(text) : text);
    if (!c.isolated) continue;
    const QString drawn = drawnMessage(lead + typedOrder(text) + tail);
    EXPECT_TRUE(drawn.contains(QLatin1Char('"') + text + QLatin1Char('"'))) << drawn.toStdString();
  }
  // Left to the line, a trailing sign or a leading slash moves to the
  // other end.
  EXPECT_TRUE(drawnMessage(lead + QStringLiteral("a%") + tail).contains(QStringLiteral("\"%a\"")));
  EXPECT_FALSE(drawnMessage(lead + QStringLiteral("/home/user") + tail).contains(QStringLiteral("/home/user")));
}

}  // namespace
