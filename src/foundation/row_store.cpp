/*
 * Hands out fixed-size memory blocks and packs texts into them. Blocks pass through one
 * process-wide cache guarded by a mutex; the system allocator serves only a take from an empty
 * cache or a give to a full one. TextStore appends each text to its last block and returns a place
 * that holds until clear() gives the blocks back.
 */
#include "foundation/row_store.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace rowblocks {

namespace {

// Never destroyed: a model that outlives the other statics still gives its
// blocks back at its end.
struct Cache {
  QMutex lock;
  std::vector<void*> blocks;
};

Cache& cache() {
  static Cache* const instance = new Cache;
  return *instance;
}

}  // namespace

void* take() {
  {
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    if (!c.blocks.empty()) {
      void* block = c.blocks.back();
      c.blocks.pop_back();
      return block;
    }
  }
  return ::operator new(kBlockBytes);
}

void give(void* block) {
  {
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    if (c.blocks.size() < static_cast<std::size_t>(kCachedBlocks)) {
      c.blocks.push_back(block);
      return;
    }
  }
  ::operator delete(block);
}

}  // namespace rowblocks

TextStore::Ref TextStore::add(QStringView text) {
  const auto size = static_cast<std::size_t>(text.size());
  if (size == 0) return Ref{};
  // The cap of 8191 blocks keeps every place within the 32 bits of `at`; a text that finds no room
  // goes into a string of its own.
  if (size > kBlockChars || (kBlockChars - used_ < size && blocks_.size() >= kMaxBlocks)) {
    apart_.push_back(text.toString());
    return Ref{static_cast<quint32>(apart_.size() - 1), kApart};
  }
  // A text never straddles two blocks, because view() returns one contiguous run; the rest of the
  // old block stays unused.
  if (kBlockChars - used_ < size) {
    blocks_.push_back(static_cast<char16_t*>(rowblocks::take()));
    used_ = 0;
  }
  std::copy(text.utf16(), text.utf16() + size, blocks_.back() + used_);
  // A block holds 524288 characters, so a text at offset 10 of the second block gets 524298, which
  // view() divides back into block 1, offset 10.
  const Ref ref{static_cast<quint32>((blocks_.size() - 1) * kBlockChars + used_), static_cast<quint32>(size)};
  used_ += static_cast<quint32>(size);
  return ref;
}

TextStore::Ref TextStore::add(const QVariant& value) {
  // A string is read where it stands; any other value as its text.
  if (value.metaType().id() == QMetaType::QString) return add(QStringView(*static_cast<const QString*>(value.constData())));
  return add(QStringView(value.toString()));
}

void TextStore::clear() {
  for (char16_t* block : blocks_) rowblocks::give(block);
  blocks_.clear();
  // Counts the absent block as full, so the next add() takes one before it uses blocks_.back().
  used_ = kBlockChars;
  apart_.clear();
}
