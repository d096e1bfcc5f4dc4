#pragma once
// Where the list models keep the rows they fill: the rows' numbers and the
// places of their texts in blocks of memory (RowStore), the texts themselves
// one after another in blocks of the same size (TextStore). A fill allocates
// nothing per row, and a cell's text is made only when it is shown. A model
// that is emptied gives its blocks back to a cache the lists share, so that
// the next fill, of the same list or of another, writes into memory the
// program already holds instead of fresh pages the system must first map:
// on a busy machine mapping the pages of a large list cost more than reading
// its rows.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstddef>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

namespace rowblocks {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;
// The blocks the cache keeps at most; the rest go back to the system.
constexpr int kCachedBlocks = 64;

// A block of kBlockBytes, from the cache when it has one.
void* take();
// Gives a block back to the cache (or to the system when the cache is full).
void give(void* block);

}  // namespace rowblocks

// Rows of a plain type (numbers and text places) in blocks, in order.
template <typename T>
class RowStore {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "rows are kept as plain values");

 public:
  static constexpr std::size_t kPerBlock = rowblocks::kBlockBytes / sizeof(T);

  RowStore() = default;
  ~RowStore() { clear(); }
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return blocks_[i / kPerBlock][i % kPerBlock]; }
  T& operator[](std::size_t i) { return blocks_[i / kPerBlock][i % kPerBlock]; }
  const T& back() const { return (*this)[size_ - 1]; }

  void push_back(const T& row) {
    if (size_ == blocks_.size() * kPerBlock) blocks_.push_back(static_cast<T*>(rowblocks::take()));
    new (blocks_.back() + size_ % kPerBlock) T(row);
    ++size_;
  }
  // Empties the store, its blocks going back to the cache.
  void clear() {
    for (T* block : blocks_) rowblocks::give(block);
    blocks_.clear();
    size_ = 0;
  }

 private:
  std::vector<T*> blocks_;
  std::size_t size_ = 0;
};

// Texts one after another in blocks; a text is known by its place.
class TextStore {
 public:
  struct Ref {
    quint32 at = 0;
    quint32 size = 0;
  };

  TextStore() = default;
  ~TextStore() { clear(); }
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  Ref add(QStringView text);
  Ref add(const QString& text) { return add(QStringView(text)); }
  // The text of a value, as QVariant::toString gives it.
  Ref add(const QVariant& value);

  QStringView view(Ref ref) const {
    if (ref.size == kApart) return apart_[ref.at];
    if (ref.size == 0) return QStringView();
    return QStringView(blocks_[ref.at / kBlockChars] + ref.at % kBlockChars, ref.size);
  }
  QString text(Ref ref) const { return view(ref).toString(); }

  // Empties the store, its blocks going back to the cache.
  void clear();

 private:
  static constexpr quint32 kBlockChars = rowblocks::kBlockBytes / sizeof(char16_t);
  static constexpr quint32 kMaxBlocks = 0xFFFFFFFFu / kBlockChars;
  // The size mark of a text kept apart (longer than a block).
  static constexpr quint32 kApart = 0xFFFFFFFFu;

  std::vector<char16_t*> blocks_;
  quint32 used_ = kBlockChars;  // of the last block; a full one when there is none
  std::vector<QString> apart_;
};

// The rows of a model as a range of values made on demand (`model.row(i)`),
// for code that walks every row.
template <typename Model, typename Row>
class RowRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Row;

    iterator(const Model* model, int i) : model_(model), i_(i) {}
    Row operator*() const { return model_->row(i_); }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const iterator& other) const { return i_ == other.i_; }
    bool operator!=(const iterator& other) const { return i_ != other.i_; }

   private:
    const Model* model_;
    int i_;
  };

  explicit RowRange(const Model* model) : model_(model) {}
  iterator begin() const { return iterator(model_, 0); }
  iterator end() const { return iterator(model_, model_->rowCount()); }
  int size() const { return model_->rowCount(); }

 private:
  const Model* model_;
};
