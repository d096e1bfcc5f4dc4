/*
 * Holds the one table of openers that the registry's templates share, built at the first call, so
 * a provider running during static initialisation already finds it.
 */
#include "foundation/window_registry.h"

QHash<QString, std::any>& WindowRegistry::entries() {
  static QHash<QString, std::any> table;
  return table;
}
