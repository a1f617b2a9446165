// A fixed number of zeroed elements, for the large buffers that a reading
// keeps from one movie to the next.  The memory comes from calloc: a large
// block is pages the system hands over already zeroed, so the parts that
// are never used are never touched and cost nothing, where a vector would
// write every byte when it is made.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace avimemo {

template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                "all zero bytes must be a valid element");

 public:
  // Throws std::bad_alloc, as a vector does, when the memory is not there.
  explicit ZeroedArray(size_t n)
      : data_(static_cast<T*>(std::calloc(n > 0 ? n : 1, sizeof(T)))), size_(n) {
    if (data_ == nullptr) throw std::bad_alloc();
  }
  ~ZeroedArray() { std::free(data_); }
  ZeroedArray(const ZeroedArray&) = delete;
  ZeroedArray& operator=(const ZeroedArray&) = delete;

  T* data() { return data_; }
  const T* data() const { return data_; }
  size_t size() const { return size_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

 private:
  T* data_;
  size_t size_;
};

}  // namespace avimemo
